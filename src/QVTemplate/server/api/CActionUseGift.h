/*
 * Declares a data action that keeps shared pointers to the gift and the table identity, so both
 * stay alive while the action does. The identity is more than input: handling the reply can update
 * the player inside it, and other holders of the same identity see that change.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/user/CUserGift.h"

#include <Poco/SharedPtr.h>
#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace server {

// item/use_gift: puts one received gift into use, at a table or outside one.
class CActionUseGift : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionUseGift(const long long& pid, const Poco::SharedPtr<QVTemplate::storage::CUserGift>& gift, const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity);
    ~CActionUseGift() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual long long GetPid() const { return m_llPid; }
    virtual long long GetPid() { return m_llPid; }
    virtual Poco::SharedPtr<QVTemplate::storage::CUserGift> GetGift() const { return m_spGift; }
    virtual Poco::SharedPtr<QVTemplate::storage::CUserGift> GetGift() { return m_spGift; }
    virtual long long GetGameTransId() const { return m_llGameTransId; }
    virtual long long GetGameTransId() { return m_llGameTransId; }

private:
    long long m_llPid;
    // May be null, which means the gift is used outside a table; the request then carries no table
    // fields.
    Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> m_spIdentity;
    Poco::SharedPtr<QVTemplate::storage::CUserGift> m_spGift;
    // Starts at -1, the same value that is passed as the default when the reply's gtid is read.
    long long m_llGameTransId;
};

} // namespace server
} // namespace QVTemplate
