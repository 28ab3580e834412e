/*
 * Sends synthetic touches through the dispatcher and checks who hears them, in which order, and
 * what happens when handlers or menu items come and go while a finger is down. Probe layers append
 * a name and an event to a log owned by the fixture; a test adds probes or menus to the running
 * scene, drives the dispatcher, then compares the log or the press counters. Leaving the scene
 * unregisters a handler again.
 */
#include "EngineFixture.h"

#include "engine/nodes/Layer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/media/Texture2D.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/base/GLView.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A full-window layer that logs every callback and claims when told to.
class Probe : public Layer
{
public:
    // registerWithTouchDispatcher reads the priority and the swallow flag, so all fields are set
    // before touch is enabled. The result is autoreleased: the caller gives it a parent or retains
    // it to keep it past the next drain.
    static Probe* make(const std::string& name, int priority, bool claims, bool swallows,
                       std::vector<std::string>* log)
    {
        auto* p = new Probe();
        p->init();
        p->m_label = name;
        p->m_claims = claims;
        p->m_swallows = swallows;
        p->m_log = log;
        p->setTouchPriority(priority);
        p->setTouchEnabled(true);
        p->autorelease();
        return p;
    }
    void registerWithTouchDispatcher() override
    {
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, m_swallows);
    }
    bool onTouchBegan(Touch*) override
    {
        m_log->push_back(m_label + ":began");
        // Runs before the claim is returned, so a test can change the scene while the dispatcher
        // is still delivering this touch.
        if (onBegan)
            onBegan();
        return m_claims;
    }
    void onTouchMoved(Touch*) override { m_log->push_back(m_label + ":moved"); }
    void onTouchEnded(Touch*) override { m_log->push_back(m_label + ":ended"); }
    void onTouchCancelled(Touch*) override { m_log->push_back(m_label + ":cancelled"); }
    std::function<void()> onBegan;
    const std::string& label() const { return m_label; }

private:
    std::string m_label;
    bool m_claims = false;
    bool m_swallows = true;
    std::vector<std::string>* m_log = nullptr;
};

} // namespace

class TouchTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        director()->step(0.016f);
    }
    void TearDown() override
    {
        director()->reset(); // before the log goes
        EngineTest::TearDown();
    }
    TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// Lower numbers are asked first, ties in registration order, and a touch stops at a handler that
// both claims and swallows. With the overlay at -500 declining, the popup at -130 claims and
// swallows, so the menu logs nothing.
TEST_F(TouchTest, PrioritiesSwallowingAndEqualPriorities)
{
    struct Handler
    {
        const char* name;
        int priority;
        bool claims;
        // Counts only together with a claim: "first" and "second" in the tie case swallow but
        // decline, and "third" is still asked.
        bool swallows;
    };
    struct Case
    {
        const char* name;
        std::vector<Handler> handlers; // registered in this order
        std::vector<std::string> expected;
        std::vector<std::string> claimants; // lastClaimants, in order
    };
    const Case cases[] = {
        {"overlay_over_popup_over_menu",
         {{"menu", Menu::kDefaultPriority, true, true}, {"popup", -130, true, true}, {"overlay", -500, true, true}},
         {"overlay:began", "overlay:ended"},
         {"overlay"}},
        {"declining_overlay_passes_to_popup",
         {{"menu", Menu::kDefaultPriority, true, true}, {"popup", -130, true, true}, {"overlay", -500, false, true}},
         {"overlay:began", "popup:began", "popup:ended"},
         {"popup"}},
        {"non_swallowing_claim_lets_others_see_it",
         {{"watcher", -129, true, false}, {"menu", Menu::kDefaultPriority, true, true}},
         {"watcher:began", "menu:began", "watcher:ended", "menu:ended"},
         {"watcher", "menu"}},
        {"equal_priorities_in_registration_order",
         {{"first", 0, false, true}, {"second", 0, false, true}, {"third", 0, true, true}, {"fourth", 0, true, true}},
         {"first:began", "second:began", "third:began", "third:ended"},
         {"third"}},
        {"nobody_claims",
         {{"a", 5, false, true}, {"b", -5, false, true}},
         {"b:began", "a:began"},
         {}},
    };
    for (const Case& c : cases)
    {
        director()->reset();
        log.clear();
        scene = Scene::create();
        director()->runWithScene(scene);
        director()->step(0.016f);
        for (const Handler& h : c.handlers)
            scene->addChild(Probe::make(h.name, h.priority, h.claims, h.swallows, &log));
        touches()->tap(Point(100, 100));
        EXPECT_EQ(log, c.expected) << c.name;
        std::vector<std::string> claimants;
        for (const TouchDelegate* d : touches()->lastClaimants())
            claimants.push_back(dynamic_cast<const Probe*>(d) ? dynamic_cast<const Probe*>(d)->label() : "?");
        EXPECT_EQ(claimants, c.claimants) << c.name;
    }
}

