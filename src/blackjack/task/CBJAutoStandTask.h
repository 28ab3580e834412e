#pragma once

#include "blackjack/task/CBJSelfPostingTask.h"
#include "QVTemplate/storage/model/user/CUser.h"

#include <vector>

namespace blackjack {
namespace task {

// Stands a hand for a player whose turn ran out, then takes the player (and a playing virtual
// player) out after the game.
class CBJAutoStandTask : public CBJSelfPostingTask
{
public:
    CBJAutoStandTask(const long long& taskId, Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group,
                     QVTemplate::task::IServerHandler* handler, int hand,
                     const Poco::SharedPtr<storage::CBJGameInfo>& state);
    ~CBJAutoStandTask() override;
    int Run() override;

private:
    int m_iHand;
    Poco::SharedPtr<storage::CBJGameInfo> m_spState;
};

// Removes idle players, then claims the user's reward for the finished game.
class CBJClaimRewardTask : public CBJSelfPostingTask
{
public:
    CBJClaimRewardTask(const long long& taskId, Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group,
                       QVTemplate::task::IServerHandler* handler, bool win, const long long& chips, int exp,
                       const long long& playerId, const long long& sn, const std::vector<long long>& idlePlayers,
                       const Poco::SharedPtr<storage::CBJGameInfo>& state,
                       const QVTemplate::storage::CUserPtr& user = QVTemplate::storage::CUserPtr());
    ~CBJClaimRewardTask() override;
    int Run() override;

private:
    bool m_bWin;
    long long m_llChips;
    int m_iExp;
    long long m_llPlayerId;
    long long m_llSn;
    std::vector<long long> m_vIdlePlayers;
    Poco::SharedPtr<storage::CBJGameInfo> m_spState;
    QVTemplate::storage::CUserPtr m_spUser;
};

} // namespace task
} // namespace blackjack
