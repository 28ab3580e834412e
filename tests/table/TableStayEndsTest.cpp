// How a stay at the table ends on screen, cause by cause: what the user is told and where he goes.
#include "TableOnScreen.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "app/Config.h"
#include "QVTemplate/ui/CLoadingSceneAbstract.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "engine/ui/ControlButton.h"

#include <string>
#include <vector>

namespace tabletest {
namespace {

const char* const kInactivity =
    "You have been removed from the table due to inactivity. Do you wish to rejoin or leave?";

class TableStayEndsTest : public TableViewEndToEndTest
{
protected:
    std::string Shown() const
    {
        std::string out;
        for (QVTemplate::ui::CGenericPopup* p : Popups())
            out += "[" + p->GetTitleLabel()->getString() + "] ";
        return out.empty() ? "no popup" : out;
    }
    // Every button of every popup on screen, in world space.
    struct Button
    {
        std::string popup, name;
        engine::Rect box;
    };
    std::vector<Button> Buttons() const
    {
        std::vector<Button> out;
        for (QVTemplate::ui::CGenericPopup* p : Popups())
        {
            std::vector<std::pair<std::string, engine::Node*>> nodes = {
                {"yes", p->GetYesButton()}, {"no", p->GetNoButton()}, {"ok", p->GetOkButton()},
                {"close", p->GetCloseButton()}};
            for (const auto& n : nodes)
                if (n.second && n.second->isVisibleInTree())
                    out.push_back({p->GetTitleLabel()->getString(), n.first,
                                   engine::Rect(n.second->convertToWorldSpace(engine::Point(0, 0)),
                                                n.second->getContentSize())});
        }
        return out;
    }
    // Two buttons drawn over each other, named; empty when none.
    std::string Overlapping() const
    {
        const std::vector<Button> buttons = Buttons();
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j)
            {
                const engine::Rect& a = buttons[i].box;
                const engine::Rect& b = buttons[j].box;
                if (a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
                    b.getMinY() < a.getMaxY())
                    return buttons[i].popup + "/" + buttons[i].name + " over " + buttons[j].popup + "/" +
                           buttons[j].name;
            }
        return "";
    }
    bool OwnLeaveSent() const { return OwnTxns("leave") > 0; }
    engine::Node* Named(const std::string& name) const { return engine::NodeFinder::byName(scene, name); }
    void OpenTheLeaveQuestion()
    {
        ASSERT_TRUE(Tap(Named("MenuButton")));
        RunFor(0.3);
        ASSERT_TRUE(Tap(Named("LobbyButton")));
        ASSERT_TRUE(RunUntil([&] { return PopupTitled("Leave Table") != nullptr; }, 1)) << Shown();
        RunFor(0.6); // scaled in
    }
    bool OwnTurn() const
    {
        auto* panel = Bottom()->GetImmediatePanel();
        return panel && panel->isVisible() && panel->GetStandButton() && panel->GetStandButton()->isEnabled();
    }
};

// The table socket drops in the middle of the user's turn and comes back: the seat and the hand are
// still his, the hand is played to its end and nothing says he was idle.
struct DropCase
{
    const char* name;
    std::vector<std::vector<std::string>> bots; // none: the virtual player sits beside the user
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class TableSocketDropTest : public TableStayEndsTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(TableSocketDropTest, ADroppedTableSocketMidHandGetsBackToTheHand)
{
    OpenTable(GetParam().bots);
    // The user holds 5 and 6, the dealer 10 and 8; nobody needs to draw.
    Emulator().ScriptDeck(tableId, {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2),
                                    Code(3)});
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    BetByTouch();
    ASSERT_TRUE(RunUntil([&] { return OwnTurn(); }, 40)) << Join(Emulator().Trace());
    const long long game = GameId();
    Emulator().CloseSockets(tableId);
    ASSERT_TRUE(RunUntil([&] { return HasLine(Emulator().Trace(), "socket 2 init_ws"); }, 5))
        << Join(Emulator().Trace());
    RunFor(1);
    EXPECT_EQ(Shown(), "no popup");
    ASSERT_TRUE(OwnTurn()) << "the user's turn is still on screen";
    ASSERT_TRUE(Tap(Bottom()->GetImmediatePanel()->GetStandButton()));
    EXPECT_TRUE(RunUntil([&] { return HasLine(Emulator().Trace(), "claim pid=" + std::to_string(user)); }, 40))
        << Join(Emulator().Trace());
    EXPECT_TRUE(RunUntil([&] { return GameId() != game; }, 40)) << "the table goes on to the next hand";
    RunFor(65); // longer than a seat is kept without a bet after joining
    EXPECT_EQ(OwnTxns("stand"), 1);
    EXPECT_FALSE(OwnLeaveSent()) << Join(Emulator().Trace());
    EXPECT_EQ(Shown(), "no popup");
}

// The socket drops before the deal and the hand is dealt while it is down (a start request of any
// seat deals it), so the frames of the deal, the other player's move and the user's turn all go
// nowhere. Once the socket is back the user's turn shows within moments, not after the stream's
// own 30 s wait, and the hand ends with the chips the server has.
TEST_P(TableSocketDropTest, WhatCameWhileTheSocketWasDownShowsAtOnce)
{
    appQuery = true; // asked for the way the app asks: over HTTP through the core
    OpenTable(GetParam().bots);
    Emulator().ScriptDeck(tableId, {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2),
                                    Code(3)});
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    const long long before = Emulator().GetChips(user);
    BetByTouch();
    const long long game = GameId();
    const std::string dealt = "deal game=" + std::to_string(game);
    // The start is due, and the app's own start request (a few seconds later) has not gone out.
    ASSERT_TRUE(RunUntil(
        [&] {
            const long long start = Emulator().GetStartTs(tableId);
            return start > 0 && s_clock->Now() >= start && controller->GetGameInfo()->GetCurrentPlayer() &&
                   controller->GetGameInfo()->GetCurrentPlayer()->GetBet() > 0;
        },
        20))
        << Join(Emulator().Trace());
    ASSERT_FALSE(HasLine(Emulator().Trace(), dealt));
    const long long bet = controller->GetGameInfo()->GetCurrentPlayer()->GetBet();
    const size_t mark = Emulator().Trace().size();
    const size_t seen = s_api->seen().size();
    Emulator().CloseSockets(tableId);
    ASSERT_TRUE(Emulator().Handle("game", "start_game", token,
                                  {{"table_id", std::to_string(tableId)}, {"game_id", std::to_string(game)}})
                    .suc);
    ASSERT_EQ(Emulator().GetTurnPid(tableId), user) << "the turn reached the user while the socket was down";
    const double down = elapsed;
    ASSERT_TRUE(RunUntil([&] { return OwnTurn(); }, 5)) << "shown " << elapsed - down << " s after the drop at the latest"
                                                         << Join(Emulator().Trace());
    EXPECT_EQ(0, CountLog("try wait failed")) << "no stream time-out brought it";
    std::vector<std::string> trace = Emulator().Trace();
    trace.erase(trace.begin(), trace.begin() + static_cast<long>(mark));
    EXPECT_TRUE(HasLine(trace, " init_ws pid=" + std::to_string(user))) << Join(trace);
    int lists = 0;
    const std::vector<testserver::GameApi::Seen> requests = s_api->seen();
    for (size_t i = seen; i < requests.size(); ++i)
        lists += requests[i].command == "game/list_game_txn" ? 1 : 0;
    EXPECT_EQ(1, lists) << "asked once for the game's transactions";

