/*
 * Sends nine integers that describe a mini-game result as game/claim_mini_reward. Nothing is
 * computed or range-checked here: the values pass from the constructor to the request unchanged,
 * and the reply is not read.
 */
#include "QVTemplate/storage/action/game/CActionGameClaimMiniReward.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

// All nine parameters are int, so arguments in the wrong order compile without complaint. Their
// order matches the order of the assignments in PopulateRequest.
CActionGameClaimMiniReward::CActionGameClaimMiniReward(int mgameId, int level, int useTicket, int like, int gift, int chip, int gold, int ticket, int win)
    : QVTemplate::server::CQVServerDataAction("game", "claim_mini_reward"),
      m_iMgameId(mgameId),
      m_iLevel(level),
      m_iUseTicket(useTicket),
      m_iLike(like),
      m_iGift(gift),
      m_iChip(chip),
      m_iGold(gold),
      m_iTicket(ticket),
      m_iWin(win)
{
}

CActionGameClaimMiniReward::~CActionGameClaimMiniReward() {}

void CActionGameClaimMiniReward::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["mgame_id"] = m_iMgameId;
    request["level"] = m_iLevel;
    request["use_ticket"] = m_iUseTicket;
    request["like"] = m_iLike;
    request["gift"] = m_iGift;
    request["chip"] = m_iChip;
    request["gold"] = m_iGold;
    request["ticket"] = m_iTicket;
    request["win"] = m_iWin;
}

bool CActionGameClaimMiniReward::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
