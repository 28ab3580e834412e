/*
 * Exercises the scene graph through a live director: child ordering, coordinate conversion,
 * visibility, scene changes, timers and actions on nodes, window scaling and tree searches. Scene
 * changes and timers take effect inside frames, so those tests queue a request, step the director
 * and then compare. The scene-change tests use a scene subclass that writes its enter, exit,
 * cleanup and destruction into a journal owned by the test body. The director can hold such scenes
 * past the last check, so those tests reset it while the journal still exists.
 */
#include "EngineFixture.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/GLView.h"
#include "engine/actions/motion/MoveBy.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Scene.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records lifecycle events into a shared journal.
struct Journal
{
    std::vector<std::string> lines;
};

// Scene that logs each lifecycle step before passing it to the base class, so the journal shows
// the director's state at the moment of the call. It borrows the journal by raw pointer and writes
// to it even from the destructor, so the journal must outlive the scene.
class Tracked : public Scene
{
public:
    static Tracked* make(const std::string& name, Journal* j)
    {
        auto* s = new Tracked();
        s->init();
        s->m_label = name;
        s->m_journal = j;
        // Hands the creation reference to the autorelease pool. Once a frame drains the pool, the
        // scene lives only as long as something else, such as the director, retains it.
        s->autorelease();
        return s;
    }
    ~Tracked() override { m_journal->lines.push_back(m_label + ":released"); }
    void onEnter() override
    {
        Scene* running = Director::getInstance()->getRunningScene();
        // Entering tells three states apart: this scene is already the running one, another still
        // is, or there is none.
        m_journal->lines.push_back(m_label + ":enter running=" +
                                   (running == this ? "self" : running ? "other" : "none"));
        Scene::onEnter();
    }
    void onExit() override
    {
        Scene* running = Director::getInstance()->getRunningScene();
        // Unlike the enter line, a null running scene is logged as "other" here.
        m_journal->lines.push_back(m_label + ":exit running=" + (running == this ? "self" : "other"));
        Scene::onExit();
    }
    void cleanup() override
    {
        m_journal->lines.push_back(m_label + ":cleanup");
        Scene::cleanup();
    }

private:
    std::string m_label;
    Journal* m_journal = nullptr;
};

struct Ticker : Node
{
    int ticks = 0;
    void Tick(float) { ++ticks; }
};

} // namespace

TEST_F(EngineTest, ChildrenAreOrderedByZThenArrival)
{
    Node* parent = Node::create();
    struct Add
    {
        int z;
        int tag;
    };
    // Sorted by z, and by arrival where z is equal: -1 gives tags 2 and 5, 0 gives 1 and 4, and 5
    // gives 3, hence 2, 5, 1, 4, 3.
    const Add adds[] = {{0, 1}, {-1, 2}, {5, 3}, {0, 4}, {-1, 5}};
    for (const Add& a : adds)
        parent->addChild(Node::create(), a.z, a.tag);
    std::vector<int> tags;
    for (Node* c : parent->getChildren())
        tags.push_back(c->getTag());
    EXPECT_EQ(tags, (std::vector<int>{2, 5, 1, 4, 3}));

    // -2 is below the lowest z in use, -1, so the child must move from last to first.
    parent->reorderChild(parent->getChildByTag(3), -2);
    EXPECT_EQ(parent->getChildren().front()->getTag(), 3);
    // Changing z on the child itself must also re-sort the parent's list: 9 is now the highest, so
    // tag 2 goes to the back.
    parent->getChildByTag(2)->setZOrder(9);
    EXPECT_EQ(parent->getChildren().back()->getTag(), 2);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);

    // Kept as a raw pointer because the lookup by tag no longer finds the node after removal. It
    // is read again below before any frame is stepped.
    Node* four = parent->getChildByTag(4);
    parent->addChild(four); // already has a parent: refused
    EXPECT_EQ(parent->getChildrenCount(), 5u);
    parent->removeChildByTag(4);
    EXPECT_EQ(parent->getChildrenCount(), 4u);
    EXPECT_EQ(four->getParent(), nullptr);
    parent->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(EngineTest, SpaceConversionsFollowPositionAnchorScaleAndRotation)
{
    struct Case
    {
        Point position;
        Point anchor;
        Size size;
        float scaleX, scaleY, rotation;
        Point local;
        Point world;
    };
    // The anchor is a fraction of the size and is the point that lands on the position. In the
    // third case it is (25, 25), so local (50, 50) lies 25 away on each axis, doubles to 50 and
    // ends at (150, 250).
    const Case cases[] = {
        {{100, 200}, {0, 0}, {50, 50}, 1, 1, 0, {10, 10}, {110, 210}},
        {{100, 200}, {0.5f, 0.5f}, {50, 50}, 1, 1, 0, {25, 25}, {100, 200}},
        {{100, 200}, {0.5f, 0.5f}, {50, 50}, 2, 2, 0, {50, 50}, {150, 250}},
        {{0, 0}, {0, 0}, {10, 10}, 2, 0.5f, 0, {10, 10}, {20, 5}},
        // 90 degrees clockwise: +x goes to -y.
        {{0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {10, 0}, {0, -10}},
    };
    // The parent's own offset of (5, 7) is added to each expected point, so a conversion that
    // ignored ancestors would fail.
    Node* root = Node::create();
    root->setPosition(5, 7);
    for (const Case& c : cases)
    {
        Node* n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        root->addChild(n);
        Point world = n->convertToWorldSpace(c.local);
        EXPECT_TRUE(world.nearly(c.world + Point(5, 7))) << world.x << "," << world.y;
        // The inverse must lead back to the local point, including under unequal scales and
        // rotation.
        EXPECT_TRUE(n->convertToNodeSpace(world).nearly(c.local));
    }
    Node* box = Node::create();
    box->setContentSize(Size(40, 20));
    box->setAnchorPoint(Point(0.5f, 0.5f));
    box->setPosition(100, 100);
    box->setScale(0.5f);
    // Half scale turns 40x20 into 20x10. Centred on (100, 100), its lower-left corner is (100 -
    // 10, 100 - 5) = (90, 95).
    EXPECT_EQ(box->boundingBox(), Rect(90, 95, 20, 10));
}

TEST_F(EngineTest, VisibilityOfTheTreeWalksAncestors)
{
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    EXPECT_TRUE(b->isVisibleInTree());
    a->setVisible(false);
    // Hiding the parent leaves the child's own flag alone; only the tree-wide query takes the
    // ancestor into account.
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(b->isVisibleInTree());
}

TEST_F(EngineTest, ReplaceSceneIsDeferredAndRunsInOrder)
{
    Journal j;
    Tracked* first = Tracked::make("A", &j);
    director()->runWithScene(first);
    // The first scene is queued as well, so nothing is running until a frame is stepped.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    director()->step(0.016f);
    ASSERT_EQ(director()->getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());

    Tracked* second = Tracked::make("B", &j);
    // Drops the lines written while A entered, leaving only those of the replacement.
    j.lines.clear();
    director()->replaceScene(second);
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_TRUE(j.lines.empty());
    director()->step(0.016f);
    // The old scene is exited, cleaned up and destroyed before the new one enters. A still sees
    // itself as running during its exit, and B already does during its enter.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"A:exit running=self", "A:cleanup", "A:released",
                                                 "B:enter running=self"}));
    EXPECT_EQ(director()->getRunningScene(), second);
    director()->reset(); // before the journal goes
}

