/*
 * Sends one invitation request that names the table and all invited players together; the reply
 * carries nothing that is read.
 */
#include "QVTemplate/storage/action/game/CActionGameInviteFriendTojoinGame.h"

#include "QVTemplate/storage/action/ActionIdListText.h"

#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionGameInviteFriendTojoinGame::CActionGameInviteFriendTojoinGame(const std::vector<long long>& pids, int roomId, long long tableId, int gambleId)
    : QVTemplate::server::CQVServerDataAction("game", "invite_game"),
      m_vecPids(pids),
      m_iRoomId(roomId),
      m_llTableId(tableId),
      m_iGambleId(gambleId)
{
}

CActionGameInviteFriendTojoinGame::~CActionGameInviteFriendTojoinGame() {}

void CActionGameInviteFriendTojoinGame::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["gamble_id"] = m_iGambleId;
    request["room_id"] = m_iRoomId;
    // Written even when it is 0, unlike in get_table, where 0 leaves the member out.
    request["table_id"] = static_cast<Json::Int64>(m_llTableId);
    // The whole id list goes into this single member, in the form ActionIdListText gives it.
    request["tpid"] = ActionIdListText(m_vecPids);
}

bool CActionGameInviteFriendTojoinGame::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
