/*
 * Declares the notice calls; each returns a communicator that the caller still has to send.
 * Leaving out the trailing arguments gives a non-async request with no handlers.
 */
#pragma once
#include <string>
#include <vector>
#include "QVTemplate/server/api/CServerAPIRequest.h"

namespace QVTemplate { namespace server {

// Push-notification registrations, opened notices and their rewards.
class CNoticeAPI
{
public:
    virtual ~CNoticeAPI() = default;

    CQVServerCommunicatorPtr UpdateApndt(int operation, const std::string& token, QV_API_HANDLER_ARGS);
    // UpdateGcmdt(op, token, true) sets amazon and leaves async false.
    CQVServerCommunicatorPtr UpdateGcmdt(int operation, const std::string& token, bool amazon, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr NoticeOpen(int operation, int noticeId, int messageId, QV_API_HANDLER_ARGS);
    CQVServerCommunicatorPtr ApnClaimReward(int operation, int noticeId, int messageId, long long rewardExpiry, QV_API_HANDLER_ARGS);
};

}} // namespace QVTemplate::server
