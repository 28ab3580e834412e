/*
 * Leaves a table with one of two commands, chosen at construction, and keeps the transaction id
 * from the reply if there is one.
 */
#include "QVTemplate/storage/action/game/CActionGameLeave.h"

#include "QVTemplate/utils/JsonUtil.h"

#include <stdexcept>

using QVTemplate::utils::JsonUtil;

namespace QVTemplate {
namespace storage {

// One flag sets both the command and its opposite: afterGame true gives "leave_after_game" and
// m_bLeaveRoomImmediately false.
CActionGameLeave::CActionGameLeave(int gambleId, int roomId, const long long& tableId, const long long& gameId, const long long& pid, bool afterGame, const long long& sn)
    : CActionGameBase("game", afterGame ? "leave_after_game" : "leave_game"),
      m_bLeaveRoomImmediately(!afterGame),
      m_llSn(sn),
      m_llPid(pid),
      m_llGameTransId(-1)
{
    SetId(gambleId, roomId, tableId, gameId);
}

CActionGameLeave::~CActionGameLeave() {}

void CActionGameLeave::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    WriteIdentity(request);
    request["pid"] = static_cast<Json::Int64>(m_llPid);
    // 0 is a real serial and is sent; a negative one leaves "sn" out.
    if (m_llSn >= 0)
        request["sn"] = static_cast<Json::Int64>(m_llSn);
}

bool CActionGameLeave::ProcessResponse(Json::Value& response)
{
    bool ok = false;
    // The default matches the constructor's -1, and the method succeeds with or without this
    // member.
    m_llGameTransId = JsonUtil::GetOptionalInt64(response, "gtid", -1, ok);
    return true;
}

} // namespace storage
} // namespace QVTemplate
