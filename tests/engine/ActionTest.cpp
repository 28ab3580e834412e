/*
 * Runs actions on nodes of a live scene and checks the nodes afterwards. The fixture starts the
 * scene and spends one frame, then the tests add sprites, start actions and move time by hand,
 * either with advance(), which cuts a span into 1/60 s frames, or with step(), which runs one
 * frame of the given length. A table covers the state an action leaves behind. The separate tests
 * cover what happens on the way: values in mid-flight, callback order and timing, a node removed
 * by its own callback, and actions that are shared, stopped or started during a frame.
 */
#include "EngineFixture.h"

#include "engine/actions/motion/Animate.h"
#include "engine/media/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/motion/EaseOut.h"
#include "engine/actions/motion/FadeIn.h"
#include "engine/actions/motion/FadeOut.h"
#include "engine/actions/motion/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Show.h"
#include "engine/actions/motion/MoveBy.h"
#include "engine/actions/motion/MoveTo.h"
#include "engine/actions/motion/ProgressFromTo.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/actions/motion/ProgressTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/motion/RotateBy.h"
#include "engine/actions/motion/ScaleTo.h"
#include "engine/nodes/Scene.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/Sprite.h"
#include "engine/media/SpriteFrame.h"
#include "engine/actions/TargetedAction.h"
#include "engine/media/Texture2D.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

class ActionTest : public EngineTest
{
protected:
    // The base SetUp has to come first, because it resets the director that the scene is then
    // given to. The extra step means the frame count and the clock are already past zero when a
    // test body starts, so tests compare with a stored start value or allow a tolerance.
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        director()->step(0.016f);
    }
    Sprite* addSprite()
    {
        Sprite* s = Sprite::create();
        scene->addChild(s);
        return s;
    }
    // Not retained here: the tests rely on the director to keep the running scene alive.
    Scene* scene = nullptr;
};

namespace {
// One row of the table. The rows are made when the tests are registered, before SetUp has run, so
// the row holds a function that builds the action inside the test body instead of a finished
// action.
struct EndState
{
    const char* name;
    std::function<FiniteTimeAction*()> make;
    std::function<bool(Node*)> check;
};

// Supplies the suffix of the test name, so the names in the table must be unique and use letters,
// digits and underscores.
std::string nameOf(const ::testing::TestParamInfo<EndState>& i)
{
    return i.param.name;
}
} // namespace

class ActionEndStates : public ActionTest, public ::testing::WithParamInterface<EndState>
{
};

// The start values are chosen to expose relative actions that begin from the wrong place: from
// (10, 20) a move by (0, -30) has to end near (10, -10), while one that began at the origin would
// end at (0, -30).
TEST_P(ActionEndStates, LandExactlyOnTheEndState)
{
    const EndState& c = GetParam();
    Sprite* s = addSprite();
    s->setPosition(10, 20);
    s->setOpacity(100);
    FiniteTimeAction* a = c.make();
    s->runAction(a);
    // The duration is read before time passes. Nothing here retains the action, so the pointer
    // must not be used once the action has finished.
    const float d = a->getDuration();
    // Frames of 1/60 s up to the duration, plus one frame.
    director()->advance(d + 1.0 / 60.0);
    EXPECT_TRUE(c.check(s));
    // Holds for the zero-time and instant rows too: a finished action must take itself off the
    // node.
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
}

