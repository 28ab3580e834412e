/*
 * Checks the order and timing in which an animation queue runs the steps pushed to it, with time
 * moved by hand through the director. Each recording step appends its name to a log owned by the
 * fixture, and the tests compare that log with the expected order. A step that answers true keeps
 * the queue busy until a timer for its duration and a dispatcher tick have brought its completion
 * back; one that answers false lets the next step run straight away. Several tests therefore push
 * a timed "gate" first, so that what follows is really queued before it runs.
 */
#include "blackjack/ui/animation/CBJAnimationGroup.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "blackjack/ui/animation/TBJAnimationInvoke.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "engine/actions/motion/MoveBy.h"
#include "engine/base/Array.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace blackjack::ui;
using QVTemplate::task::GLDispatcher;

// A step that records its run and can push children or act on the queue while it runs.
class Step : public CBJAnimation
{
public:
    static Step* Make(std::vector<std::string>* log, const std::string& name, float duration = 0.0f,
                      bool wait = false)
    {
        Step* s = new Step(log, name, wait);
        s->SetDuration(duration);
        s->autorelease();
        return s;
    }
    // The returned flag is what the queue acts on: true makes it wait for the step's completion,
    // false lets it go straight on. onRun is called before the return, so anything it pushes
    // reaches the queue while this step is still running.
    bool Run(CBJAnimationQueue* queue) override
    {
        log->push_back(name);
        if (onRun)
            onRun(queue);
        return wait;
    }
    std::vector<std::string>* log;
    std::string name;
    bool wait;
    std::function<void(CBJAnimationQueue*)> onRun;

private:
    Step(std::vector<std::string>* l, std::string n, bool w) : log(l), name(std::move(n)), wait(w) {}
};

class AnimationQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        director()->reset();
        director()->setAnimationInterval(1.0 / 60.0);
        GLDispatcher::sharedGLDispatcher()->Initialize();
        messages = new QVTemplate::manager::CMessageManager();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        Advance(1.0 / 60.0); // the scene enters on the next frame
        queue = CBJAnimationQueue::Create(messages);
        // The fixture keeps its own reference, so the raw pointer stays valid after a test takes
        // the queue out of the scene.
        queue->retain();
        scene->addChild(queue);
    }
    void TearDown() override
    {
        // The message manager is dropped last, after the queue's reference and the director's
        // reset, because the queue was created with it.
        queue->release();
        director()->reset();
        messages = nullptr;
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void Advance(double s) { director()->advance(s); }
    Step* Make(const std::string& name, float duration = 0.0f, bool wait = false)
    {
        return Step::Make(&log, name, duration, wait);
    }

    std::vector<std::string> log;
    Poco::SharedPtr<QVTemplate::manager::CMessageManager> messages;
    engine::Scene* scene = nullptr;
    CBJAnimationQueue* queue = nullptr;
};

// Lists of two or more names need extra parentheses inside the assertion macros, because the
// preprocessor would split the braces at the commas.
typedef std::vector<std::string> Names;

TEST_F(AnimationQueueTest, PushOnAnIdleQueueRunsAtOnceAndStaysIdleForAnUntimedStep)
{
    queue->Push(Make("A"));
    EXPECT_EQ(log, Names{"A"});
    EXPECT_TRUE(queue->IsIdle());
    EXPECT_EQ(queue->GetCount(), 0u);
}

TEST_F(AnimationQueueTest, ChildrenPushedDuringARunPlayRightBehindTheirParent)
{
    Step* a = Make("A", 0.5f, true);
    a->onRun = [this](CBJAnimationQueue* q)
    {
        q->Push(Make("X"));
        q->Push(Make("Y"));
    };
    // Hold the queue busy so A, B and C are all queued before A runs.
    Step* gate = Make("gate", 0.1f, true);
    queue->Push(gate);
    queue->Push(a);
    queue->Push(Make("B"));
    queue->Push(Make("C"));
    // When A completes, X, Y, B and C run in one go because none of them waits, so the log jumps
    // from two names to six and passes the bound of five. The cap of 20 ticks keeps a stuck queue
    // from looping forever.
    for (int i = 0; i < 20 && log.size() < 5; ++i)
        Advance(GLDispatcher::kTickInterval);
    EXPECT_EQ(log, (Names{"gate", "A", "X", "Y", "B", "C"}));
    EXPECT_TRUE(queue->IsIdle());
}