// One touch is closed by a lift and one by a cancel; after either, the claimer must hear nothing
// more.
TEST_F(TouchTest, ClaimerGetsMovedEndedAndCancelled)
{
    Probe* p = Probe::make("p", 0, true, true, &log);
    scene->addChild(p);
    touches()->touchBegan(Point(1, 1));
    touches()->touchMoved(Point(2, 2));
    touches()->touchEnded(Point(3, 3));
    touches()->touchBegan(Point(1, 1));
    touches()->touchCancelled();
    touches()->touchMoved(Point(2, 2)); // no touch down: nothing
    EXPECT_EQ(log, (std::vector<std::string>{"p:began", "p:moved", "p:ended", "p:began", "p:cancelled"}));
}

// The scene changes from inside a callback. A handler removed before its turn must not be asked,
// and one added during the touch waits for the next touch. On the second tap late goes first, at
// -20 before -10, and swallows it.
TEST_F(TouchTest, HandlersAddedOrRemovedDuringDispatch)
{
    Probe* first = Probe::make("first", -10, false, true, &log);
    Probe* second = Probe::make("second", 0, true, true, &log);
    Probe* late = Probe::make("late", -20, true, true, &log);
    // late has no parent until the callback runs, so the test holds its own reference.
    late->retain();
    scene->addChild(first);
    scene->addChild(second);
    first->onBegan = [&] {
        second->removeFromParentAndCleanup(true); // unregisters on exit
        scene->addChild(late);
    };
    touches()->tap(Point(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"first:began"}));
    log.clear();
    first->onBegan = nullptr;
    touches()->tap(Point(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"late:began", "late:ended"}));
    late->release();
}

// The telling step is the return to 0: if changing the priority registered a anew, it would now
// stand behind b. Moving b to -5 shows that a real difference does reorder them.
TEST_F(TouchTest, PriorityQueriesAndChangesKeepOrderAmongEquals)
{
    Probe* a = Probe::make("a", 0, false, true, &log);
    Probe* b = Probe::make("b", 0, false, true, &log);
    scene->addChild(a);
    scene->addChild(b);
    int priority = 0;
    EXPECT_TRUE(touches()->getPriority(a, priority));
    EXPECT_EQ(priority, 0);
    a->setTouchPriority(-1);
    EXPECT_EQ(touches()->delegatesInOrder(), (std::vector<TouchDelegate*>{a, b}));
    a->setTouchPriority(0); // back among equals: registration order still holds
    EXPECT_EQ(touches()->delegatesInOrder(), (std::vector<TouchDelegate*>{a, b}));
    b->setTouchPriority(-5);
    EXPECT_EQ(touches()->delegatesInOrder(), (std::vector<TouchDelegate*>{b, a}));
    a->removeFromParentAndCleanup(true);
    EXPECT_FALSE(touches()->isRegistered(a));
    EXPECT_FALSE(touches()->getPriority(a, priority));
}

