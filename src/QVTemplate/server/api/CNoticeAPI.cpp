/*
 * Builds notice requests that carry one action each and hands back the communicator without
 * sending it. The arguments go into the action unchecked, and the handler arguments go to the
 * request's constructor. Only the reward claim also asks for user info, which is written into the
 * signed-in user's shared record.
 */
#include "QVTemplate/server/api/CNoticeAPI.h"
#include "QVTemplate/storage/action/CActionNoticeClaimReward.h"
#include "QVTemplate/storage/action/CActionNoticeUpdateApndt.h"
#include "QVTemplate/storage/action/CActionNoticeUpdateGcmdt.h"
#include "QVTemplate/storage/action/CActionTrackNoticeOpen.h"

namespace QVTemplate { namespace server {

using namespace storage;

CQVServerCommunicatorPtr CNoticeAPI::UpdateApndt(int operation, const std::string& token, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionNoticeUpdateApndt(token));
}

CQVServerCommunicatorPtr CNoticeAPI::UpdateGcmdt(int operation, const std::string& token, bool amazon, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionNoticeUpdateGcmdt(token, amazon));
}

CQVServerCommunicatorPtr CNoticeAPI::NoticeOpen(int operation, int noticeId, int messageId, QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionTrackNoticeOpen(noticeId, messageId));
}

// The expiry is passed on as given and not compared with the clock here, so a late claim still
// produces a request.
CQVServerCommunicatorPtr CNoticeAPI::ApnClaimReward(int operation, int noticeId, int messageId, long long rewardExpiry,
                                                    QV_API_HANDLER_PARAMS)
{
    return QV_API_HANDLER_REQUEST(operation).Action(new CActionNoticeClaimReward(noticeId, messageId, rewardExpiry)).UserInfo();
}

}} // namespace QVTemplate::server
