/*
 * Reports an opened notice through track/add, with both ids packed into a small JSON text.
 */
#include "QVTemplate/storage/action/CActionTrackNoticeOpen.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionTrackNoticeOpen::CActionTrackNoticeOpen(int noticeId, int mid)
    : QVTemplate::server::CQVServerDataAction("track", "add"),
      m_iNoticeId(noticeId),
      m_iMid(mid)
{
}

CActionTrackNoticeOpen::~CActionTrackNoticeOpen() {}

void CActionTrackNoticeOpen::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["type"] = "notice_open";
    // Ids 12 and 34 give {"notice_id":12, "msg_id":34}. Joining the pieces by hand works because
    // integers need no escaping; a string value would.
    request["param"] = "{\"notice_id\":" + std::to_string(m_iNoticeId) + ", \"msg_id\":" + std::to_string(m_iMid) + "}";
}

bool CActionTrackNoticeOpen::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
