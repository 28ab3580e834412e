/*
 * Sends the start command with the identity of the game and an optional serial; success does not
 * depend on the reply's content.
 */
#include "QVTemplate/storage/action/game/CActionGameStartGame.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionGameStartGame::CActionGameStartGame(int gambleId, int roomId, const long long& tableId, const long long& gameId, const long long& sn)
    : CActionGameBase("game", "start_game"),
      m_llSn(sn)
{
    // Done in the body because these ids belong to the base class and cannot stand in this
    // initializer list.
    SetId(gambleId, roomId, tableId, gameId);
}

CActionGameStartGame::~CActionGameStartGame() {}

void CActionGameStartGame::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    WriteIdentity(request);
    if (m_llSn >= 0)
        request["sn"] = static_cast<Json::Int64>(m_llSn);
}

bool CActionGameStartGame::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