TEST_F(AnimationQueueTest, TimedStepEndsAfterItsDurationPlusAtMostOneDispatcherTick)
{
    struct Case
    {
        float duration;
    };
    for (Case c : {Case{0.0f}, Case{0.5f}, Case{1.0f}})
    {
        SCOPED_TRACE(c.duration);
        // N does not wait, so each case leaves the queue idle and the next T can run at once; only
        // the log needs clearing.
        log.clear();
        Step* timed = Make("T", c.duration, true);
        Step* next = Make("N");
        queue->Push(timed);
        queue->Push(next);
        EXPECT_EQ(log, Names{"T"}) << "a timed step of any duration never ends at once";
        EXPECT_FALSE(queue->IsIdle());
        int frames = 0;
        for (; frames < 200 && log.size() < 2; ++frames)
            Advance(1.0 / 60.0);
        ASSERT_EQ(log, (Names{"T", "N"}));
        // Counted in whole frames: a 0.5 s step may not let N run before frame 30, and the upper
        // bound allows one dispatcher tick and two frames on top.
        const double waited = frames / 60.0;
        EXPECT_GE(waited, c.duration);
        EXPECT_LE(waited, c.duration + GLDispatcher::kTickInterval + 2.0 / 60.0);
    }
}

TEST_F(AnimationQueueTest, SilencedStepsLoseTheirDurationAndPassItOnToTheirChildren)
{
    // Children of a step whose children animation is off get no time.
    Step* a = Make("A");
    a->SetIsEnableChildrenAnimation(false);
    Step* x = Make("X", 0.7f, true);
    a->onRun = [x](CBJAnimationQueue* q) { q->Push(x); };
    queue->Push(a);
    EXPECT_EQ(x->GetDuration(), 0.0f);
    EXPECT_FALSE(x->GetIsEnableChildrenAnimation());

    // The queue's switch affects steps pushed while it is off, not those queued before.
    Step* gate = Make("gate", 0.2f, true);
    queue->Push(gate);
    Step* before = Make("before", 0.4f, true);
    queue->Push(before);
    // The duration is cut when a step is pushed, so "before" keeps its 0.4 s although it is still
    // waiting, while "during" drops to 0. No frame passes in this test, so neither has run.
    queue->SetIsEnableAnimation(false);
    Step* during = Make("during", 0.4f, true);
    queue->Push(during);
    EXPECT_EQ(before->GetDuration(), 0.4f);
    EXPECT_EQ(during->GetDuration(), 0.0f);
    EXPECT_FALSE(during->GetIsEnableChildrenAnimation());
}

TEST_F(AnimationQueueTest, FlushAllRunsTheBacklogWithoutDurationOneTimedStepPerCompletion)
{
    Step* gate = Make("gate", 10.0f, true);
    Step* b = Make("B", 1.0f, true);
    Step* c = Make("C");
    Step* d = Make("D", 1.0f, true);
    queue->Push(gate);
    queue->Push(b);
    queue->Push(c);
    queue->Push(d);
    // The flush does not wait for the gate's 10 s: B runs inside this call, and its true answer
    // then holds C and D back until its own completion.
    queue->FlushAll();
    EXPECT_EQ(log, (Names{"gate", "B"})) << "the first waiting step runs at once";
    EXPECT_EQ(c->GetDuration(), 0.0f);
    EXPECT_EQ(d->GetDuration(), 0.0f);
    // B still takes a turn: a 0 s timer, then one dispatcher tick.
    Advance(1.0 / 60.0);
    Advance(GLDispatcher::kTickInterval);
    EXPECT_EQ(log, (Names{"gate", "B", "C", "D"}));
    for (int i = 0; i < 10; ++i)
        Advance(GLDispatcher::kTickInterval);
    EXPECT_TRUE(queue->IsIdle());
    // The gate's own 10 s timer is still armed; its late completion finds nothing to run.
    Advance(10.0);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_TRUE(queue->IsIdle());
}

