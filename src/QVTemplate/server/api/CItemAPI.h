/*
 * Declares stateless builders for gift requests. Gifts and table identities are passed as Poco
 * shared pointers, so the action can hold them after the call returns.
 */
#pragma once
#include <string>
#include <vector>
#include "QVTemplate/server/api/CServerAPIRequest.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/user/CUserGift.h"
namespace QVTemplate { namespace server {

// Requests about gifts: send, use and claim.
class CItemAPI
{
public:
    virtual ~CItemAPI() = default;

    // One item id goes to a list of players, so the same gift reaches several receivers through
    // one request.
    CQVServerCommunicatorPtr SendGiftAction(int operation, int iid, const std::vector<long long>& pids,
                                            const Poco::SharedPtr<storage::CInGameIdentity>& identity, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr UseGift(int operation, const long long& pid, const Poco::SharedPtr<storage::CUserGift>& gift,
                                     const Poco::SharedPtr<storage::CInGameIdentity>& identity, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr ClaimGift(int operation, const std::string& fbRequestId, const long long& fromPid, int iid,
                                       QV_API_HANDLER_ARGS);
};

}} // namespace QVTemplate::server
