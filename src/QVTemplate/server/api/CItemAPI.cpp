/*
 * Wraps the gift actions in server requests with the caller's handler attached. Sending and
 * claiming also chain UserInfo(), while using a gift does not.
 */
#include "QVTemplate/server/api/CItemAPI.h"
#include "QVTemplate/server/api/CActionClaimGift.h"
#include "QVTemplate/server/api/CActionUseGift.h"
#include "QVTemplate/storage/action/CActionSendGift.h"

namespace QVTemplate { namespace server {

CQVServerCommunicatorPtr CItemAPI::SendGiftAction(int operation, int iid, const std::vector<long long>& pids,
                                                  const Poco::SharedPtr<storage::CInGameIdentity>& identity, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new storage::CActionSendGift(iid, pids, identity)).UserInfo();
}

// A null gift is not rejected here: the action throws std::invalid_argument when its
// PopulateRequest runs. A null identity is fine and means no table.
CQVServerCommunicatorPtr CItemAPI::UseGift(int operation, const long long& pid, const Poco::SharedPtr<storage::CUserGift>& gift,
                                           const Poco::SharedPtr<storage::CInGameIdentity>& identity, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionUseGift(pid, gift, identity));
}

CQVServerCommunicatorPtr CItemAPI::ClaimGift(int operation, const std::string& fbRequestId, const long long& fromPid, int iid,
                                             QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionClaimGift(fbRequestId, fromPid, iid)).UserInfo();
}

}} // namespace QVTemplate::server
