/*
 * Gives the blackjack table its delayed actions. The caller sets a target, arms a wait with a Take
 * or Start method, and may disarm it with the Stop method that pairs with it. When a wait runs
 * out, the scheduler calls the matching tick method, which calls back into the target.
 */
#pragma once

#include "blackjack/controller/IBJTableActionTarget.h"
#include "blackjack/storage/EBJActionType.h"
#include "engine/base/Object.h"

#include <vector>

namespace engine {
class Scheduler;
}

namespace blackjack {
namespace controller {

// Six independent one-shot timers of the table on the engine scheduler: acting for an idle player,
// declining unanswered insurance, leaving after an idle minute, and the start, end and cross-sell waits.
class CBJIdlePlayerActionController : public engine::Object
{
public:
    CBJIdlePlayerActionController();
    ~CBJIdlePlayerActionController() override;

    // The target is not owned: it must outlive this object or be replaced by null, after which the
    // ticks no longer reach a table.
    void SetBlackJackController(IBJTableActionTarget* controller) { m_pController = controller; }

    void TakeIdlePlayerAction(const long long& playerId, storage::EBJActionType action, int hand, float seconds);
    void TakeIdleTableInsuranceAction(const std::vector<long long>& playerIds, float seconds);
    void StartLeaveGameAction(float seconds);
    void StartGameAction(float seconds);
    void StartEndGameAction(float seconds);
    void StartXSellLoadingAction(float seconds);

    void StopIdlePlayerAction();
    void StopIdleTableInsuranceAction();
    void StopLeaveGameAction();
    void StopStartGameAction();
    void StopEndGameAction();
    void StopXSellLoadingTick();
    void StopAllAction();
    void RemoveIdleTableInsurancePlayer(const long long& playerId);

    virtual const long long& GetPlayerId() const { return m_llPlayerId; }
    // Hands out a writable reference: a change made while a wait is running changes the player
    // OnPlayerTick acts for.
    virtual long long& GetPlayerId() { return m_llPlayerId; }

    bool IsPlayerActionRunning() const { return m_bPlayerAction; }
    bool IsLeaveGameRunning() const { return m_bLeaveGame; }
    // Can list players while no wait is running, since stopping the wait leaves the list as it
    // was.
    const std::vector<long long>& GetInsurancePlayerIds() const { return m_vInsurancePlayers; }

    void OnPlayerTick(float);
    void OnTableInsuranceTick(float);
    void OnLeaveGameTick(float);
    void OnStartGameTick(float);
    void OnEndGameTick(float);
    void OnXSellLoadingTick(float);

private:
    engine::Scheduler* m_pScheduler;
    IBJTableActionTarget* m_pController;
    bool m_bPlayerAction;
    bool m_bTableInsurance;
    bool m_bLeaveGame;
    bool m_bGameStart;
    bool m_bGameEnd;
    bool m_bXSellLoading;
    long long m_llPlayerId;
    storage::EBJActionType m_eAction;
    int m_iValue;
    std::vector<long long> m_vInsurancePlayers;
};

} // namespace controller
} // namespace blackjack
