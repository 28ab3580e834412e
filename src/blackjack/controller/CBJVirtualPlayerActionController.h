#pragma once

#include "blackjack/controller/IBJTableActionTarget.h"
#include "blackjack/virtualPlayer/CBJVirtualPlayerDecision.h"
#include "blackjack/virtualPlayer/IBJRandomSource.h"
#include "engine/base/Object.h"

#include <Poco/AutoPtr.h>

namespace engine {
class Scheduler;
}

namespace blackjack {
namespace controller {

// Plays the virtual player's moves after its think time, in step with the table's animations.
class CBJVirtualPlayerActionController : public engine::Object
{
public:
    explicit CBJVirtualPlayerActionController(virtualPlayer::IBJRandomSource* random = nullptr);
    ~CBJVirtualPlayerActionController() override;

    void SetBlackJackController(IBJTableActionTarget* controller) { m_pController = controller; }
    void SetInGameViewController(IBJAnimationQueue* view);

    void TakeAction(const Poco::AutoPtr<virtualPlayer::CBJVirtualPlayerDecision>& decision, int hand);
    void TakeActionImpl(const Poco::AutoPtr<virtualPlayer::CBJVirtualPlayerDecision>& decision, int hand);
    void StopTakingAction();
    void OnVirtualPlayerTick(float);

    // Seconds before the move of a think-time class is shown.
    float ThinkSeconds(int thinkClass);

private:
    engine::Scheduler* m_pScheduler;
    IBJTableActionTarget* m_pController;
    IBJAnimationQueue* m_pView;
    Poco::AutoPtr<virtualPlayer::CBJVirtualPlayerDecision> m_spDecision;
    int m_iHand;
    virtualPlayer::IBJRandomSource* m_pRandom;
    // Moves queued behind the view's animations carry the round they were queued in; stopping
    // starts a new round, so a move queued for a finished turn never goes out.
    unsigned m_uRound;
};

} // namespace controller
} // namespace blackjack