// Moves to a fixed target compare exactly, because the last update has to set the target itself.
// The relative moves that take time use nearly(), since they may gather float rounding. The
// zero-time rows guard against dividing by the duration. In the repeat row three moves of 10 take
// x from 10 to 40; in the last row the two x moves cancel out and the zero-time move lifts y from
// 20 to 25.
INSTANTIATE_TEST_SUITE_P(
    Table, ActionEndStates,
    ::testing::Values(
        EndState{"move_to", [] { return MoveTo::create(0.37f, Point(300, 7)); },
                 [](Node* n) { return n->getPosition() == Point(300, 7); }},
        EndState{"move_to_zero_time", [] { return MoveTo::create(0, Point(-5, 5)); },
                 [](Node* n) { return n->getPosition() == Point(-5, 5); }},
        EndState{"move_by", [] { return MoveBy::create(0.3f, Point(0, -30)); },
                 [](Node* n) { return n->getPosition().nearly(Point(10, -10)); }},
        EndState{"move_by_zero_time", [] { return MoveBy::create(0, Point(10, 0)); },
                 [](Node* n) { return n->getPosition() == Point(20, 20); }},
        EndState{"rotate_720", [] { return RotateBy::create(1.3f, 720); },
                 [](Node* n) { return n->getRotation() == 720; }},
        EndState{"scale_xy_flip", [] { return ScaleTo::create(0.1f, 0, 1); },
                 [](Node* n) { return n->getScaleX() == 0 && n->getScaleY() == 1; }},
        EndState{"scale_uniform_zero_time", [] { return ScaleTo::create(0, 2); },
                 [](Node* n) { return n->getScaleX() == 2 && n->getScaleY() == 2; }},
        EndState{"fade_in", [] { return FadeIn::create(0.1f); },
                 [](Node* n) { return n->getOpacity() == 255; }},
        EndState{"fade_out", [] { return FadeOut::create(1.0f); },
                 [](Node* n) { return n->getOpacity() == 0; }},
        EndState{"fade_out_zero_time", [] { return FadeOut::create(0); },
                 [](Node* n) { return n->getOpacity() == 0; }},
        EndState{"fade_to_half", [] { return FadeTo::create(0.2f, 127); },
                 [](Node* n) { return n->getOpacity() == 127; }},
        EndState{"hide", [] { return Hide::create(); }, [](Node* n) { return !n->isVisible(); }},
        EndState{"hide_then_show", [] { return Sequence::create({Hide::create(), DelayTime::create(0.1f), Show::create()}); },
                 [](Node* n) { return n->isVisible(); }},
        EndState{"ease_out_scale", [] { return EaseOut::create(ScaleTo::create(0.4f, 1.5f), 2); },
                 [](Node* n) { return n->getScale() == 1.5f; }},
        EndState{"spawn", [] { return Spawn::create({MoveTo::create(0.2f, Point(1, 1)), RotateBy::create(0.5f, 90)}); },
                 [](Node* n) { return n->getPosition() == Point(1, 1) && n->getRotation() == 90; }},
        EndState{"repeat", [] { return Repeat::create(MoveBy::create(0.1f, Point(10, 0)), 3); },
                 [](Node* n) { return n->getPosition().nearly(Point(40, 20)); }},
        EndState{"sequence_of_moves",
                 [] { return Sequence::create(MoveBy::create(0.1f, Point(10, 0)), MoveBy::create(0.1f, Point(-10, 0)),
                                              MoveBy::create(0, Point(0, 5)), nullptr); },
                 [](Node* n) { return n->getPosition().nearly(Point(10, 25)); }}),
    nameOf);

// After 15 of 60 frames the linear move is at a quarter of 100. The ease with rate 2 raises the
// time to the power 1/2, so it is already halfway. The tight tolerance also demands that the first
// frame after runAction counts in full, as losing one would shift the linear value by about 1.7.
TEST_F(ActionTest, IntermediateValuesAreLinearAndEaseOutDecelerates)
{
    Sprite* s = addSprite();
    s->runAction(MoveTo::create(1.0f, Point(100, 0)));
    Sprite* e = addSprite();
    e->runAction(EaseOut::create(MoveTo::create(1.0f, Point(100, 0)), 2));
    director()->advance(0.25);
    EXPECT_NEAR(s->getPositionX(), 25, 0.01);
    EXPECT_NEAR(e->getPositionX(), 50, 0.01); // sqrt(0.25)
}

