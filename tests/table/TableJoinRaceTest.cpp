// Where the road into a seat crosses the table's own events: a join reply that comes late, a table
// socket that never opens, and an app back in a hand it left.
#include "TableOnScreen.h"

#include "QVFramework/socket/CQVSocket.h"
#include "blackjack/controller/CBJIdlePlayerActionController.h"

#include <atomic>
#include <memory>

namespace tabletest {
namespace {

// A table socket whose every attempt to connect fails, as a table server nobody can reach.
class UnreachableBridge : public ::IQVSocketImpl
{
public:
    UnreachableBridge(streamtest::Mailbox& mail, std::shared_ptr<std::atomic<int>> attempts)
        : m_mail(mail), m_attempts(attempts), m_handler(std::make_shared<QVFramework::IQVSocketImplHandler*>(nullptr))
    {
    }
    ~UnreachableBridge() override { *m_handler = nullptr; }
    void connect(const std::string&) override
    {
        ++*m_attempts;
        auto handler = m_handler;
        m_mail.Post([handler] {
            if (*handler)
                (*handler)->OnFailWithError(1);
        });
    }
    void send(const std::string&) override {}
    void close() override {}
    void registerCallBack(QVFramework::IQVSocketImplHandler* handler) override { *m_handler = handler; }

private:
    streamtest::Mailbox& m_mail;
    std::shared_ptr<std::atomic<int>> m_attempts;
    std::shared_ptr<QVFramework::IQVSocketImplHandler*> m_handler;
};

// A table socket that opens but whose opening exchange the table ends by closing it, as a table
// that refuses the socket's init; with `reopens` false every later attempt to connect fails.
class ClosedOnOpeningBridge : public ::IQVSocketImpl
{
public:
    struct Counts
    {
        std::atomic<int> connects{0};
        std::atomic<int> exchanges{0};
    };
    ClosedOnOpeningBridge(streamtest::Mailbox& mail, std::shared_ptr<Counts> counts, bool reopens)
        : m_mail(mail), m_counts(counts), m_reopens(reopens),
          m_handler(std::make_shared<QVFramework::IQVSocketImplHandler*>(nullptr))
    {
    }
    ~ClosedOnOpeningBridge() override { *m_handler = nullptr; }
    void connect(const std::string&) override
    {
        const bool opens = ++m_counts->connects == 1 || m_reopens;
        auto handler = m_handler;
        m_mail.Post([handler, opens] {
            if (!*handler)
                return;
            if (opens)
                (*handler)->OnConnectDidOpen();
            else
                (*handler)->OnFailWithError(1);
        });
    }
    void send(const std::string& text) override
    {
        if (text.find("\"init_ws\"") == std::string::npos)
            return;
        ++m_counts->exchanges;
        auto handler = m_handler;
        m_mail.Post([handler] {
            if (*handler)
                (*handler)->OnCloseWithCode(1008);
        });
    }
    void close() override {}
    void registerCallBack(QVFramework::IQVSocketImplHandler* handler) override { *m_handler = handler; }

private:
    streamtest::Mailbox& m_mail;
    std::shared_ptr<Counts> m_counts;
    bool m_reopens;
    std::shared_ptr<QVFramework::IQVSocketImplHandler*> m_handler;
};

class TableJoinRaceTest : public TableControllerTest
{
protected:
    void TearDown() override
    {
        if (m_join)
            s_api->addAction("game", "join_game", m_join);
        TableControllerTest::TearDown();
    }

    testserver::TableFields JoinFields() const
    {
        return {{"gamble_id", "2"}, {"room_id", std::to_string(room)}, {"table_id", std::to_string(tableId)}};
    }

    // The next join_game the app sends is answered with this reply, as if the server had given it
    // a while ago and the network were only now bringing it; later ones go to the table again.
    void AnswerNextJoinWith(const testserver::TableReply& reply)
    {
        m_join = s_api->actionHandler("game", "join_game");
        testserver::GameApi::ActionHandler table = m_join;
        auto used = std::make_shared<std::atomic<bool>>(false);
        s_api->addAction("game", "join_game", [table, reply, used](testserver::GameApiCall& call) {
            if (used->exchange(true))
            {
                table(call);
                return;
            }
            for (const std::string& key : reply.body.getMemberNames())
                call.reply()[key] = reply.body[key];
        });
    }

