/*
 * Plays steps in order from the front of one list. Push starts the loop in Pop when the queue is
 * idle; Pop runs steps until one asks for a wait, then leaves a one-shot timer behind. The timer
 * calls AnimationDidFinished, which posts through the message manager, and OnTaskCompleted
 * re-enters Pop. m_bIsRunning covers the time inside a step's Run, while m_bIsIdle also stays
 * false during the wait after it.
 */
#include "blackjack/ui/animation/CBJAnimationQueue.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"

namespace blackjack
{
namespace ui
{

namespace
{
// Clearing the children flag makes the silence spread: Push silences what such a step pushes, and
// those steps silence their own children in turn.
void Silence(CBJAnimation* animation)
{
    animation->SetDuration(0.0f);
    animation->SetIsEnableChildrenAnimation(false);
}
} // namespace

CBJAnimationQueue* CBJAnimationQueue::Create()
{
    Poco::SharedPtr<QVTemplate::manager::CMessageManager> messages;
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (!core.isNull())
        messages = core->GetMessageManager();
    return Create(messages);
}

CBJAnimationQueue*
CBJAnimationQueue::Create(const Poco::SharedPtr<QVTemplate::manager::CMessageManager>& messages)
{
    CBJAnimationQueue* queue = new CBJAnimationQueue(messages);
    queue->init();
    // The caller must retain the queue, for example by adding it to a parent node, or the pool
    // frees it.
    queue->autorelease();
    return queue;
}

CBJAnimationQueue::CBJAnimationQueue(const Poco::SharedPtr<QVTemplate::manager::CMessageManager>& messages)
    : m_spMessageManager(messages), m_bIsIdle(true), m_bIsEnableAnimation(true), m_bIsRunning(false)
{
    if (m_spMessageManager)
        m_spMessageManager->RegTaskHandler(this);
    else
        QV_LOG_ERROR("animation queue without a message manager: timed steps will never end");
}

CBJAnimationQueue::~CBJAnimationQueue()
{
    // A completion still on its way is dropped by the registry from here on.
    if (m_spMessageManager)
        m_spMessageManager->UnRegTaskHandler(this);
    m_vecAnimations.clear();
}

void CBJAnimationQueue::Push(CBJAnimation* animation)
{
    if (!animation)
        return;
    if (!m_bIsEnableAnimation)
        Silence(animation);
    if (m_bIsRunning)
    {
        // A step that calls Shutdown in its own run empties the list while m_bIsRunning is still
        // set, so what it pushes afterwards is dropped here.
        if (m_vecAnimations.empty())
            return; // cannot happen: the running step is entry 0
        CBJAnimation* running = m_vecAnimations.front().Get();
        if (!running->GetIsEnableChildrenAnimation())
            Silence(animation);
        running->AddPendingAnimation(animation);
        return;
    }
    m_vecAnimations.emplace_back(animation);
    // During a timed wait the queue is not idle, so the new step just stays in line until the
    // completion arrives.
    if (m_bIsIdle)
        Pop();
}

void CBJAnimationQueue::Pop()
{
    // A step that flushes the queue from inside its own run must not run itself again.
    if (m_bIsRunning)
        return;
    // A step may drop the last other hold on the queue (the table being left).
    TBJRefCountPtr<CBJAnimationQueue> self(this);
    while (true)
    {
        if (m_vecAnimations.empty())
        {
            m_bIsIdle = true;
            return;
        }
        // This holder keeps the step alive after its entry is erased or the list is cleared; its
        // duration is still read below.
        TBJRefCountPtr<CBJAnimation> step = m_vecAnimations.front();
        m_bIsRunning = true;
        m_bIsIdle = false;
        bool wait = false;
        try
        {
            wait = step->Run(this);
        }
        catch (const std::exception& e)
        {
            QV_LOG_ERROR("animation step threw: %s", e.what());
            // A step that throws counts as untimed, so the queue moves on; children it pushed
            // before throwing are still played.
            wait = false;
        }
        m_bIsRunning = false;

        // Shut down during its run: the step and its children are gone with the rest.
        if (!m_vecAnimations.empty() && m_vecAnimations.front().Get() == step.Get())
        {
            const CBJAnimationList children = step->GetPendingQueue();
            // Children go directly behind their parent, ahead of older entries: with S, B, C
            // queued and S having pushed X and Y, the list becomes X, Y, B, C.
            m_vecAnimations.insert(m_vecAnimations.begin() + 1, children.begin(), children.end());
            m_vecAnimations.erase(m_vecAnimations.begin());
        }
        if (wait)
        {
            // Leaving with m_bIsIdle false is what makes Push hold back until the completion comes
            // in.
            scheduleOnce(&CBJAnimationQueue::AnimationDidFinished, step->GetDuration());
            return;
        }
        m_bIsIdle = true;
    }
}

void CBJAnimationQueue::AnimationDidFinished(float /*elapsed*/)
{
    if (m_spMessageManager)
        m_spMessageManager->OnTaskCompleted(this, 0, kStepFinishedOperation,
                                            QVTemplate::task::CAbstractTaskPtr());
}

void CBJAnimationQueue::OnTaskCompleted(int /*code*/, int operation,
                                        QVTemplate::task::CAbstractTaskPtr /*task*/)
{
    // Completions of other operations must not advance the table.
    if (operation != kStepFinishedOperation)
        return;
    m_bIsIdle = true;
    Pop();
}

void CBJAnimationQueue::FlushAll()
{
    for (const TBJRefCountPtr<CBJAnimation>& step : m_vecAnimations)
        Silence(step.Get());
    // Called from inside a step, this returns at once, and the Pop loop already under way plays
    // the silenced steps.
    Pop();
}

void CBJAnimationQueue::Shutdown()
{
    m_vecAnimations.clear();
}

void CBJAnimationQueue::SetIsEnableAnimation(bool enable)
{
    // Affects only steps pushed from now on; those already queued keep their durations.
    m_bIsEnableAnimation = enable;
}

} // namespace ui
} // namespace blackjack
