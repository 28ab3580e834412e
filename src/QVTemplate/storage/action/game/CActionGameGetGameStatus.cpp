/*
 * Asks for the state of one game, sending the inherited identity plus a flag, and stores the whole
 * reply for later reading.
 */
#include "QVTemplate/storage/action/game/CActionGameGetGameStatus.h"

#include "QVTemplate/utils/JsonUtil.h"

#include <stdexcept>

using QVTemplate::utils::JsonUtil;

namespace QVTemplate {
namespace storage {

CActionGameGetGameStatus::CActionGameGetGameStatus(bool direct)
    : CActionGameBase("game", "get_game_status"),
      m_bDirect(direct)
{
}

CActionGameGetGameStatus::~CActionGameGetGameStatus() {}

void CActionGameGetGameStatus::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    WriteIdentity(request);
    // Sent as the number 1 or 0, not as a JSON boolean.
    request["direct"] = m_bDirect ? 1 : 0;
}

bool CActionGameGetGameStatus::ProcessResponse(Json::Value& response)
{
    // Replaces what an earlier reply left here.
    m_jsonResponse = response;
    return true;
}

} // namespace storage
} // namespace QVTemplate
