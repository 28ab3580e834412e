// Leaving a table: the leave reply, refused or not, decides where the user ends up.
#include "TableFixture.h"

namespace tabletest {
namespace {

enum Where
{
    kCrossSell,    // the view shuts down behind the cross-sell overlay, the table cleared
    kRejoinOffer,  // the table cleared, the view offers to rejoin
    kViewShutDown, // the invitation: the view shuts down, the table is left to the scene
};

struct LeaveCase
{
    const char* name;
    bool byInvitation;
    bool idle60s; // the no-bet leave timer ran out
    int errCode;  // 0: the leave goes through
    int refusals;
    int refused; // leaves refused, as the emulator counts them
    Where where;
    int maskOffs = 1; // each leave reply that comes back gives the panels back
};

class LeaveTest : public TableControllerTest, public ::testing::WithParamInterface<LeaveCase>
{
};

TEST_P(LeaveTest, EndsWhereTheReplySays)
{
    const LeaveCase& c = GetParam();
    OpenTable({{"stand"}});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    const size_t traceFrom = Emulator().Trace().size();
    if (c.errCode)
        Emulator().RefuseNext("leave_game", c.errCode, c.refusals);
    if (c.byInvitation)
    {
        controller->LeaveGameByInvitation();
    }
    else
    {
        controller->SetCallLeaveRoomByIdle60sec(c.idle60s);
        controller->LeaveGame(true, false);
    }
    RunFor(10);
    const std::vector<std::string> trace = Emulator().Trace();
    int refused = 0;
    for (size_t i = traceFrom; i < trace.size(); ++i)
        refused += trace[i].compare(0, 18, "refuse leave_game ") == 0 ? 1 : 0;
    EXPECT_EQ(c.refused, refused) << Join(trace);
    EXPECT_EQ(c.where == kRejoinOffer ? 1 : 0, Count(view->log, "RejoinOffer")) << Join(view->log);
    EXPECT_EQ(c.where == kRejoinOffer ? 0 : 1, Count(view->log, "ViewShutdown")) << Join(view->log);
    EXPECT_EQ(0, Count(view->log, "LeaveRoom")) << "the user's own leave never goes straight to the lobby";
    EXPECT_EQ(c.where == kViewShutDown, GameId() != 0) << "cleared by the controller unless by invitation";
    EXPECT_EQ(c.maskOffs, Count(view->log, "Mask off")) << "the panels are given back with each reply";
}

const int kOther = 10005;

INSTANTIATE_TEST_SUITE_P(
    Leaves, LeaveTest,
    ::testing::Values(LeaveCase{"now", false, false, 0, 0, 0, kCrossSell},
                      // A refused own leave still takes the user out; it is not sent again.
                      LeaveCase{"now_refused", false, false, kOther, 100, 1, kCrossSell},
                      LeaveCase{"idle", false, true, 0, 0, 0, kRejoinOffer},
                      LeaveCase{"idle_already_gone_10002", false, true, 10002, 1, 1, kRejoinOffer},
                      LeaveCase{"idle_already_gone_20001", false, true, 20001, 1, 1, kRejoinOffer},
                      // A refused leave is sent again while the envelope's five retries last,
                      // then the table is given up.
                      LeaveCase{"idle_refused", false, true, kOther, 100, 6, kRejoinOffer, 6},
                      LeaveCase{"invitation", true, false, 0, 0, 0, kViewShutDown},
                      LeaveCase{"invitation_refused", true, false, kOther, 100, 1, kViewShutDown}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(TableControllerTest, LeavingAfterTheHandMasksThePanelsUntilTheHandEnds)
{
    ASSERT_TRUE(SitDownToAPlainHand()) << Join(view->log);
    controller->SetBet(500, false);
    ASSERT_TRUE(RunUntil([&] { return !view->panels.empty(); }, 30)) << Join(view->log);
    controller->LeaveGame(false, false);
    RunFor(2);
    EXPECT_EQ(std::vector<std::string>{"Mask on"}, view->Only({"Mask", "ViewShutdown", "RejoinOffer", "LeaveRoom"}))
        << "the reply of a leave after the hand changes nothing yet";
    controller->Stand(view->panels.front().hand, false);
    // The user's claim of the hand takes him out; the panels stay masked to the end.
    ASSERT_TRUE(RunUntil([&] { return Count(view->log, "LeaveRoom") > 0; }, 60)) << Join(view->log);
    EXPECT_EQ((std::vector<std::string>{"Mask on", "LeaveRoom"}),
              view->Only({"Mask", "ViewShutdown", "RejoinOffer", "LeaveRoom"}))
        << Join(view->log);
}

TEST_F(TableControllerTest, TwoMinutesInTheBackgroundMidHandResumeInOrder)
{
    ASSERT_TRUE(SitDownToAPlainHand()) << Join(view->log);
    controller->SetBet(500, false);
    ASSERT_TRUE(RunUntil([&] { return Count(view->log, "StartNewGame") > 0; }, 30)) << Join(view->log);
    controller->OnAppDidEnterBackground();
    Tick(); // what was already on its way to the view
    const size_t shown = view->log.size();
    RunFor(120);
    EXPECT_EQ(shown, view->log.size()) << "nothing is shown while the app is away: " << Join(view->log);
    controller->OnAppWillEnterForeground();
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!view->panels.empty())
            {
                controller->Stand(view->panels.front().hand, false);
                view->panels.clear();
            }
            return !view->endGames.empty() || Count(view->log, "RejoinOffer") > 0;
        },
        60))
        << Join(view->log);
    EXPECT_EQ(0, Count(view->log, "RejoinOffer")) << "the stream was still listening";
    EXPECT_EQ((std::vector<std::string>{"StartNewGame", "Next B1", "Stand B1 0", "Next U", "Stand U 0", "Next nobody",
                                        "Next nobody", "DealerShows 23", "EndGameCardValue", "EndGame"}),
              view->Only({"StartNewGame", "Next", "Stand", "DealerShows", "EndGame"}))
        << "in order, each step once";
}

TEST_F(TableControllerTest, AwayUntilTheStreamGivesUpTheTableIsClearedWithTheConnectionPopup)
{
    ASSERT_TRUE(SitDownToAPlainHand()) << Join(view->log);
    controller->SetBet(500, false);
    ASSERT_TRUE(RunUntil([&] { return Count(view->log, "StartNewGame") > 0; }, 30)) << Join(view->log);
    controller->OnAppDidEnterBackground();
    appAway = true;
    // Nobody moves the hand on meanwhile: the stream asks again and again, then gives up.
    RunFor(16 * 60);
    appAway = false;
    controller->OnAppWillEnterForeground();
    ASSERT_TRUE(RunUntil([&] { return Count(view->log, "ConnectionProblem") > 0; }, 30)) << Join(view->log);
    RunFor(30);
    const std::vector<std::string> after(
        std::find(view->log.begin(), view->log.end(), "ConnectionProblem") + 1, view->log.end());
    for (const std::string& line : after)
        EXPECT_TRUE(line.rfind("Stand", 0) != 0 && line.rfind("DealerShows", 0) != 0 && line.rfind("Panel", 0) != 0)
            << "nothing of the hand after the table was cleared: " << line;
    EXPECT_EQ(1, Count(view->log, "ConnectionProblem")) << "told once" << Join(view->log);
}

} // namespace
} // namespace tabletest
