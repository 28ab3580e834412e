#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"
#include "QVTemplate/task/ITaskHandler.h"
#include "engine/nodes/Node.h"

#include <Poco/SharedPtr.h>

namespace QVTemplate
{
namespace manager
{
class CMessageManager;
}
} // namespace QVTemplate

namespace blackjack
{
namespace ui
{

// Runs the table's steps one after the other. A timed step ends when its one-shot timer has
// posted operation 3012 through the message manager, so the table moves by at most one timed
// step per dispatcher tick beyond the steps' own durations. Render thread only.
class CBJAnimationQueue : public engine::Node, public QVTemplate::task::ITaskHandler
{
public:
    static constexpr int kStepFinishedOperation = 3012;

    // Autoreleased; posts through the core's message manager.
    static CBJAnimationQueue* Create();
    // Autoreleased; posts through the given message manager.
    static CBJAnimationQueue* Create(const Poco::SharedPtr<QVTemplate::manager::CMessageManager>& messages);
    ~CBJAnimationQueue() override;

    void Push(CBJAnimation* animation);
    void Pop();
    void OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task) override;
    void AnimationDidFinished(float elapsed);
    // Every queued step loses its duration and runs now, one timed step per completion.
    void FlushAll();
    // Drops every queued step without running it.
    void Shutdown();
    bool IsIdle() const { return m_bIsIdle; }
    void SetIsEnableAnimation(bool enable);
    bool GetIsEnableAnimation() const { return m_bIsEnableAnimation; }
    // Steps not yet run (the running one included while it runs).
    size_t GetCount() const { return m_vecAnimations.size(); }

private:
    explicit CBJAnimationQueue(const Poco::SharedPtr<QVTemplate::manager::CMessageManager>& messages);

    Poco::SharedPtr<QVTemplate::manager::CMessageManager> m_spMessageManager;
    CBJAnimationList m_vecAnimations;
    bool m_bIsIdle;
    bool m_bIsEnableAnimation;
    bool m_bIsRunning;
};

} // namespace ui
} // namespace blackjack
