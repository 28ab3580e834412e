/*
 * Builds a game/become_viewer request in three steps, the command, the identity ids and then the
 * pid, and ignores the reply.
 */
#include "QVTemplate/storage/action/game/CActionGameBecomeViewer.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionGameBecomeViewer::CActionGameBecomeViewer(int gambleId, int roomId, const long long& tableId, const long long& pid, const long long& gameId)
    : CActionGameBase("game", "become_viewer"),
      m_llPid(pid)
{
    SetId(gambleId, roomId, tableId, gameId);
}

CActionGameBecomeViewer::~CActionGameBecomeViewer() {}

void CActionGameBecomeViewer::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    // Leaves game_id out when the stored id is 0 or less, whereas pid below is written whatever
    // its value.
    WriteIdentity(request);
    request["pid"] = static_cast<Json::Int64>(m_llPid);
}

bool CActionGameBecomeViewer::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
