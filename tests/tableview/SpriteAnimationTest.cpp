/*
 * Plays the card and chip actions on a bare node and checks how long they last and where they
 * leave it. The fixture drives the director by hand, without the screen harness: it resets it,
 * runs an empty scene and adds one node, which the tests reuse from one action to the next. Play
 * runs an action to its end, so positions, scale and rotation are read only when it has finished.
 */
#include "blackjack/ui/animation/visual/CBJSpriteAnimationFactory.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

namespace
{

using blackjack::ui::CBJSpriteAnimationFactory;

class SpriteAnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The director is a singleton, so state left by an earlier test has to go before a new
        // scene is run.
        director()->reset();
        director()->setAnimationInterval(1.0 / 60.0);
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->advance(1.0 / 60.0);
        node = engine::Node::create();
        scene->addChild(node);
    }
    void TearDown() override { director()->reset(); }
    static engine::Director* director() { return engine::Director::getInstance(); }
    // Runs the action to its end and returns where the node stands.
    engine::Point Play(engine::FiniteTimeAction* action)
    {
        node->runAction(action);
        // A tenth of a second extra makes sure that rounding in the frame steps does not stop
        // short of the end.
        director()->advance(action->getDuration() + 0.1);
        return node->getPosition();
    }
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

TEST_F(SpriteAnimationTest, TheTotalShakesWholeCyclesAndAHalfForALongRemainder)
{
    // Pairs of requested and played time. A whole cycle lasts 0.4 and a half one 0.2: 0.5 leaves
    // 0.1 over, which is dropped, while 0.7 leaves 0.3, which adds a half and gives 0.6. For 1.0,
    // two cycles and a half fill the time exactly.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {0.5f, 0.4f}, {0.7f, 0.6f}, {0.8f, 0.8f}, {1.0f, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        engine::FiniteTimeAction* shake = CBJSpriteAnimationFactory::CreateCardValueAnimation(c.first);
        EXPECT_NEAR(shake->getDuration(), c.second, 1e-4);
        node->setPosition(50, 50);
        const engine::Point end = Play(shake);
        EXPECT_NEAR(end.x, 50, 1e-3) << "a shake ends where it started";
    }
}

TEST_F(SpriteAnimationTest, MovesEndWhereTheTableNeedsThem)
{
    const engine::Point target(200, 100);
    node->setPosition(10, 10);
    engine::Point end = Play(CBJSpriteAnimationFactory::CreateDistributeCardAnimation(0.3f, target));
    EXPECT_NEAR(end.x, 200, 1e-3);
    // Two full turns, so the card lands upright.
    EXPECT_NEAR(node->getRotation(), 720, 1e-2);

    node->setPosition(40, 40);
    // The point is an offset to start from, not a target: the chip ends at its own height of 40,
    // not at 70.
    end = Play(CBJSpriteAnimationFactory::CreateChipBetAnimation(0.5f, engine::Point(0, 30)));
    EXPECT_NEAR(end.y, 40, 1e-3) << "a bet slides in to where the chips stand";

    node->setPosition(40, 40);
    end = Play(CBJSpriteAnimationFactory::CreateChipDoubleBetAnimation(0.5f, engine::Point(25, 0)));
    EXPECT_NEAR(end.x, 40, 1e-3);
    EXPECT_EQ(node->getOpacity(), 255);

    end = Play(CBJSpriteAnimationFactory::CreateSendGiftAnimation(1.0f, target));
    EXPECT_NEAR(end.y, 100, 1e-3);
    // For the win and the split only the duration is checked; neither action is run.
    EXPECT_FLOAT_EQ(CBJSpriteAnimationFactory::CreateChipWinAnimation(1.0f, target)->getDuration(), 1.0f);
    EXPECT_FLOAT_EQ(CBJSpriteAnimationFactory::CreateSplitCardAnimation(0.3f, target)->getDuration(), 0.3f);
}

TEST_F(SpriteAnimationTest, AFlipFoldsTheBackAndUnfoldsTheFace)
{
    engine::Node* face = engine::Node::create();
    // The face starts folded and sits on the scene as well, since the flip runs on the back but
    // has to unfold this second node within the same 0.8 seconds.
    face->setScale(0);
    scene->addChild(face);
    engine::FiniteTimeAction* flip = CBJSpriteAnimationFactory::CreateFlipCardAnimation(0.8f, face);
    EXPECT_FLOAT_EQ(flip->getDuration(), 0.8f);
    Play(flip);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(face->getScaleX(), 1.0f);
}

} // namespace
