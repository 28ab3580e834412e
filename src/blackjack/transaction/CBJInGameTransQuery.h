#pragma once

#include "blackjack/transaction/IBJMissingTransQuery.h"
#include "QVTemplate/manager/CInGameManager.h"

#include <Poco/SharedPtr.h>

namespace blackjack {
namespace transaction {

// The app's missing-transaction queries: the core's in-game manager, answered by socket pushes.
class CBJInGameTransQuery : public IBJMissingTransQuery
{
public:
    explicit CBJInGameTransQuery(const Poco::SharedPtr<QVTemplate::manager::CInGameManager>& manager);
    void ListGameTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                       const long long& currentId) override;
    void ListPlayerTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                         const long long& ptid) override;

private:
    Poco::SharedPtr<QVTemplate::manager::CInGameManager> m_spManager;
};

} // namespace transaction
} // namespace blackjack
