/*
 * Sends the result of a hand as game/claim_reward and reads back the next game id, the level and
 * two optional values. The request uses only constructor arguments, while the reply goes into
 * separate fields. ProcessResponse reports failure when the action is not marked successful, the
 * reply is not an object or a member does not read.
 */
#include "QVTemplate/storage/action/game/CActionGameClaimReward.h"

#include "QVTemplate/utils/JsonUtil.h"

#include <stdexcept>

using QVTemplate::utils::JsonUtil;

namespace QVTemplate {
namespace storage {

CActionGameClaimReward::CActionGameClaimReward(int gambleId, int roomId, const long long& tableId, const long long& gameId, const long long& pid, const long long& chip, int exp, int win, const long long& sn)
    : QVTemplate::server::CQVServerDataAction("game", "claim_reward"),
      m_iGambleId(gambleId),
      m_iRoomId(roomId),
      m_llTableId(tableId),
      m_llGameId(gameId),
      m_llPid(pid),
      m_llChip(chip),
      m_iExp(exp),
      m_iWin(win),
      m_llNextGameId(0),
      m_iLevel(0),
      m_llSn(sn),
      m_llGameTransId(0),
      m_llRequestSn(0)
{
}

CActionGameClaimReward::~CActionGameClaimReward() {}

void CActionGameClaimReward::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["gamble_id"] = m_iGambleId;
    request["room_id"] = m_iRoomId;
    request["table_id"] = static_cast<Json::Int64>(m_llTableId);
    request["game_id"] = static_cast<Json::Int64>(m_llGameId);
    request["pid"] = static_cast<Json::Int64>(m_llPid);
    request["chip"] = static_cast<Json::Int64>(m_llChip);
    request["exp"] = m_iExp;
    request["win"] = m_iWin;
    // A negative sn stands for none: -1 leaves the member out, 0 is sent.
    if (m_llSn >= 0)
        request["sn"] = static_cast<Json::Int64>(m_llSn);
}

bool CActionGameClaimReward::ProcessResponse(Json::Value& response)
{
    // Returning here keeps the reply fields as they were, which is 0 before a first reply.
    if (!GetSuc() || !response.isObject())
        return false;
    // Every member must read: one that does not is not hidden by the next one reading.
    bool ok = false;
    bool all = true;
    m_llNextGameId = JsonUtil::GetInt64(response, "next_game_id", ok);
    // If next_game_id fails and level then reads, all is already false and stays so. The later
    // fields are still filled, so a false result can leave new values behind.
    all = all && ok;
    m_iLevel = JsonUtil::GetInt(response, "level", ok);
    all = all && ok;
    m_llGameTransId = JsonUtil::GetOptionalInt64(response, "gtid", 0, ok);
    all = all && ok;
    m_llRequestSn = JsonUtil::GetOptionalInt64(response, "sn", 0, ok);
    all = all && ok;
    return all;
}

} // namespace storage
} // namespace QVTemplate
