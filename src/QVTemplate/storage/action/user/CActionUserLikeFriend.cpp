/*
 * Builds the user/like request in one of two forms, fixed by the constructor used: player ids
 * alone, or the ids plus the table where the like was given. The reply is accepted unread.
 */
#include "QVTemplate/storage/action/user/CActionUserLikeFriend.h"

#include "QVTemplate/storage/action/ActionIdListText.h"

#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionUserLikeFriend::CActionUserLikeFriend(const std::vector<long long>& pids)
    : QVTemplate::server::CQVServerDataAction("user", "like"),
      m_vecPids(pids),
      m_bInGame(false),
      m_iGambleId(0),
      m_iRoomId(0),
      m_llTableId(0),
      m_llGameId(0)
{
}

// The in-game form is marked by m_bInGame, not by the numbers, so a roomId of 0 is still sent as
// 0.
CActionUserLikeFriend::CActionUserLikeFriend(const std::vector<long long>& pids, int gambleId, int roomId, long long tableId, long long gameId)
    : QVTemplate::server::CQVServerDataAction("user", "like"),
      m_vecPids(pids),
      m_bInGame(true),
      m_iGambleId(gambleId),
      m_iRoomId(roomId),
      m_llTableId(tableId),
      m_llGameId(gameId)
{
}

CActionUserLikeFriend::~CActionUserLikeFriend() {}

void CActionUserLikeFriend::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    if (m_bInGame)
    {
        request["gamble_id"] = m_iGambleId;
        request["room_id"] = m_iRoomId;
        // The cast names Json::Value's own 64-bit type; a bare long long can be ambiguous where
        // Json::Int64 is long.
        request["table_id"] = static_cast<Json::Int64>(m_llTableId);
        request["game_id"] = static_cast<Json::Int64>(m_llGameId);
    }
    request["tpid"] = ActionIdListText(m_vecPids);
}

bool CActionUserLikeFriend::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