// The sequence lasts 0.4 s. The single frame of 5 s passes over all its parts at once, and none of
// them may be skipped, run twice or run out of order.
TEST_F(ActionTest, SequenceRunsCallbacksInOrderEvenInOneLongFrame)
{
    struct Case
    {
        const char* name;
        std::vector<float> frames;
    };
    const Case cases[] = {
        {"sixty_hertz", std::vector<float>(40, 1.0f / 60.0f)},
        {"one_long_frame", {5.0f}},
    };
    for (const Case& c : cases)
    {
        // The callbacks hold references to this round's log and s, so the sequence has to finish
        // before the round ends. Forty frames give about 0.67 s, enough for its 0.4 s.
        std::vector<std::string> log;
        Sprite* s = addSprite();
        s->runAction(Sequence::create(
            {CallFunc::create([&] { log.push_back("start"); }), DelayTime::create(0.2f),
             CallFuncN::create([&](Node* n) { log.push_back(n == s ? "node" : "wrong node"); }),
             MoveBy::create(0.2f, Point(1, 0)), CallFunc::create([&] { log.push_back("end"); })}));
        for (float f : c.frames)
            director()->step(f);
        EXPECT_EQ(log, (std::vector<std::string>{"start", "node", "end"})) << c.name;
        EXPECT_EQ(s->getPositionX(), 1) << c.name;
    }
}

TEST_F(ActionTest, CallbackTimingInsideASequence)
{
    Sprite* s = addSprite();
    // Negative means not called yet, as the director's clock does not go below zero.
    double calledAt = -1;
    s->runAction(Sequence::create(DelayTime::create(0.5f),
                                  CallFunc::create([&] { calledAt = director()->getTotalTime(); }), nullptr));
    director()->advance(0.45);
    EXPECT_LT(calledAt, 0);
    director()->advance(0.1);
    // One frame of tolerance leaves room for the 0.016 s that SetUp put on the clock before the
    // action began.
    EXPECT_NEAR(calledAt, 0.5, 1.0 / 60.0 + 1e-6);
}

TEST_F(ActionTest, CallbackMayRemoveAndReleaseItsOwnNode)
{
    int deaths = 0;
    // Counts its own destruction. The destructor writes through the pointer, so deaths must be set
    // before the object can die.
    struct Mortal : Sprite
    {
        int* deaths = nullptr;
        ~Mortal() override { ++*deaths; }
    };
    auto* m = new Mortal();
    m->init();
    m->deaths = &deaths;
    // From here the pool holds the creating reference and the scene adds its own. No frame passes
    // before the step below, so when the callback removes the node the pool's reference still
    // keeps it alive, and the drain at the end of that frame destroys it.
    m->autorelease();
    scene->addChild(m);
    bool after = false;
    m->runAction(Sequence::create({CallFuncN::create([](Node* n) { n->removeFromParentAndCleanup(true); }),
                                   CallFunc::create([&] { after = true; })}));
    director()->step(0.016f);
    EXPECT_FALSE(after); // clean-up stopped the rest of the sequence
    EXPECT_EQ(deaths, 1); // gone at the end of the frame, not inside the callback
}

TEST_F(ActionTest, TargetedActionDrivesAnotherNode)
{
    Sprite* runner = addSprite();
    Sprite* face = addSprite();
    runner->runAction(Sequence::create({ScaleTo::create(0.1f, 0, 1), TargetedAction::create(face, ScaleTo::create(0.1f, 1, 1))}));
    // A sprite starts with scale 1, so without this the last check would pass even if the targeted
    // part did nothing.
    face->setScaleX(0);
    director()->advance(0.25);
    // The second part must leave the runner flat: its scale belongs to face alone.
    EXPECT_EQ(runner->getScaleX(), 0);
    EXPECT_EQ(face->getScaleX(), 1);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingUntilStopped)
{
    Sprite* s = addSprite();
    int rounds = 0;
    s->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; })})));
    // One round is six frames of 1/60 s, so 60 frames hold ten. Losing a frame to rounding in each
    // round would leave fewer.
    director()->advance(1.0);
    EXPECT_EQ(rounds, 10);
    s->stopAllActions();
    director()->advance(1.0);
    EXPECT_EQ(rounds, 10);
}

TEST_F(ActionTest, ProgressActionsMoveThePercentage)
{
    ProgressTimer* p = ProgressTimer::create(Sprite::create());
    scene->addChild(p);
    p->runAction(ProgressFromTo::create(1.0f, 100, 0));
    director()->advance(0.5);
    EXPECT_NEAR(p->getPercentage(), 50, 0.5);
    // Together with the first half second this makes 1.1 s, past the end of the action, so the
    // value must be exactly 0.
    director()->advance(0.6);
    EXPECT_EQ(p->getPercentage(), 0);
    // Gives the zero-time action below something to change, as the percentage is already 0.
    p->setPercentage(40);
    p->runAction(ProgressTo::create(0, 0));
    director()->step(0.016f);
    EXPECT_EQ(p->getPercentage(), 0);
    // Values above the range are cut to 100.
    p->setPercentage(150);
    EXPECT_EQ(p->getPercentage(), 100);
}