TEST_F(AnimationQueueTest, ShutdownDropsQueuedStepsAndALateCompletionStillFreesTheQueue)
{
    queue->Push(Make("gate", 0.2f, true));
    queue->Push(Make("B"));
    // Shutdown empties the list but does not end the running gate, so C is queued behind it
    // instead of running on its push.
    queue->Shutdown();
    EXPECT_EQ(queue->GetCount(), 0u);
    queue->Push(Make("C"));
    EXPECT_EQ(log, Names{"gate"}) << "busy until the gate's completion arrives";
    for (int i = 0; i < 5; ++i)
        Advance(GLDispatcher::kTickInterval);
    EXPECT_EQ(log, (Names{"gate", "C"}));
    EXPECT_TRUE(queue->IsIdle());
}

TEST_F(AnimationQueueTest, AStepThatShutsTheQueueDownOrFlushesItInsideItsRunIsSafe)
{
    Step* leave = Make("leave");
    // The child is pushed, flushed and dropped while "leave" is still running. Neither "child" nor
    // "after" may appear in the log: the flush must not start a step inside another one's run, and
    // the shutdown removes both.
    leave->onRun = [this](CBJAnimationQueue* q)
    {
        q->Push(Make("child"));
        q->FlushAll();
        q->Shutdown();
    };
    queue->Push(Make("gate", 0.1f, true));
    queue->Push(leave);
    queue->Push(Make("after"));
    for (int i = 0; i < 5; ++i)
        Advance(GLDispatcher::kTickInterval);
    EXPECT_EQ(log, (Names{"gate", "leave"}));
    EXPECT_TRUE(queue->IsIdle());
}

TEST_F(AnimationQueueTest, OtherOperationsAndCompletionsAfterTheQueueIsGoneAreIgnored)
{
    queue->Push(Make("gate", 0.1f, true));
    queue->Push(Make("B"));
    // This completion is not the gate's own; if the queue took it for that, B would be logged
    // here.
    queue->OnTaskCompleted(0, 3015, nullptr);
    EXPECT_EQ(log, Names{"gate"});

    // The timer fires and the completion is queued; the queue then goes.
    Advance(0.15);
    scene->removeChild(queue);
    // Both references have to go, the scene's and the fixture's, for the old queue to be
    // destroyed. Its replacement is retained and added in the same way, so TearDown releases the
    // new one.
    queue->release();
    queue = CBJAnimationQueue::Create(messages);
    queue->retain();
    scene->addChild(queue);
    // The new queue waits on a step of its own: the old queue's completion must not end it.
    queue->Push(Make("wait", 5.0f, true));
    queue->Push(Make("after"));
    for (int i = 0; i < 3; ++i)
        Advance(GLDispatcher::kTickInterval);
    EXPECT_EQ(log, (Names{"gate", "wait"}));
}

TEST_F(AnimationQueueTest, GroupRunsEveryMemberInItsTurnAndAnswersWithTheLastOne)
{
    struct Case
    {
        std::vector<bool> waits;
        bool answer;
    };
    for (const Case& c : {Case{{}, false}, Case{{true, false}, false}, Case{{false, true}, true}})
    {
        CBJAnimationGroup* g = new CBJAnimationGroup();
        g->autorelease();
        // Durations grow by 0.2 from 0.1, so two members get 0.3 and 0.5 s. The group must report
        // 0.5, the last member's time, not the sum of 0.8; an empty group reports 0 and answers
        // false.
        float d = 0.1f;
        for (bool w : c.waits)
            g->AddAnimation(Make("m", d += 0.2f, w));
        EXPECT_EQ(g->Run(queue), c.answer);
        EXPECT_FLOAT_EQ(g->GetDuration(), c.waits.empty() ? 0.0f : d);
    }
    // Members' children become the group's.
    log.clear();
    CBJAnimationGroup* g = new CBJAnimationGroup();
    g->autorelease();
    Step* m1 = Make("m1");
    m1->onRun = [this](CBJAnimationQueue* q) { q->Push(Make("m1-child")); };
    g->AddAnimation(m1);
    g->AddAnimation(Make("m2"));
    queue->Push(g);
    queue->Push(Make("next"));
    // The child is pushed during m1's run yet follows m2, because the whole group runs as one
    // step.
    EXPECT_EQ(log, (Names{"m1", "m2", "m1-child", "next"}));
}

