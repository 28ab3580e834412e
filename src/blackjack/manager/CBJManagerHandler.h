#pragma once
#include "QVTemplate/manager/IRetryClaimRewardHandler.h"

#include <Poco/SharedPtr.h>

namespace blackjack
{
namespace manager
{

class CBJBlackJackManager;

// Blackjack's rules for a hand cut short: from the server's status of the finished game, what the
// player is owed by the table's reward rules, and the hand's statistics sent on. The game's core
// registers one under the game's gamble id.
class CBJManagerHandler : public QVTemplate::manager::IRetryClaimRewardHandler
{
public:
    static const int kGambleId = 2;

    CBJManagerHandler();
    virtual ~CBJManagerHandler();

    // Worker thread; touches only what it creates.
    Poco::SharedPtr<QVTemplate::storage::CRetryClaimResultInfo> CalculateGameResult(Json::Value& status,
                                                                                     long long playerId) override;

private:
    Poco::SharedPtr<CBJBlackJackManager> m_spManager; // stays empty: each result sends with its own
};

} // namespace manager
} // namespace blackjack