TEST_F(ActionTest, FrameAnimationPlaysOnceAndKeepsTheLastFrame)
{
    Texture2D* tex = Texture2D::create(40, 10);
    std::vector<SpriteFrame*> frames;
    // Cuts the 40 by 10 texture into four frames of 10 by 10, side by side.
    for (int i = 0; i < 4; ++i)
        frames.push_back(SpriteFrame::createWithTexture(tex, Rect(float(i * 10), 0, 10, 10)));
    Sprite* s = addSprite();
    Animate* a = Animate::create(Animation::createWithSpriteFrames(frames, 0.1f));
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->getDuration(), 0.4f);
    s->runAction(a);
    // The steps land in the middle of a 0.1 s slot, at 0.05 and then 0.15, so rounding at a slot's
    // edge cannot change the frame shown.
    director()->step(0.05f);
    EXPECT_TRUE(s->isFrameDisplayed(frames[0]));
    director()->step(0.1f);
    EXPECT_TRUE(s->isFrameDisplayed(frames[1]));
    director()->advance(1.0);
    EXPECT_TRUE(s->isFrameDisplayed(frames[3]));
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    // An animation without frames yields no action, so callers have to check for null.
    EXPECT_EQ(Animate::create(Animation::createWithSpriteFrames({}, 0.1f)), nullptr);
}

TEST_F(ActionTest, StopByTagAndActionsStartedDuringAFrameWaitForTheNext)
{
    Sprite* s = addSprite();
    Action* a = MoveBy::create(1.0f, Point(100, 0));
    a->setTag(7);
    s->runAction(a);
    EXPECT_EQ(s->getActionByTag(7), a);
    s->stopActionByTag(7);
    EXPECT_EQ(s->numberOfRunningActions(), 0u);

    // The move has no duration, yet it may not take effect in the frame that started it: the first
    // step runs the callback, the second one the move.
    s->runAction(CallFuncN::create([](Node* n) { n->runAction(MoveTo::create(0, Point(9, 9))); }));
    director()->step(0.016f);
    EXPECT_EQ(s->getPosition(), Point());
    director()->step(0.016f);
    EXPECT_EQ(s->getPosition(), Point(9, 9));
}

TEST_F(ActionTest, OneActionCannotDriveTwoNodes)
{
    Sprite* a = addSprite();
    Sprite* b = addSprite();
    Action* move = MoveBy::create(0.1f, Point(10, 0));
    move->retain(); // reused after it finished
    a->runAction(move);
    // The action is still running on a, so b must not get it, and starting it on a again must not
    // add a second entry.
    b->runAction(move);
    a->runAction(move);
    EXPECT_EQ(a->numberOfRunningActions(), 1u);
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
    director()->advance(0.2);
    EXPECT_TRUE(a->getPosition().nearly(Point(10, 0)));
    EXPECT_EQ(b->getPosition(), Point());
    b->runAction(move); // finished: free to run again
    director()->advance(0.2);
    EXPECT_TRUE(b->getPosition().nearly(Point(10, 0)));
    move->release();
}

TEST_F(ActionTest, TimersScheduledFromAnActionCallbackStartOnTheNextFrame)
{
    Sprite* s = addSprite();
    std::vector<uint64_t> fired;
    s->runAction(CallFunc::create([&] {
        s->scheduleOnce([&](float) { fired.push_back(director()->getFrameCount()); }, "next", 0.0f);
    }));
    // The callback runs in frame start + 1, and even with a delay of zero the timer waits for
    // start + 2.
    const uint64_t start = director()->getFrameCount();
    director()->step(0.016f); // the callback runs
    EXPECT_TRUE(fired.empty());
    director()->step(0.016f);
    EXPECT_EQ(fired, (std::vector<uint64_t>{start + 2}));
}
