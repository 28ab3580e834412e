/*
 * Plays a virtual player's decision on the table after a pause that stands for thinking.
 * TakeAction queues the move behind the view's animations, or goes straight on when there is no
 * view; TakeActionImpl stores the decision and hand and schedules a single tick; the tick turns
 * the decision into a call on the table controller. StopTakingAction cancels a move at either
 * stage, by changing the round for queued steps and by unscheduling the timer.
 */
#include "blackjack/controller/CBJVirtualPlayerActionController.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace blackjack {
namespace controller {

using namespace blackjack::storage;

CBJVirtualPlayerActionController::CBJVirtualPlayerActionController(virtualPlayer::IBJRandomSource* random)
    : m_pScheduler(engine::Director::getInstance()->getScheduler()),
      m_pController(nullptr),
      m_pView(nullptr),
      m_iHand(0),
      m_pRandom(random ? random : virtualPlayer::CBJLrand48Source::Instance()),
      m_uRound(0)
{
}

CBJVirtualPlayerActionController::~CBJVirtualPlayerActionController()
{
    m_pScheduler->unscheduleAllForTarget(this);
}

void CBJVirtualPlayerActionController::SetInGameViewController(IBJAnimationQueue* view)
{
    m_pView = view;
    if (m_pView)
        m_pView->SetParentName("CBJVirtualPlayerActionController");
}

void CBJVirtualPlayerActionController::TakeAction(const Poco::AutoPtr<virtualPlayer::CBJVirtualPlayerDecision>& decision,
                                                  int hand)
{
    if (!m_pView)
    {
        TakeActionImpl(decision, hand);
        return;
    }
    // The step keeps this object and the decision alive until it has run.
    Poco::AutoPtr<CBJVirtualPlayerActionController> self(this, true);
    Poco::AutoPtr<virtualPlayer::CBJVirtualPlayerDecision> kept = decision;
    // Captured by value and compared when the step runs: a move queued in round 4 does nothing
    // once StopTakingAction has made the round 5.
    const unsigned round = m_uRound;
    m_pView->PushAction([self, kept, hand, round]() mutable {
        if (self->m_uRound == round)
            self->TakeActionImpl(kept, hand);
    });
}

float CBJVirtualPlayerActionController::ThinkSeconds(int thinkClass)
{
    switch (thinkClass)
    {
    case EBJDecisionTimeType_Short:
        return 1.0f;
    case EBJDecisionTimeType_Medium:
        // For non-negative draws this gives 2, 3 or 4 seconds: a draw of 7 leaves 1, so 3 seconds.
        return static_cast<float>(2 + m_pRandom->Next() % 3);
    default:
        return 5.0f;
    }
}

void CBJVirtualPlayerActionController::TakeActionImpl(
    const Poco::AutoPtr<virtualPlayer::CBJVirtualPlayerDecision>& decision, int hand)
{
    m_spDecision = decision;
    m_iHand = hand;
    // A missing decision waits the short second and then stands, as the tick reads it as None.
    const int thinkClass = decision.isNull() ? EBJDecisionTimeType_Short : decision->GetDecisionTime();
    // A pending tick is removed first, so a newer decision replaces the older one and is played
    // once, after its own full delay.
    m_pScheduler->unschedule(&CBJVirtualPlayerActionController::OnVirtualPlayerTick, this);
    m_pScheduler->scheduleOnce(&CBJVirtualPlayerActionController::OnVirtualPlayerTick, this, ThinkSeconds(thinkClass));
}

void CBJVirtualPlayerActionController::StopTakingAction()
{
    ++m_uRound;
    m_spDecision.reset();
    m_pScheduler->unscheduleAllForTarget(this);
}

void CBJVirtualPlayerActionController::OnVirtualPlayerTick(float)
{
    if (!m_pController)
        return;
    const EBJDecisionType d = m_spDecision.isNull() ? EBJDecisionType_None : m_spDecision->GetDecision();
    switch (d)
    {
    case EBJDecisionType_Split:
        m_pController->Split(m_iHand, true);
        break;
    case EBJDecisionType_Hit:
        m_pController->Hit(m_iHand, true);
        break;
    case EBJDecisionType_Double:
        m_pController->Double(m_iHand, true);
        break;
    case EBJDecisionType_BetMinimum:
        break;
    // None and any decision not listed above end in Stand, so the hand does not stay open for want
    // of a known move.
    default:
        m_pController->Stand(m_iHand, true);
        break;
    }
}

} // namespace controller
} // namespace blackjack
