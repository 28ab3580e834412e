/*
 * Builds a game/become_player request from the command, the table identity and a pid, and ignores
 * the reply.
 */
#include "QVTemplate/storage/action/game/CActionGameBecomePlayer.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionGameBecomePlayer::CActionGameBecomePlayer(int gambleId, int roomId, const long long& tableId, const long long& pid, const long long& gameId)
    : CActionGameBase("game", "become_player"),
      m_llPid(pid)
{
    // The constructor receives pid before gameId, while SetId takes gameId last and no pid;
    // swapping the two long long values would still compile.
    SetId(gambleId, roomId, tableId, gameId);
}

CActionGameBecomePlayer::~CActionGameBecomePlayer() {}

void CActionGameBecomePlayer::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    WriteIdentity(request);
    request["pid"] = static_cast<Json::Int64>(m_llPid);
}

bool CActionGameBecomePlayer::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
