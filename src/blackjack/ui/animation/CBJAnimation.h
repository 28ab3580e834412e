#pragma once
#include "blackjack/ui/animation/TBJRefCountPtr.h"
#include "engine/base/Object.h"

#include <vector>

namespace engine
{
class Array;
class Action;
class Node;
} // namespace engine

namespace blackjack
{
namespace ui
{

class CBJAnimationQueue;
class CBJAnimation;

typedef std::vector<TBJRefCountPtr<CBJAnimation>> CBJAnimationList;

// One step of the table picture. Run answers whether the queue must wait GetDuration()
// seconds before the next step; steps pushed while it runs become its children.
class CBJAnimation : public engine::Object
{
public:
    CBJAnimation();
    ~CBJAnimation() override;

    virtual bool Run(CBJAnimationQueue* queue) = 0;

    virtual void SetDuration(const float& duration);
    virtual float GetDuration() const;
    virtual float GetDuration();
    virtual CBJAnimationList GetPendingQueue() const;
    virtual CBJAnimationList GetPendingQueue();
    virtual void SetIsEnableChildrenAnimation(const bool& enable);
    virtual bool GetIsEnableChildrenAnimation() const;
    virtual bool GetIsEnableChildrenAnimation();

    void AddPendingAnimation(CBJAnimation* animation);

    // Starts the timed action on the node when the node is on the running scene; false (and
    // nothing started) when it is not, so the queue never waits for a picture nobody sees.
    bool RunAnimation(CBJAnimationQueue* queue, engine::Node* node, engine::Action* action);
    // Action i on node i; false when the lists are empty, of different lengths, or the first
    // node is off stage. Entries that are not nodes or have no timed action are skipped.
    bool RunAnimation(CBJAnimationQueue* queue, engine::Array* nodes, engine::Array* actions);

private:
    float m_fDuration;
    bool m_bEnableChildrenAnimation;
    CBJAnimationList m_vecPending;
};

} // namespace ui
} // namespace blackjack
