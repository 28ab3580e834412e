#pragma once

#include "blackjack/transaction/CBJConflictItem.h"
#include "blackjack/transaction/model/CBJGameTransaction.h"
#include "blackjack/transaction/TBJTransactionScheduler.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <vector>

namespace blackjack {
namespace manager {
class CBJBlackJackManager;
}
namespace transaction {

// Decides whether an out-of-sync refusal can be sent again with the server's newer sequence
// number: only when the client holds every transaction in between and none is the player's own
// decision. Render thread only.
class CBJConflictResolver
{
public:
    typedef Poco::SharedPtr<CBJConflictItem> ItemPtr;

    CBJConflictResolver();
    virtual ~CBJConflictResolver();

    void SetGameTranScheduler(const Poco::AutoPtr<TBJTransactionScheduler<CBJGameTransaction>>& scheduler);
    virtual void SetBlackJackManager(const Poco::SharedPtr<manager::CBJBlackJackManager>& manager);
    virtual Poco::SharedPtr<manager::CBJBlackJackManager> GetBlackJackManager() const;
    virtual Poco::SharedPtr<manager::CBJBlackJackManager> GetBlackJackManager();
    virtual std::vector<ItemPtr> GetConflictItemList() const;
    virtual std::vector<ItemPtr> GetConflictItemList();

    void AddConflictItem(const ItemPtr& item);
    void Resolve();
    void ResendRequest(const ItemPtr& item);
    bool IsNonByPassAction(const Poco::AutoPtr<CBJGameTransaction>& t);

private:
    Poco::AutoPtr<TBJTransactionScheduler<CBJGameTransaction>> m_spGameScheduler;
    Poco::SharedPtr<manager::CBJBlackJackManager> m_spManager;
    std::vector<ItemPtr> m_vItems;
};

} // namespace transaction
} // namespace blackjack