// Writes to the test's own list: the last step that runs releases the target.
struct Target : engine::Object
{
    explicit Target(std::vector<std::string>& out) : calls(out) {}
    void Two(int a, long long b) { calls.push_back(std::to_string(a) + "/" + std::to_string(b)); }
    void None() { calls.push_back("none"); }
    std::vector<std::string>& calls;
};

TEST_F(AnimationQueueTest, DeferredCallRunsWhenTheQueueReachesItAndKeepsItsTargetAlive)
{
    std::vector<std::string> calls;
    Target* t = new Target(calls);
    TBJRefCountPtr<Target> holder(t);
    t->release(); // the holder is the only owner now
    queue->Push(Make("gate", 0.1f, true));
    queue->Push(TBJAnimationInvoke<Target, TBJRefCountPtr<Target>, int, long long>::Create(
        holder, &Target::Two, 7, 5000000000LL));
    queue->Push(TBJAnimationInvoke<Target, TBJRefCountPtr<Target>>::Create(holder, &Target::None));
    holder = TBJRefCountPtr<Target>();
    // One reference from the holder plus one per queued step made three; emptying the holder
    // leaves two. Once both calls have run the target may be gone, so the test reads only the list
    // after that.
    EXPECT_EQ(t->retainCount(), 2) << "each queued step keeps the target";
    for (int i = 0; i < 3; ++i)
        Advance(GLDispatcher::kTickInterval);
    EXPECT_EQ(calls, (Names{"7/5000000000", "none"}));
}

TEST_F(AnimationQueueTest, RunAnimationStartsTimedActionsOnlyOnStage)
{
    Step* s = Make("s");
    engine::Node* on = engine::Node::create();
    scene->addChild(on);
    engine::Node* off = engine::Node::create();
    off->retain();
    EXPECT_TRUE(s->RunAnimation(queue, on, engine::MoveBy::create(0.5f, engine::Point(10, 0))));
    EXPECT_EQ(on->numberOfRunningActions(), 1u);
    EXPECT_FALSE(s->RunAnimation(queue, off, engine::MoveBy::create(0.5f, engine::Point(10, 0))));
    EXPECT_EQ(off->numberOfRunningActions(), 0u);

    struct Case
    {
        const char* name;
        std::vector<engine::Node*> nodes;
        int actions;
        bool started;
    };
    // The list form is all or nothing: in "first off stage" the second node could run its action,
    // yet its count must stay at 0. In "both" one node takes both actions, hence the count of 2.
    for (const Case& c : {Case{"empty", {}, 0, false}, Case{"lengths differ", {on}, 2, false},
                          Case{"first off stage", {off, on}, 2, false}, Case{"both", {on, on}, 2, true}})
    {
        SCOPED_TRACE(c.name);
        on->stopAllActions();
        engine::Array* nodes = engine::Array::create();
        for (engine::Node* n : c.nodes)
            nodes->addObject(n);
        engine::Array* actions = engine::Array::create();
        for (int i = 0; i < c.actions; ++i)
            actions->addObject(engine::MoveBy::create(0.5f, engine::Point(1, 0)));
        EXPECT_EQ(s->RunAnimation(queue, nodes, actions), c.started);
        EXPECT_EQ(on->numberOfRunningActions(), c.started ? 2u : 0u);
    }
    off->release();
}

} // namespace