// The press is decided where the finger lifts, not where it lands: starting on a and lifting on b
// raises pressedB from 1 to 2 and leaves pressedA at 1.
TEST_F(TouchTest, MenuPressesTheItemUnderTheFinger)
{
    Texture2D* tex = Texture2D::create(100, 40);
    int pressedA = 0, pressedB = 0;
    auto* a = MenuItemSprite::create(Sprite::createWithTexture(tex), Sprite::createWithTexture(tex), nullptr,
                                     [&](Object*) { ++pressedA; });
    auto* b = MenuItemSprite::create(Sprite::createWithTexture(tex), nullptr, nullptr, [&](Object*) { ++pressedB; });
    a->setPosition(0, 100);
    b->setPosition(0, -100);
    Menu* menu = Menu::create(a, b, nullptr);
    scene->addChild(menu);
    EXPECT_EQ(menu->getPosition(), Point(320, 480));

    touches()->tapNode(a);
    EXPECT_EQ(pressedA, 1);
    touches()->tapNode(b);
    EXPECT_EQ(pressedB, 1);
    touches()->tap(Point(10, 10)); // outside every item: not claimed
    EXPECT_EQ(pressedA + pressedB, 2);

    // Finger moves off onto the other item: that one is pressed.
    touches()->touchBegan(a->getWorldCenter());
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(a->getShownImage(), a->getSelectedImage());
    touches()->touchMoved(b->getWorldCenter());
    EXPECT_FALSE(a->isSelected());
    touches()->touchEnded(b->getWorldCenter());
    EXPECT_EQ(pressedB, 2);

    a->setEnabled(false);
    touches()->tapNode(a);
    EXPECT_EQ(pressedA, 1);
    a->setEnabled(true);
    menu->setVisible(false);
    touches()->tapNode(a);
    EXPECT_EQ(pressedA, 1);
}

// An item taken out of the menu while the finger is on it (a list refilled by a reply) is neither
// pressed nor read after it is freed when the finger moves or lifts.
TEST_F(TouchTest, AnItemRemovedUnderTheFingerIsNotPressed)
{
    Texture2D* tex = Texture2D::create(100, 40);
    // One pass lifts where the item was, the other moves onto b and cancels. b stays at 0 in both,
    // since a cancelled touch presses nothing even over an item.
    for (bool lifts : {true, false})
    {
        SCOPED_TRACE(lifts ? "lifted" : "moved then cancelled");
        int pressedA = 0, pressedB = 0;
        auto* a = MenuItemSprite::create(Sprite::createWithTexture(tex), Sprite::createWithTexture(tex), nullptr,
                                         [&](Object*) { ++pressedA; });
        auto* b = MenuItemSprite::create(Sprite::createWithTexture(tex), nullptr, nullptr,
                                         [&](Object*) { ++pressedB; });
        a->setPosition(0, 100);
        b->setPosition(0, -100);
        Menu* menu = Menu::create(a, b, nullptr);
        scene->addChild(menu);
        // Drains the references left from creation, so that the removal below really frees a.
        director()->step(0.016f);
        // Taken now, because a freed item cannot be asked for its place.
        const Point onA = a->getWorldCenter();
        touches()->touchBegan(onA);
        menu->removeChild(a, true);
        director()->step(0.016f); // nothing else holds it
        if (lifts)
            touches()->touchEnded(onA);
        else
        {
            touches()->touchMoved(b->getWorldCenter());
            touches()->touchCancelled();
        }
        EXPECT_EQ(pressedA, 0);
        EXPECT_EQ(pressedB, 0);
        EXPECT_EQ(menu->getSelectedItem(), nullptr);
        touches()->tapNode(b);
        EXPECT_EQ(pressedB, 1) << "the menu takes the next touch";
        // The callbacks refer to this pass's counters, and the next pass puts a new menu in the
        // same place.
        scene->removeChild(menu, true);
    }
}