    int Refused(const std::string& what) const { return CountStarting(Emulator().Trace(), "refuse " + what); }
    static int CountStarting(const std::vector<std::string>& lines, const std::string& start)
    {
        int n = 0;
        for (const std::string& line : lines)
            n += line.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }

private:
    testserver::GameApi::ActionHandler m_join;
};

// The table socket drops and comes back; the server answers the repeat join while a hand is on, but
// the reply is slow and the stream brings that hand's end and the next game first. The table stays
// in the game it is in: the next hand is bet, played and claimed once.
TEST_F(TableJoinRaceTest, ARepeatJoinAnsweredForAnEarlierHandLeavesTheTableInTheCurrentGame)
{
    ASSERT_TRUE(SitDownToAPlainHand()) << Join(Emulator().Trace());
    const long long first = GameId();
    const testserver::TableReply late = Emulator().Handle("game", "join_game", token, JoinFields());
    ASSERT_TRUE(late.suc);
    ASSERT_EQ(first, late.body["game_id"].asInt64()) << "the seat's answer names the hand on";
    ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log) << Join(Emulator().Trace());
    const long long second = GameId();
    ASSERT_NE(first, second);

    AnswerNextJoinWith(late);
    const size_t joins = s_api->seen().size();
    Emulator().CloseSockets(tableId);
    ASSERT_TRUE(RunUntil(
        [&] {
            const std::vector<testserver::GameApi::Seen> seen = s_api->seen();
            for (size_t i = joins; i < seen.size(); ++i)
                if (seen[i].command == "game/join_game")
                    return true;
            return false;
        },
        10))
        << Join(Emulator().Trace());
    RunFor(2);
    EXPECT_EQ(second, GameId()) << "the table is not taken back to the hand that ended";

    ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log) << Join(Emulator().Trace());
    const std::vector<std::string> trace = Emulator().Trace();
    EXPECT_EQ(0, Refused("perform_act")) << Join(trace);
    EXPECT_EQ(1, CountStarting(trace, "claim pid=" + std::to_string(user) + " game=" + std::to_string(second)))
        << Join(trace);
    EXPECT_EQ(0, CountStarting(trace, "refuse claim_reward")) << Join(trace);
    EXPECT_EQ(1, Count(view->log, "Snapshot")) << "the table is not laid out anew" << Join(view->log);
}

// The table is granted but its socket never opens: after the socket's own retries the screen that
// sent the user hears the entry failed, once, so it can let go of the table it prepared; nothing more
// is tried, and the next pick seats the user.
TEST_F(TableJoinRaceTest, ATableSocketThatNeverOpensFailsTheEntryOnce)
{
    OpenTable({{"stand"}});
    auto attempts = std::make_shared<std::atomic<int>>(0);
    streamtest::Mailbox& mailbox = mail;
    tableSocket = [&mailbox, attempts] {
        auto* socket = new QVFramework::CQVSocket(1, false, new UnreachableBridge(mailbox, attempts));
        socket->SetSleeper([](unsigned int) {}); // its waits between attempts are not the test's
        return socket;
    };
    MakeController();
    Poco::AutoPtr<blackjack::storage::CBJRoom> bjRoom(new blackjack::storage::CBJRoom());
    bjRoom->SetRoomId(room);
    controller->EnterGame(bjRoom, 0, &listener, 0);
    ASSERT_TRUE(RunUntil([&] { return !listener.join.empty(); }, 10)) << Join(view->log);
    RunFor(10);
    EXPECT_EQ(std::vector<int>{0}, listener.getTable);
    ASSERT_EQ(1u, listener.join.size());
    EXPECT_LT(listener.join[0], 0) << "a failure";
    EXPECT_FALSE(listener.joinAction) << "no join was sent, so there is no reply to hand over";
    EXPECT_EQ(1 + QVFramework::CQVSocket::kDefaultRetryMax, attempts->load()) << "the socket's retries, no more";
    for (const testserver::GameApi::Seen& seen : s_api->seen())
        EXPECT_NE("game/join_game", seen.command);
    EXPECT_FALSE(controller->GetTranMgr()->IsListeningGameTransaction());
    EXPECT_EQ(0, Count(view->log, "LeaveRoom")) << "nothing of the table was shown" << Join(view->log);

    // The next pick, a new table scene of its own.
    controller->StopTransactionManager();
    Pump();
    controller = nullptr;
    tableSocket = nullptr;
    listener = RecordingListener();
    MakeController();
    EXPECT_TRUE(EnterAndJoin(0)) << Join(Emulator().Trace());
}