TEST_F(EngineTest, PushAndPopKeepTheSceneBelow)
{
    Journal j;
    Tracked* base = Tracked::make("A", &j);
    director()->runWithScene(base);
    director()->step(0.016f);
    Tracked* top = Tracked::make("B", &j); // after the drain that would free it
    director()->pushScene(top);
    director()->step(0.016f);
    EXPECT_EQ(director()->getRunningScene(), top);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    // The covered scene stays on the stack but has been exited.
    EXPECT_FALSE(base->isRunning());

    j.lines.clear();
    director()->popScene();
    director()->step(0.016f);
    EXPECT_EQ(director()->getRunningScene(), base);
    // Only the popped scene is cleaned up and destroyed. A shows no cleanup line and simply enters
    // again, as the same object.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"B:exit running=self", "B:cleanup", "B:released",
                                                 "A:enter running=self"}));
    // Popping the last scene is allowed and leaves the director with no running scene.
    director()->popScene();
    director()->step(0.016f);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    director()->reset();
}

TEST_F(EngineTest, TimersAndActionsWaitOffStageAndFollowRemoval)
{
    struct Case
    {
        const char* name;
        bool cleanup; // removal with clean-up
        int ticksAfterReAdd;
        // Paused actions still count, so removal without clean-up leaves 1 here although nothing
        // moves.
        size_t actionsAfterRemoval;
    };
    const Case cases[] = {
        {"without_cleanup_keeps_them_paused", false, 1, 1},
        {"with_cleanup_stops_them", true, 0, 0},
    };
    for (const Case& c : cases)
    {
        director()->reset();
        Scene* scene = Scene::create();
        director()->runWithScene(scene);
        director()->step(0.016f);

        auto* node = new Ticker(); // our reference: frames drain the pool
        node->schedule(&Ticker::Tick, 1.0f);         // scheduled before the first enter
        node->runAction(MoveBy::create(10.0f, Point(100, 0)));
        // Two seconds would be enough for two ticks and 20 points of movement, but a node off
        // stage gets neither.
        director()->advance(2.0);
        EXPECT_EQ(node->ticks, 0) << c.name;
        EXPECT_EQ(node->getPositionX(), 0) << c.name;

        scene->addChild(node);
        // One second on stage gives exactly one tick, so the two seconds spent off stage were not
        // credited to the timer.
        director()->advance(1.0);
        EXPECT_EQ(node->ticks, 1) << c.name;
        EXPECT_GT(node->getPositionX(), 0) << c.name;

        node->removeFromParentAndCleanup(c.cleanup);
        EXPECT_EQ(node->numberOfRunningActions(), c.actionsAfterRemoval) << c.name;
        float x = node->getPositionX();
        // Whether the timer and action are paused or gone, three seconds off stage must change
        // neither the ticks nor the position.
        director()->advance(3.0);
        EXPECT_EQ(node->ticks, 1) << c.name;
        EXPECT_EQ(node->getPositionX(), x) << c.name;

        // Adding the node back separates the two modes: paused timers resume and reach 2 ticks,
        // cleaned-up ones stay at 1.
        scene->addChild(node);
        director()->advance(1.0);
        EXPECT_EQ(node->ticks, 1 + c.ticksAfterReAdd) << c.name;
        // Gives up the test's own reference; the scene still holds the node as its child.
        node->release();
    }
}