// The scale is the smaller of 720/640 = 1.125 and 1280/960 = 1.333. The 960 high scene then takes
// 1080 pixels, leaving (1280 - 1080) / 2 = 100 above and below.
TEST_F(TouchTest, ViewCoordinatesAreTopLeftWindowPixels)
{
    director()->getGLView()->setFrameSize(720, 1280); // show-all: 1.125 scale, 100 px bars top and bottom
    Probe* p = Probe::make("p", 0, true, true, &log);
    Point seen;
    p->onBegan = [&] {};
    scene->addChild(p);
    struct Catch : Layer
    {
        Point* seen;
        bool onTouchBegan(Touch* t) override
        {
            *seen = t->getLocation();
            return true;
        }
    };
    auto* c = new Catch();
    c->init();
    c->seen = &seen;
    c->setTouchPriority(-1);
    c->setTouchEnabled(true);
    c->autorelease();
    scene->addChild(c);
    touches()->tapInView(Point(0, 100));
    EXPECT_TRUE(seen.nearly(Point(0, 960), 1e-2f));
    // Window centre to scene centre: 360 / 1.125 = 320, and 960 - (640 - 100) / 1.125 = 480.
    touches()->tapInView(Point(360, 640));
    EXPECT_TRUE(seen.nearly(Point(320, 480), 1e-2f));
}

// Between the two calls one sprite stands for both states. Setting one state must not throw out a
// sprite the other still uses, and each must end as a child exactly once.
TEST_F(TouchTest, SwappingItemImagesBetweenStatesKeepsBoth)
{
    Texture2D* tex = Texture2D::create(10, 10);
    Sprite* off = Sprite::createWithTexture(tex);
    Sprite* on = Sprite::createWithTexture(tex);
    auto* item = MenuItemSprite::create(off, on);
    item->setNormalImage(on);
    item->setSelectedImage(off);
    EXPECT_EQ(item->getNormalImage(), on);
    EXPECT_EQ(item->getSelectedImage(), off);
    EXPECT_EQ(on->getParent(), item);
    EXPECT_EQ(off->getParent(), item);
    EXPECT_EQ(item->getChildrenCount(), 2u);
    EXPECT_EQ(item->getShownImage(), on);
    // The item has no parent, so the drain in the next frame would otherwise free it.
    item->retain();
    director()->step(0.016f); // both survive the drain: the item holds them
    EXPECT_EQ(item->getNormalImage()->getParent(), item);
    item->release();
}

// Handlers are removed from the front of the order, and each removal lets the taps reach one step
// further back.
TEST_F(TouchTest, OverlayOverPopupOverMenuWithRealMenus)
{
    Texture2D* tex = Texture2D::create(100, 40);
    int lobby = 0, popupOk = 0;
    auto* lobbyItem = MenuItemSprite::create(Sprite::createWithTexture(tex), nullptr, nullptr, [&](Object*) { ++lobby; });
    scene->addChild(Menu::create(lobbyItem, nullptr));

    // A modal popup: swallows everything at -130; its own menu goes one below it.
    Probe* popup = Probe::make("popup", -130, true, true, &log);
    auto* okItem = MenuItemSprite::create(Sprite::createWithTexture(tex), nullptr, nullptr, [&](Object*) { ++popupOk; });
    // Keeps the buttons apart; at the same spot, a tap on the lobby item would press this one.
    okItem->setPosition(0, -200);
    Menu* popupMenu = Menu::create(okItem, nullptr);
    // Asked just before the popup, which would otherwise swallow the touch and leave the button
    // dead.
    popupMenu->setHandlerPriority(-131);
    popup->addChild(popupMenu);
    scene->addChild(popup);

    Probe* overlay = Probe::make("overlay", -500, true, true, &log);
    scene->addChild(overlay);

    touches()->tapNode(okItem);
    touches()->tapNode(lobbyItem);
    EXPECT_EQ(lobby + popupOk, 0); // the loading overlay takes everything
    overlay->removeFromParentAndCleanup(true);
    touches()->tapNode(okItem);
    EXPECT_EQ(popupOk, 1);
    touches()->tapNode(lobbyItem); // the modal popup swallows what its menu does not take
    EXPECT_EQ(lobby, 0);
    popup->removeFromParentAndCleanup(true);
    touches()->tapNode(lobbyItem);
    EXPECT_EQ(lobby, 1);
    int priority = 0;
    EXPECT_FALSE(touches()->getPriority(popupMenu, priority)); // left the stage with its popup
}