// The app killed on the user's turn and started again at once: the new table scene enters the same
// table while the hand is still on, into the seat the server kept, or (the lobby's recovery took
// the user out of that game first) into a seat given his stake back. The table shows the hand as it
// is: the user is not asked for a bet and sends none the table would refuse, nor a move, and the
// hand is settled with the chips the server has.
struct BackQuicklyCase
{
    const char* name;
    bool outFirst;  // the recovery's leave went in before the user sat down again
    bool otherNext; // another player sits after the user, his hand still to play
    bool stoodFirst; // killed once his stand was taken
    const char* hand; // the user's cards, as the scripted shoe deals them
};
void PrintTo(const BackQuicklyCase& c, std::ostream* os) { *os << c.name; }

class TableBackQuicklyTest : public TableViewEndToEndTest, public ::testing::WithParamInterface<BackQuicklyCase>
{
protected:
    // Everything of the app goes at once: its table socket, its scene, its table.
    void Kill()
    {
        Poco::AutoPtr<blackjack::transaction::CBJTransactionManager> manager = controller->GetTranMgr();
        controller->StopTransactionManager();
        Pump();
        EXPECT_TRUE(manager->GetGameScheduler()->WaitLoopLeft(5000));
        screen->removeFromParent();
        screen->release();
        screen = nullptr;
        screenController->Shutdown();
        screenController = CBJInGameViewControllerPtr();
        controller = nullptr;
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        engine::Director::getInstance()->advance(0);
        QVTemplate::controller::CPopupQueueController::ResetInstance();
        QVTemplate::controller::CPopupQueueController::GetInstance();
        scene->release();
        scene = engine::Scene::create();
        scene->retain();
        listener = RecordingListener();
    }
    bool OwnTurn() const
    {
        auto* panel = Bottom()->GetImmediatePanel();
        return panel && panel->isVisible() && panel->GetStandButton() && panel->GetStandButton()->isEnabled();
    }
};

TEST_P(TableBackQuicklyTest, BackInALiveHandTheTableShowsItAsItIs)
{
    OpenTable({{"stand"}});
    // Alone with the bot, the user holds 5 and 6 against the dealer's 10 and 8; the bot stands.
    Emulator().ScriptDeck(tableId, {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2),
                                    Code(3)});
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    BetByTouch();
    if (GetParam().otherNext)
    {
        const std::string other = "other-player-" + std::to_string(tableId);
        const long long alice = Emulator().AddUser(other, "Alice", 5000);
        ASSERT_TRUE(Emulator()
                        .Handle("game", "join_game", other,
                                {{"gamble_id", "2"}, {"room_id", std::to_string(room)}, {"table_id", std::to_string(tableId)}})
                        .suc);
        ASSERT_TRUE(Emulator()
                        .Handle("game", "perform_act", other,
                                {{"table_id", std::to_string(tableId)}, {"game_id", std::to_string(GameId())},
                                 {"pid", std::to_string(alice)}, {"action_type", "bj_set_bet"}, {"bet_amount", "100"}})
                        .suc);
    }
    ASSERT_TRUE(RunUntil([&] { return OwnTurn(); }, 40)) << Join(Emulator().Trace());
    if (GetParam().stoodFirst)
    {
        ASSERT_TRUE(Tap(Bottom()->GetImmediatePanel()->GetStandButton()));
        ASSERT_TRUE(RunUntil([&] { return OwnTxns("stand") == 1; }, 5)) << Join(Emulator().Trace());
    }
    const long long game = GameId();
    Kill();
    if (GetParam().outFirst)
        ASSERT_TRUE(Emulator()
                        .Handle("game", "leave_game", token,
                                {{"table_id", std::to_string(tableId)}, {"pid", std::to_string(user)}})
                        .suc);
    RunFor(1.5);

    const size_t sent = s_api->seen().size();
    const size_t traced = Emulator().Trace().size();
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    ASSERT_EQ(game, GameId()) << "back in the hand";
    bool asked = false;
    RunUntil([&] { return (asked = asked || PopupTitled("Set Bet") != nullptr), false; }, 3);
    EXPECT_FALSE(asked) << "no bet is asked for in a hand the user has a stake in";
    EXPECT_TRUE(controller->IsOwnPlayerBet());
    EXPECT_FALSE(controller->GetIdlePlayerActionController()->IsLeaveGameRunning())
        << "not taken out for not betting";
    EXPECT_EQ(GetParam().hand, OwnHands());

    // Longer than a turn's count-down on screen; then the server moves on what nobody moved.
    RunFor(10);
    serverTimeouts = true;
    ASSERT_TRUE(RunUntil([&] { return GameId() != game; }, 90)) << Join(Emulator().Trace());
    std::vector<std::string> trace = Emulator().Trace();
    trace.erase(trace.begin(), trace.begin() + static_cast<long>(traced));
    for (const std::string& line : trace)
        for (const char* move : {"bj_set_bet", "bj_hit", "bj_stand", "bj_double", "bj_split", "bj_insure"})
            EXPECT_NE(0u, line.rfind(std::string("refuse perform_act/") + move + " ", 0)) << line;
    const std::vector<testserver::GameApi::Seen> requests = s_api->seen();
    for (size_t i = sent; i < requests.size(); ++i)
        if (requests[i].fields.count("action_type"))
            EXPECT_NE("bj_set_bet", requests[i].fields.at("action_type"));
    EXPECT_EQ(Emulator().GetChips(user), controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock());
    // The hand he came back into is over: now he is asked for a bet.
    EXPECT_TRUE(RunUntil([&] { return PopupTitled("Set Bet") != nullptr; }, 3));
}