TEST_F(EngineTest, UnscheduleAndUpdateThroughTheNode)
{
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    director()->step(0.016f);
    auto* node = new Ticker();
    node->autorelease();
    scene->addChild(node);
    node->schedule(&Ticker::Tick, 0.5f);
    EXPECT_TRUE(node->isScheduled(&Ticker::Tick));
    director()->advance(1.0);
    node->unschedule(&Ticker::Tick);
    director()->advance(1.0);
    // Two half-second ticks fit in the first second. The second one adds none, because the timer
    // was removed.
    EXPECT_EQ(node->ticks, 2);
    int once = 0;
    node->scheduleOnce([&](float) { ++once; }, "once", 0.0f);
    director()->step(0.016f);
    // The first step fires the one-shot; this one shows that it does not repeat.
    director()->step(0.016f);
    EXPECT_EQ(once, 1);
}

TEST_F(EngineTest, ShowAllFitsTheDesignInsideTheWindow)
{
    struct Case
    {
        Size frame;
        Size design;
        float scale;
        Rect viewport;
    };
    // The smaller of the two axis ratios wins. For 720x1280, 720 / 640 = 1.125 beats 1280 / 960 =
    // 1.33, so the height is 960 * 1.125 = 1080 and the remaining 200 splits into margins of 100.
    const Case cases[] = {
        {{640, 960}, {640, 960}, 1.0f, {0, 0, 640, 960}},
        {{720, 1280}, {640, 960}, 1.125f, {0, 100, 720, 1080}},
        {{1536, 2048}, {640, 960}, 2048.0f / 960.0f, {(1536 - 640 * 2048.0f / 960.0f) / 2, 0, 640 * 2048.0f / 960.0f, 2048}},
    };
    for (const Case& c : cases)
    {
        GLView* view = director()->getGLView();
        view->setFrameSize(c.frame.width, c.frame.height);
        view->setDesignResolutionSize(c.design.width, c.design.height, GLView::Policy::ShowAll);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
        EXPECT_NEAR(view->getViewPortRect().origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(view->getViewPortRect().origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(view->getViewPortRect().size.width, c.viewport.size.width, 1e-3);
        // The logical size stays the design size, whatever the window measures.
        EXPECT_EQ(director()->getWinSize(), c.design);
        // The window's top-left pixel of the design area is design (0, h).
        Point topLeft(c.viewport.origin.x, c.frame.height - c.viewport.getMaxY());
        // Window y runs down and design y runs up. In the second case the top-left is window (0,
        // 1280 - 1180) = (0, 100), which maps to design (0, 960).
        EXPECT_TRUE(director()->convertToGL(topLeft).nearly(Point(0, c.design.height), 1e-2f));
    }
}

TEST_F(EngineTest, CyclesAreRefusedAndFinderSearchesDepthFirst)
{
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b, 0, 2);
    b->addChild(c, 0, 3);
    c->addChild(a); // a is c's ancestor
    EXPECT_EQ(c->getChildrenCount(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
    c->setName("Deep");
    Node* sibling = Node::create();
    a->addChild(sibling, 1, 3); // same tag, later in depth-first order
    // Both c and the sibling carry tag 3. The sibling is nearer the root, but b's subtree is
    // searched first, so c is found.
    EXPECT_EQ(NodeFinder::byTag(a, 3), c);
    EXPECT_EQ(NodeFinder::byName(a, "Deep"), c);
    EXPECT_EQ(NodeFinder::byTag(a, 42), nullptr);
    // The starting node counts too: a, b, c and the sibling.
    EXPECT_EQ(NodeFinder::allOf<Node>(a).size(), 4u);
}

TEST_F(EngineTest, TimersScheduledOnEnterStartOnTheNextFrame)
{
    struct Entering : Scene
    {
        std::vector<uint64_t> fired;
        void onEnter() override
        {
            Scene::onEnter();
            // Even with delay 0, a timer added while the scene enters must wait, so the recorded
            // frame is 2 and not 1.
            scheduleOnce([this](float) { fired.push_back(Director::getInstance()->getFrameCount()); }, "load", 0.0f);
        }
    };
    auto* s = new Entering();
    s->init();
    s->autorelease();
    director()->runWithScene(s);
    director()->step(0.016f); // enters in this frame
    EXPECT_TRUE(s->fired.empty());
    director()->step(0.016f);
    EXPECT_EQ(s->fired, (std::vector<uint64_t>{2}));
}