    ASSERT_TRUE(Tap(Bottom()->GetImmediatePanel()->GetStandButton()));
    EXPECT_TRUE(RunUntil([&] { return HasLine(Emulator().Trace(), "claim pid=" + std::to_string(user)); }, 40))
        << Join(Emulator().Trace());
    ASSERT_TRUE(RunUntil([&] { return GameId() != game; }, 40)) << "the table goes on to the next hand";
    EXPECT_EQ(OwnTxns("stand"), 1);
    // The user's 11 (17 when he is dealt first) loses to the dealer's 18.
    EXPECT_EQ(before - bet, Emulator().GetChips(user));
    EXPECT_EQ(Emulator().GetChips(user), controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock());
    EXPECT_FALSE(OwnLeaveSent()) << Join(Emulator().Trace());
    EXPECT_EQ(Shown(), "no popup");
}

INSTANTIATE_TEST_SUITE_P(Drop, TableSocketDropTest,
                         ::testing::Values(DropCase{"beside_a_player", {{"stand"}}},
                                           DropCase{"beside_the_virtual_player", {}}),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// The start request answered with what does not read, once or for good: a passing fault is sent
// again and the hand goes on; one that never passes is a lost connection, not an idle user.
class TableGarbledStartTest : public TableStayEndsTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(TableGarbledStartTest, AStartRequestThatNeverReadsEndsInTheConnectionPopup)
{
    struct Case
    {
        int times;
        bool tableLost;
    };
    const Case c = GetParam() == 1 ? Case{1, false} : Case{-1, true};
    {
        OpenTable({{"stand"}});
        testserver::GameApi::Misbehaviour garbled;
        garbled.kind = testserver::GameApi::Misbehaviour::kNonJson;
        garbled.command = "game/start_game";
        garbled.times = c.times;
        s_api->misbehave(garbled);
        ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
        BetByTouch();
        if (c.tableLost)
        {
            ASSERT_TRUE(RunUntil([&] { return !Popups().empty() && PopupTitled("Set Bet") == nullptr; }, 40))
                << Join(Emulator().Trace());
            RunFor(1);
            EXPECT_EQ(Shown(), "[Network Unavailable] ");
            QVTemplate::ui::CGenericPopup* offer = PopupTitled("Network Unavailable");
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(offer->GetMessageLabel()->getString(), Config::s_strMsgPopupInternetErrContent);
            EXPECT_EQ(offer->GetYesButton()->GetNormalLabel()->getString(), "Rejoin");
            EXPECT_EQ(offer->GetNoButton()->GetNormalLabel()->getString(), "Leave Now");
            EXPECT_EQ(Overlapping(), "");
        }
        else
        {
            ASSERT_TRUE(RunUntil([&] { return OwnTurn(); }, 40)) << Join(Emulator().Trace());
            EXPECT_EQ(Shown(), "no popup");
        }
        s_api->clearMisbehaviour();
    }
}

INSTANTIATE_TEST_SUITE_P(Garbled, TableGarbledStartTest, ::testing::Values(1, -1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 1 ? "once" : "for_good");
                         });