INSTANTIATE_TEST_SUITE_P(Back, TableBackQuicklyTest,
                         ::testing::Values(BackQuicklyCase{"into_the_seat_kept", false, false, false, "5,6"},
                                           BackQuicklyCase{"into_the_seat_kept_after_his_stand", false, true, true, "5,8"},
                                           BackQuicklyCase{"after_the_recovery_took_him_out", true, false, false, "5,6"},
                                           BackQuicklyCase{"after_the_recovery_with_another_player_next", true, true,
                                                           false, "5,8"}),
                         [](const ::testing::TestParamInfo<BackQuicklyCase>& info) {
                             return std::string(info.param.name);
                         });

struct OpeningCase
{
    const char* name;
    bool reopens;  // the socket opens again after each close, or never again
    int exchanges; // opening exchanges the table saw
    int connects;
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

class SocketClosedOnOpeningTest : public TableJoinRaceTest, public ::testing::WithParamInterface<OpeningCase>
{
};

// The table socket opens but the table closes it on its opening exchange: the entry fails once,
// as for a socket that never opens; the socket is not opened again past its own tries, no join
// goes out, and the next pick seats the user.
TEST_P(SocketClosedOnOpeningTest, TheEntryFailsOnceAndTheSocketStopsAfterItsTries)
{
    const OpeningCase& c = GetParam();
    OpenTable({{"stand"}});
    auto counts = std::make_shared<ClosedOnOpeningBridge::Counts>();
    streamtest::Mailbox& mailbox = mail;
    const bool reopens = c.reopens;
    tableSocket = [&mailbox, counts, reopens] {
        auto* socket = new QVFramework::CQVSocket(1, false, new ClosedOnOpeningBridge(mailbox, counts, reopens));
        socket->SetSleeper([](unsigned int) {});
        return socket;
    };
    MakeController();
    Poco::AutoPtr<blackjack::storage::CBJRoom> bjRoom(new blackjack::storage::CBJRoom());
    bjRoom->SetRoomId(room);
    controller->EnterGame(bjRoom, 0, &listener, 0);
    ASSERT_TRUE(RunUntil([&] { return !listener.join.empty(); }, 30)) << Join(view->log);
    RunFor(30);
    EXPECT_EQ(std::vector<int>{0}, listener.getTable);
    ASSERT_EQ(1u, listener.join.size()) << "told once";
    EXPECT_LT(listener.join[0], 0) << "a failure";
    EXPECT_FALSE(listener.joinAction);
    EXPECT_EQ(c.exchanges, counts->exchanges.load());
    EXPECT_EQ(c.connects, counts->connects.load()) << "the socket's tries, no more";
    for (const testserver::GameApi::Seen& seen : s_api->seen())
        EXPECT_NE("game/join_game", seen.command);
    EXPECT_FALSE(controller->GetTranMgr()->IsListeningGameTransaction());
    EXPECT_EQ(0, Count(view->log, "LeaveRoom")) << "nothing of the table was shown" << Join(view->log);
    EXPECT_EQ(0, Count(view->log, "ConnectionProblem")) << Join(view->log);

    controller->StopTransactionManager();
    Pump();
    controller = nullptr;
    tableSocket = nullptr;
    listener = RecordingListener();
    MakeController();
    EXPECT_TRUE(EnterAndJoin(0)) << Join(Emulator().Trace());
}

const int kSocketTries = QVFramework::CQVSocket::kDefaultRetryMax;

INSTANTIATE_TEST_SUITE_P(
    Opening, SocketClosedOnOpeningTest,
    ::testing::Values(
        // The first exchange and one on each of the socket's tries; the opening after those is
        // given up before it is used.
        OpeningCase{"it_reopens_each_time", true, 1 + kSocketTries, 2 + kSocketTries},
        OpeningCase{"it_never_reopens", false, 1, 1 + kSocketTries}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabletest
