#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// game/claim_mini_reward: the result of a mini-game, for the server to pay it.
class CActionGameClaimMiniReward : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionGameClaimMiniReward(int mgameId, int level, int useTicket, int like, int gift, int chip, int gold, int ticket, int win);
    ~CActionGameClaimMiniReward() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;


private:
    int m_iMgameId;
    int m_iLevel;
    int m_iUseTicket;
    int m_iLike;
    int m_iGift;
    int m_iChip;
    int m_iGold;
    int m_iTicket;
    int m_iWin;
};

} // namespace storage
} // namespace QVTemplate