// The start request answered "your session is over": the table gives up without a word of its own
// and the sign-in again takes over: the stored log-in is forgotten, the restart popup shows, and
// its button starts the app's road from the start, which asks the user to log in.
TEST_F(TableStayEndsTest, ASessionThatEndedAtTheStartRequestLeadsToTheLogIn)
{
    OpenTable({{"stand"}});
    testserver::GameApi::Misbehaviour ended;
    ended.kind = testserver::GameApi::Misbehaviour::kSalt;
    ended.command = "game/start_game";
    ended.times = -1;
    s_api->misbehave(ended);
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    BetByTouch();
    ASSERT_TRUE(RunUntil([&] { return PopupTitled("Network Unavailable") != nullptr; }, 40))
        << Join(Emulator().Trace()) << Shown();
    RunFor(2);
    s_api->clearMisbehaviour();
    EXPECT_EQ(Shown(), "[Network Unavailable] ") << "the restart popup alone";
    QVTemplate::ui::CGenericPopup* restart = PopupTitled("Network Unavailable");
    ASSERT_NE(restart, nullptr);
    ASSERT_TRUE(restart->GetOkButton()->isVisibleInTree());
    EXPECT_EQ(restart->GetOkButton()->GetNormalLabel()->getString(), "Reconnect");
    EXPECT_FALSE(restart->GetYesButton()->isVisibleInTree());
    int starts = 0;
    for (const auto& seen : s_api->seen())
        starts += seen.command == "game/start_game" ? 1 : 0;
    EXPECT_EQ(starts, 1) << "an ended session is not asked again";
    std::string stored = "unset";
    s_core->GetUserDefault()->GetString(QVFramework::eUSERDEFAULT_TOKEN, stored);
    EXPECT_EQ(stored, "");
    long long pid = -1;
    s_core->GetUserDefault()->GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, pid);
    EXPECT_EQ(pid, 0);

    ASSERT_TRUE(Tap(restart->GetOkButton()));
    RunFor(0.3);
    EXPECT_NE(dynamic_cast<QVTemplate::ui::CLoadingSceneAbstract*>(engine::Director::getInstance()->getRunningScene()),
              nullptr)
        << "the start-up road again";
    EXPECT_TRUE(RunLiveUntil([&] {
        engine::Node* login = engine::NodeFinder::byName(engine::Director::getInstance()->getRunningScene(),
                                                         "LoginContentLayer");
        return login && login->isVisibleInTree();
    })) << "a start without a stored log-in asks the user to log in";
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::Director::getInstance()->advance(0);
}

// No bet for a minute while a table question is still open: the idle offer replaces the question
// instead of being drawn over it.
class TableQuestionLeftOpenTest : public TableStayEndsTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TableQuestionLeftOpenTest, AQuestionLeftOpenGoesWhenTheIdleOfferComes)
{
    const bool leaveQuestion = GetParam();
    {
        OpenTable({{"stand"}});
        ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
        ASSERT_TRUE(RunUntil([&] { return PopupTitled("Set Bet") != nullptr; }, 3));
        if (leaveQuestion)
        {
            RunFor(1);
            ASSERT_TRUE(Tap(PopupTitled("Set Bet")->GetOkButton()));
            RunFor(1);
            OpenTheLeaveQuestion();
        }
        ASSERT_TRUE(RunUntil([&] { return PopupTitled("Attention") != nullptr; }, 65)) << Join(Emulator().Trace());
        RunFor(1);
        EXPECT_EQ(Shown(), "[Attention] ");
        EXPECT_EQ(PopupTitled("Attention")->GetMessageLabel()->getString(), kInactivity);
        EXPECT_EQ(Overlapping(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Questions, TableQuestionLeftOpenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "the_leave_question" : "the_set_bet_question");
                         });

// The user chose to leave after the hand before his first bet, and the server kept him waiting:
// when the minute without a bet runs out he goes to the lobby as he asked, not to the idle offer.
TEST_F(TableStayEndsTest, AUserOnHisWayOutBeforeHisFirstBetGoesToTheLobby)
{
    OpenTable({{"stand"}});
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    ASSERT_TRUE(RunUntil([&] { return PopupTitled("Set Bet") != nullptr; }, 3));
    RunFor(1);
    ASSERT_TRUE(Tap(PopupTitled("Set Bet")->GetOkButton()));
    RunFor(1);
    Emulator().RefuseNext("leave_after_game", testserver::TableEmulator::kErrRefused, 1);
    OpenTheLeaveQuestion();
    ASSERT_TRUE(Tap(PopupTitled("Leave Table")->GetYesButton()));
    RunFor(5);
    EXPECT_EQ(Shown(), "no popup");
    EXPECT_FALSE(OwnLeaveSent());
    ASSERT_TRUE(RunUntil(
        [&] {
            return dynamic_cast<QVTemplate::ui::CMainMenuSceneAbstract*>(
                       engine::Director::getInstance()->getRunningScene()) != nullptr;
        },
        65))
        << Join(Emulator().Trace()) << Shown();
    EXPECT_TRUE(OwnLeaveSent()) << "the seat is given back";
    EXPECT_EQ(PopupTitled("Attention"), nullptr);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::Director::getInstance()->advance(0);
}

// A gift the user is given while the table socket is down: the own player stream asks for what
// followed its last transaction once the socket is back. A stream that has had nothing at this
// table asks for nothing: from its start the server would send the user's whole history again.
struct GiftWhileDownCase
{
    const char* name;
    bool giftAtTheTableFirst;
};
void PrintTo(const GiftWhileDownCase& c, std::ostream* os) { *os << c.name; }

class GiftWhileTheSocketWasDownTest : public TableStayEndsTest,
                                      public ::testing::WithParamInterface<GiftWhileDownCase>
{
protected:
    int PlayerLists(size_t from) const
    {
        int n = 0;
        const std::vector<testserver::GameApi::Seen> requests = s_api->seen();
        for (size_t i = from; i < requests.size(); ++i)
            n += requests[i].command == "game/list_player_txn" ? 1 : 0;
        return n;
    }
};

TEST_P(GiftWhileTheSocketWasDownTest, TheOwnPlayerStreamAsksOnceForWhatItMissed)
{
    const GiftWhileDownCase& c = GetParam();
    appQuery = true;
    OpenTable({{"stand"}});
    // A gift of an earlier day: the server keeps it in the user's history.
    Emulator().EnsureUser(token, user, "User", Emulator().HasPlayer(user) ? Emulator().GetChips(user) : 10000, 1);
    const long long old = Emulator().GiveGift(bots[0], user, 11, 60);
    ASSERT_GT(old, 0);
    SignedIn(10000); // the table's own player stream is the signed-in user's
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    auto stream = controller->GetTranMgr()->GetOwnPlayerScheduler();
    long long last = 0;
    if (c.giftAtTheTableFirst)
    {
        last = Emulator().GiveGift(bots[0], user, 12, 60);
        ASSERT_TRUE(RunUntil([&] { return stream->GetLastReleasedId() == last; }, 3))
            << Join(Emulator().Trace());
    }
    const size_t seen = s_api->seen().size();
    const size_t mark = Emulator().Trace().size();
    Emulator().CloseSockets(tableId);
    const long long missed = Emulator().GiveGift(bots[0], user, 13, 60);
    ASSERT_TRUE(RunUntil(
        [&] {
            const std::vector<std::string> trace = Emulator().Trace();
            for (size_t i = mark; i < trace.size(); ++i)
                if (trace[i].find(" init_ws pid=" + std::to_string(user)) != std::string::npos)
                    return true;
            return false;
        },
        5));
    if (c.giftAtTheTableFirst)
    {
        EXPECT_TRUE(RunUntil([&] { return stream->GetLastReleasedId() == missed; }, 5)) << Join(Emulator().Trace());
        EXPECT_EQ(1, PlayerLists(seen));
    }
    else
    {
        RunFor(5);
        EXPECT_EQ(0, PlayerLists(seen));
        EXPECT_EQ(0, stream->GetLastReleasedId()) << "the old gift is not handed out again";
    }
    EXPECT_EQ(0, CountLog("try wait failed"));
    EXPECT_EQ(0, Count(view->log, "ConnectionProblem")) << Join(view->log);
}

INSTANTIATE_TEST_SUITE_P(Gifts, GiftWhileTheSocketWasDownTest,
                         ::testing::Values(GiftWhileDownCase{"after_a_gift_at_the_table", true},
                                           GiftWhileDownCase{"with_nothing_yet_at_the_table", false}),
                         [](const ::testing::TestParamInfo<GiftWhileDownCase>& info) {
                             return std::string(info.param.name);
                         });

// The table socket's own reconnects give up while the user is seated: the table is lost, and the
// user is told so and offered to rejoin. A socket closed by the app itself says nothing.
struct SocketGivesUpCase
{
    const char* name;
    int error;
    int popups;
};
void PrintTo(const SocketGivesUpCase& c, std::ostream* os) { *os << c.name; }

class TableSocketGivesUpTest : public TableControllerTest, public ::testing::WithParamInterface<SocketGivesUpCase>
{
};

TEST_P(TableSocketGivesUpTest, ATableSocketThatStopsReconnectingEndsInTheConnectionPopup)
{
    const SocketGivesUpCase& c = GetParam();
    ASSERT_TRUE(SitDownToAPlainHand()) << Join(view->log);
    controller->OnTransactionConnectionFailed(controller->GetTranMgr().get(), c.error);
    RunFor(1);
    EXPECT_EQ(c.popups, Count(view->log, "ConnectionProblem")) << Join(view->log);
    EXPECT_EQ(0, Count(view->log, "RejoinOffer")) << Join(view->log);
    EXPECT_EQ(0, Count(view->log, "LeaveRoom")) << Join(view->log);
    EXPECT_EQ(c.popups == 0, GameId() != 0) << "the table is cleared only when it is lost";
}

INSTANTIATE_TEST_SUITE_P(
    GivesUp, TableSocketGivesUpTest,
    ::testing::Values(SocketGivesUpCase{"closed_by_the_app", QVFramework::IQVSocketHandler::eFailWhileClosing, 0},
                      SocketGivesUpCase{"retries_used_up", QVFramework::IQVSocketHandler::eRetryExhausted, 1},
                      SocketGivesUpCase{"heartbeat_lost", QVFramework::IQVSocketHandler::eHeartBeatExhausted, 1}),
    [](const ::testing::TestParamInfo<SocketGivesUpCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabletest
