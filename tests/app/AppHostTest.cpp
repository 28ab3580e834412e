// The host's listener set and lifecycle glue, without a core: the frame loop follows the app
// into the background and back, and listeners hear about it exactly as the set stands.
#include "app/CAppHost.h"
#include "engine/base/Director.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One log for all listeners, so a test can compare the order of calls across them and not just
// their number.
std::vector<std::string> g_heard;

// Logs each event under its name before running onEvent, so the entry is there even if the hook
// throws or changes the host's listener set. The two counters show how often the host reported an
// addition or a removal.
class Listener : public IAppEventListener
{
public:
    explicit Listener(std::string name) : name(std::move(name)) {}
    void OnAppWillEnterForeground() override
    {
        g_heard.push_back(name + " fg");
        if (onEvent)
            onEvent();
    }
    void OnAppDidEnterBackground() override
    {
        g_heard.push_back(name + " bg");
        if (onEvent)
            onEvent();
    }
    void AddCounter() override { ++added; }
    void ReduceCounter() override { ++reduced; }

    std::string name;
    std::function<void()> onEvent;
    int added = 0;
    int reduced = 0;
};

// Fires only the listener events; the launch needs the core and is tested with it.
class Host : public CAppHost
{
};

class AppHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The director is a singleton that outlives each test; without the reset, a stopped loop
        // or old frame count would carry over.
        engine::Director::getInstance()->reset();
        g_heard.clear();
    }
    Host host;
};

TEST_F(AppHostTest, AddingTwiceAndRemovingOnceLeavesTheListenerOutAndCountsEachChangeOnce)
{
    Listener a("a");
    host.AddAppEventListener(&a);
    // Repeating an add, and a remove further down, must change nothing: both counters stay at 1.
    host.AddAppEventListener(&a);
    EXPECT_EQ(a.added, 1);
    host.RemoveAppEventListener(&a);
    host.RemoveAppEventListener(&a);
    EXPECT_EQ(a.reduced, 1);
    host.FireBackgroundEvent();
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(AppHostTest, EveryListenerHearsEachEventOnceInAscendingAddressOrder)
{
    // Array elements have ascending addresses. Adding them in the order 2, 0, 1 tells address
    // order apart from the order of adding.
    Listener pool[3] = {Listener("first"), Listener("second"), Listener("third")};
    host.AddAppEventListener(&pool[2]);
    host.AddAppEventListener(&pool[0]);
    host.AddAppEventListener(&pool[1]);
    host.FireBackgroundEvent();
    host.FireForegroundEvent();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"first bg", "second bg", "third bg", "first fg", "second fg",
                                                 "third fg"}));
}

TEST_F(AppHostTest, ListenersChangingTheSetFromTheirCallbacks)
{
    struct Case
    {
        const char* name;
        // What the first listener does on hearing the event, given the three listeners.
        std::function<void(Host&, Listener*, Listener*)> act;
        // What the first event logs, during which the set changes, and then what a second event
        // logs on the changed set.
        std::vector<std::string> heard;
        std::vector<std::string> heardNext;
    } cases[] = {
        {"the first removes the second, which is never called afterwards",
         [](Host& h, Listener* l, Listener*) { h.RemoveAppEventListener(&l[1]); },
         {"a bg", "c bg"},
         {"a bg", "c bg"}},
        {"the first removes itself: this event is its last",
         [](Host& h, Listener* l, Listener*) { h.RemoveAppEventListener(&l[0]); },
         {"a bg", "b bg", "c bg"},
         {"b bg", "c bg"}},
        {"the first adds a newcomer, which hears the next event",
         [](Host& h, Listener*, Listener* extra) { h.AddAppEventListener(extra); },
         {"a bg", "b bg", "c bg"},
         {"a bg", "b bg", "c bg", "x bg"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Host h;
        // The newcomer x has the highest address, so a walk over the live set would reach it
        // within the same event; the expected list without x rules that out.
        Listener l[4] = {Listener("a"), Listener("b"), Listener("c"), Listener("x")};
        Listener* extra = &l[3];
        // Limits the change to the first event, so the second one only shows its effect.
        bool once = false;
        l[0].onEvent = [&] {
            if (!once)
                c.act(h, l, extra);
            once = true;
        };
        for (int i = 0; i < 3; ++i)
            h.AddAppEventListener(&l[i]);
        g_heard.clear();
        h.FireBackgroundEvent();
        EXPECT_EQ(g_heard, c.heard);
        g_heard.clear();
        h.FireBackgroundEvent();
        EXPECT_EQ(g_heard, c.heardNext);
    }
}

TEST_F(AppHostTest, AListenerDestroyedByAnotherDuringTheEventIsNotCalled)
{
    // The table tears its seat layers down when it hears the app come back. The one of the two
    // that comes first in address order plays the table.
    Listener* one = new Listener("");
    Listener* two = new Listener("");
    Listener* table = one < two ? one : two;
    Listener* seat = one < two ? two : one;
    table->name = "table";
    seat->name = "seat";
    // The seat has the higher address, so its turn is still to come when the table deletes it. It
    // is removed from the host first, because the host holds plain pointers.
    table->onEvent = [&] {
        host.RemoveAppEventListener(seat);
        delete seat;
        seat = nullptr;
    };
    host.AddAppEventListener(table);
    host.AddAppEventListener(seat);
    host.FireForegroundEvent();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"table fg"}));
    // The host belongs to the fixture and outlives this body, so the table has to leave the set
    // before it is deleted.
    host.RemoveAppEventListener(table);
    delete table;
}

TEST_F(AppHostTest, AThrowingListenerDoesNotStopTheOthers)
{
    Listener a("a"), b("b");
    // The listener called first must be the one that throws; otherwise nobody would be left to
    // show that the event goes on.
    Listener* first = &a < &b ? &a : &b;
    first->onEvent = [] { throw std::runtime_error("listener failed"); };
    host.AddAppEventListener(&a);
    host.AddAppEventListener(&b);
    EXPECT_NO_THROW(host.FireBackgroundEvent());
    // The throwing listener counts too, since it logs before its hook runs.
    EXPECT_EQ(g_heard.size(), 2u);
}

TEST_F(AppHostTest, TheFrameLoopStopsInTheBackgroundAndListenersHearOnce)
{
    Listener a("a");
    host.AddAppEventListener(&a);
    engine::Director* director = engine::Director::getInstance();

    // This host has never been run, so the event must not reach its listener.
    host.didEnterBackground();
    EXPECT_TRUE(g_heard.empty()) << "events before the launch are dropped";

    // The launch needs the core; mark it done without one.
    struct NoLaunch : Host
    {
        bool applicationDidFinishLaunching() override { return true; }
    } app;
    app.AddAppEventListener(&a);
    EXPECT_TRUE(app.run());
    app.didEnterBackground();
    // Repeated on purpose, like the foreground call below: only the actual change may be reported,
    // which leaves one entry each in the log.
    app.didEnterBackground();
    EXPECT_FALSE(director->isLoopRunning());
    const uint64_t frames = director->getFrameCount();
    // A full second would be enough for many frames if the loop were still running.
    director->advance(1.0);
    EXPECT_EQ(director->getFrameCount(), frames) << "no frames in the background";
    app.willEnterForeground();
    app.willEnterForeground();
    EXPECT_TRUE(director->isLoopRunning());
    // One frame's worth of time gives exactly one frame, so the second spent in the background is
    // not made up for.
    director->advance(1.0 / 60);
    EXPECT_EQ(director->getFrameCount(), frames + 1);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a bg", "a fg"}));
    // The fixture's host exists as well; the instance is the one made later and run.
    EXPECT_EQ(CAppHost::GetInstance(), &app);
}

// The layout needs at least 640 x 960. A window narrower than 2:3 keeps the width and grows in
// height: 720 x 1280 gives 640 x (640 * 1280 / 720) = 1137.78. A wider one keeps the height: 1536
// x 2048 gives 960 * 1536 / 2048 = 720 wide. Only the ratio matters, so 320 x 480 and 640 x 960
// give the same result.
TEST(AppHostDesignSize, FollowsTheWindowsAspectRatioAndHoldsTheWholeLayout)
{
    struct Case
    {
        float w, h;
        float dw, dh;
    } cases[] = {
        {720, 1280, 640, 1137.78f},
        {1536, 2048, 720, 960},
        {640, 960, 640, 960},
        {320, 480, 640, 960},
        {1080, 1920, 640, 1137.78f},
        {1280, 720, 1706.67f, 960},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const engine::Size s = CAppHost::DesignSizeFor(engine::Size(c.w, c.h));
        // The expected values are rounded to two decimals, hence the tolerance; the lower bounds
        // below get the same slack for float rounding.
        EXPECT_NEAR(s.width, c.dw, 0.01);
        EXPECT_NEAR(s.height, c.dh, 0.01);
        EXPECT_GE(s.width + 0.01, 640);
        EXPECT_GE(s.height + 0.01, 960);
    }
}

} // namespace
