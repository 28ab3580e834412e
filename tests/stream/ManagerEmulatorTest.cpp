// The transaction manager against the table emulator: the manager's own socket (CQVSocket) over a
// bridge that carries frames to and from the emulator in-process, on the render thread's pace.
#include "StreamFixture.h"
#include "EmulatorLink.h"

#include "blackjack/transaction/model/CBJTableTransaction.h"
#include "blackjack/transaction/CBJTransactionManager.h"
#include "QVFramework/socket/CQVSocket.h"
#include "QVFramework/socket/IQVSocketImpl.h"
#include "QVFramework/socket/IQVSocketImplHandler.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/action/game/CWSPlayerActionReceiveGift.h"
#include "testserver/TableEmulator.h"

#include <json/json.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>

namespace streamtest {
namespace {

using testserver::TableEmulator;
using testserver::TableReply;

// Suits are blocks of 13 and both arguments count from 1: Code(10) is 10, Code(6, 2) is 13 + 6 =
// 19 and Code(10, 4) is 39 + 10 = 49.
int Code(int rank, int suit = 1) { return (suit - 1) * 13 + rank; }

// startDelay has to agree with StartScriptedHand, which moves the table clock by the same 5 before
// it asks for the hand to start.
TableEmulator::Options EmulatorOptions()
{
    TableEmulator::Options o;
    o.seed = 42;
    o.startDelay = 5;
    return o;
}

// Two clocks run side by side: tableClock belongs to the emulator, clock drives the manager's
// time-outs, and moving one leaves the other where it was. Act goes straight to the emulator, and
// what the manager hears of it comes as frames through mail. Those frames wait for Settle, so a
// test can line up several moves and have them delivered together.
class ManagerEmulatorTest : public StreamTest
{
protected:
    ManagerEmulatorTest() : emulator(tableClock, EmulatorOptions()) {}

    void SetUp() override
    {
        StreamTest::SetUp();
        emulator.AddRoom(3, 100, 10);
        user = emulator.AddUser("user-token", "User", 10000);
        table = emulator.OpenTable(3);
        bot1 = emulator.AddBot(table, "Bot One", 5000);
        bot2 = emulator.AddBot(table, "Bot Two", 5000);
        clock = new CBJManualTransactionClock(0);
        messages = new QVTemplate::manager::CMessageManager();
        query = new EmulatorQuery(emulator, "user-token");
        link = std::make_shared<Link>();
        CBJTransactionManager::Options options;
        options.messageManager = messages;
        options.clock = clock;
        options.query = query;
        // The factory reads mail and link from the fixture when it is called, so the bridge of any
        // socket it makes shares them, and a test can read link->sent or push a frame without
        // knowing the socket. It captures this, so the manager must be gone before the fixture is.
        options.socketFactory = [this] { return new QVFramework::CQVSocket(1, false, new EmulatorBridge(emulator, mail, link)); };
        manager = new CBJTransactionManager(user, options);
        // The manager is handed a plain pointer. listener is declared after manager and would be
        // destroyed before it, so TearDown has to drop the manager while listener still exists.
        manager->SetTransactionListener(&listener);
    }

    void TearDown() override
    {
        // Stopping comes first so that the loops are told to end. Settle then gives them and the
        // render queue their turn, and the game loop must have left before the reference is
        // dropped.
        manager->StopListeningTransaction();
        manager->Reset();
        Settle();
        EXPECT_TRUE(manager->GetGameScheduler()->WaitLoopLeft(5000));
        manager = nullptr;
        StreamTest::TearDown();
    }

    // Settle waits for as many idle loops as are counted here, so a test that brings another
    // player's stream to life must put his id in followed first. An id without a scheduler, or
    // with one that is not listening, adds nothing. With two followed players and everything
    // listening the result is 5.
    int Loops() const
    {
        int n = 0;
        n += manager->GetGameScheduler()->GetIsListeningGameTranQueue() ? 1 : 0;
        n += manager->GetOwnPlayerScheduler()->GetIsListeningGameTranQueue() ? 1 : 0;
        n += manager->GetTableScheduler()->GetIsListeningGameTranQueue() ? 1 : 0;
        for (long long pid : followed)
        {
            auto s = manager->GetOtherPlayerScheduler(pid);
            n += (!s.isNull() && s->GetIsListeningGameTranQueue()) ? 1 : 0;
        }
        return n;
    }

    // Frames both ways, render-thread ticks and the loops' work, until all is quiet.
    void Settle()
    {
        for (int round = 0; round < 200; ++round)
        {
            // The loops come to rest first, so that what they posted is visible to the checks
            // below. A failed assertion leaves Settle but not the test that called it, which runs
            // on and is marked as failed.
            ASSERT_TRUE(clock->AwaitIdle(Loops()));
            const bool mailed = mail.RunAll();
            // Read before Drain runs, because afterwards the count would no longer show that this
            // round had work. Work may cause more work, so the loop ends on a round that found
            // neither mail nor posted tasks.
            const bool pending = QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0;
            Drain();
            if (!mailed && !pending)
                return;
        }
        FAIL() << "the stream did not settle";
    }

    // The emulator's delays do not move with this clock. Settle runs once per call, so a test that
    // needs the loops to react between time-outs has to call this once for each.
    void Advance(long long ms)
    {
        clock->Advance(ms);
        Settle();
    }

    // Connected and initialised, joined, and the stream on the joined hand.
    void Open()
    {
        // The identity is sent from inside the established event. Asking for exactly one event
        // keeps the callback from sending it again when initialized arrives as the second.
        listener.onEvent = [this] {
            if (listener.events.size() == 1 && listener.events[0] == "established")
                manager->InitializeWS("user-token", 2, 3, table);
        };
        manager->StartListeningTransaction("127.0.0.1", 9);
        Settle();
        listener.onEvent = nullptr;
        ASSERT_EQ((std::vector<std::string>{"established", "initialized"}), listener.events);
        ASSERT_TRUE(Act("join_game", {}).suc);
        // The stream follows the game it is given here, so the id is read after the join.
        manager->StartNextGame(emulator.GetGameId(table));
        Settle();
    }

    // fields is a copy, and the three ids are written over whatever the caller put there. The ids
    // 2 and 3 have to match the ones Open passes to InitializeWS.
    TableReply Act(const std::string& action, testserver::TableFields fields)
    {
        fields["gamble_id"] = "2";
        fields["room_id"] = "3";
        fields["table_id"] = std::to_string(table);
        return emulator.Handle("game", action, "user-token", fields);
    }
    // A game_id given by the caller is kept. Otherwise the table's current game is looked up at
    // the time of the call, so a move made after the hand has changed goes to the new hand.
    TableReply Move(const std::string& type, testserver::TableFields fields = {})
    {
        fields["action_type"] = type;
        if (!fields.count("game_id"))
            fields["game_id"] = std::to_string(emulator.GetGameId(table));
        return Act("perform_act", fields);
    }
    TableReply Bet(long long amount)
    {
        return Move("bj_set_bet", {{"pid", std::to_string(user)}, {"bet_amount", std::to_string(amount)}});
    }
    // Gives 0 if no released transaction mentions the user. A transaction that is dropped, held
    // behind a gap or not yet settled does not count, because the listener has not heard it.
    long long LatestSn() const
    {
        long long sn = 0;
        for (const auto& t : listener.gameTrans)
        {
            auto map = t->GetSNMap();
            auto it = map.find(user);
            if (it != map.end() && it->second > sn)
                sn = it->second;
        }
        return sn;
    }
    // Numbered with the latest of the stream and the user's own last reply, as the table does.
    TableReply UserMove(const std::string& type)
    {
        // The reply to a move may be ahead of the stream. If a hit is answered with gtid 12 while
        // its push is lost and the stream still shows 11, the stand that follows must carry 12, so
        // the larger of the two is used.
        const long long sn = std::max(LatestSn(), lastOwnGtid);
        TableReply reply =
            Move(type, {{"pid", std::to_string(user)}, {"hand", "0"}, {"sn", std::to_string(sn)}});
        if (reply.suc && reply.body.isMember("gtid"))
            lastOwnGtid = std::max(lastOwnGtid, static_cast<long long>(reply.body["gtid"].asInt64()));
        return reply;
    }
    long long lastOwnGtid = 0;
    // Needs Open first. The deck deals two rounds in the order bot 1, bot 2, user, dealer: 10, 9,
    // 10, 10 and then 7, 5, 6, 6, for 17, 14, 16 and 16. Bot 2 draws a 10 and reaches 24. The
    // user's hit gets the 4 for 20, and the dealer's king ends on 26. A second hit by the user
    // would take the dealer's card.
    void StartScriptedHand()
    {
        // Bot 1 stands on 17, bot 2 busts, the user holds 16 and draws a 4, the dealer busts.
        emulator.ScriptDeck(table, {Code(10), Code(9), Code(10, 2), Code(10, 3), Code(7), Code(5), Code(6),
                                    Code(6, 2), Code(10, 4), Code(4), Code(13)});
        ASSERT_TRUE(Bet(500).suc);
        Settle();
        tableClock.Advance(5);
        ASSERT_TRUE(Act("start_game", {{"game_id", std::to_string(emulator.GetGameId(table))}}).suc);
        Settle();
    }
    // The ids the emulator numbered for a game, in order, from the first one this socket was sent
    // (the table's earlier transactions went out before the user sat down).
    Ids ServerIds(long long game) const
    {
        // Zero stands for nothing heard yet, and the smallest id wins whatever order the ids came
        // in. If the listener heard nothing of the game, first stays 0 and the emulator's whole
        // list is returned, so a comparison with an empty release fails as long as the game has
        // transactions.
        long long first = 0;
        for (const auto& t : listener.gameTrans)
            if (t->GetGameId() == game && (first == 0 || t->GetTranId() < first))
                first = t->GetTranId();
        Ids ids;
        for (const Json::Value& t : emulator.GetGameTxns(table, game))
            if (t["gtid"].asInt64() >= first)
                ids.push_back(t["gtid"].asInt64());
        return ids;
    }
    // The frame becomes text at once but is delivered when Settle runs the mailbox. The lambda
    // owns copies of the text and the link, and looks the handler up at that moment, because the
    // connection may have ended meanwhile; without a handler the frame is dropped.
    void InjectFrame(const Json::Value& frame)
    {
        const std::string text = Json::FastWriter().write(frame);
        std::shared_ptr<Link> l = link;
        mail.Post([l, text] {
            if (auto* h = l->Handler())
                h->OnReceiveMessage(text);
        });
    }

    // Must stay above emulator: members are built in the order of declaration, and the constructor
    // hands this clock to the emulator.
    testserver::TableManualClock tableClock;
    TableEmulator emulator;
    long long user = 0, table = 0, bot1 = 0, bot2 = 0;
    Mailbox mail;
    std::shared_ptr<Link> link;
    Poco::SharedPtr<CBJManualTransactionClock> clock;
    Poco::SharedPtr<QVTemplate::manager::CMessageManager> messages;
    Poco::SharedPtr<EmulatorQuery> query;
    Poco::AutoPtr<CBJTransactionManager> manager;
    RecordingListener listener;
    std::vector<long long> followed;
};

TEST_F(ManagerEmulatorTest, InitMessageGoesOutAndTheInitEventComesBack)
{
    Open();
    ASSERT_FALSE(link->sent.empty());
    EXPECT_EQ("{\"msg_type\":\"init_ws\",\"token\":\"user-token\",\"tid\":\"" + std::to_string(table) + "\"}",
              link->sent[0]);
    EXPECT_EQ(1u, link->sent.size()) << "one init message per connection";
    EXPECT_EQ(0, CountLog("user-token")) << "the token never reaches the log";
    // The join is the first release of the hand.
    EXPECT_EQ(ServerIds(emulator.GetGameId(table)), listener.Released("game"));
}

struct FaultCase
{
    const char* name;
    // Called after the hand has started and before the user's hit, so the fault lands on the
    // transactions of the hit and what follows it.
    std::function<void(TableEmulator&)> inject;
};

class ManagerFaultTest : public ManagerEmulatorTest, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(ManagerFaultTest, ListenerHearsExactlyTheServersOrder)
{
    Open();
    const long long game = emulator.GetGameId(table);
    StartScriptedHand();
    GetParam().inject(emulator);
    ASSERT_TRUE(UserMove("bj_hit").suc);
    Settle();
    ASSERT_TRUE(UserMove("bj_stand").suc);
    Settle();
    // A gap with something behind it is asked for after 10 s; a lost tail shows only as a silent
    // hand, asked for after 30 s. Either way the refill completes the run.
    Advance(30000);
    Ids released = listener.Released("game");
    EXPECT_EQ(ServerIds(game), released);
    // A frame that held nothing but ids already released must not reach the listener as an empty
    // run.
    for (const streamtest::Run& r : listener.runs)
        EXPECT_FALSE(r.ids.empty());
    EXPECT_EQ(0, listener.retryFailed);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ManagerFaultTest,
    ::testing::Values(FaultCase{"clean", [](TableEmulator&) {}},
                      FaultCase{"drop", [](TableEmulator& e) { e.DropGameTxns(1); }},
                      FaultCase{"duplicate", [](TableEmulator& e) { e.DuplicateGameTxns(3); }},
                      FaultCase{"reorder", [](TableEmulator& e) { e.ReorderNextGameTxns(); }},
                      FaultCase{"repeated_in_a_later_frame", [](TableEmulator& e) { e.RepeatNextGameTxnInLaterFrame(); }},
                      FaultCase{"held_past_two_frames", [](TableEmulator& e) { e.HoldNextGameTxnPastTwoFrames(); }},
                      FaultCase{"across_frames_and_within",
                                [](TableEmulator& e) {
                                    e.HoldNextGameTxnPastTwoFrames();
                                    e.RepeatNextGameTxnInLaterFrame();
                                    e.DuplicateGameTxns(1);
                                }},
                      FaultCase{"all_three",
                                [](TableEmulator& e) {
                                    e.ReorderNextGameTxns();
                                    e.DuplicateGameTxns(2);
                                    e.DropGameTxns(1);
                                }}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(ManagerEmulatorTest, TransactionHeldPastTwoFramesFillsItsGapWhenItComes)
{
    Open();
    const long long game = emulator.GetGameId(table);
    StartScriptedHand();
    emulator.HoldNextGameTxnPastTwoFrames();
    emulator.RepeatNextGameTxnInLaterFrame();
    ASSERT_TRUE(UserMove("bj_hit").suc);   // held back
    // Nothing was settled after the hit, so the stream still shows the old number and the stand
    // takes its sn from lastOwnGtid.
    ASSERT_TRUE(UserMove("bj_stand").suc); // first frame after it, repeated in the next
    // The held transaction waits for a second frame after it, and this stage change supplies one.
    ASSERT_TRUE(Move("bj_next_stage", {{"stage", "3"}}).suc);
    Settle();
    // The trace proves that both faults took place; without these checks the test would also pass
    // if the frames had gone out in order.
    bool heldSent = false, repeated = false;
    for (const std::string& line : emulator.Trace())
    {
        heldSent = heldSent || line.find("(held back)") != std::string::npos;
        repeated = repeated || line.find("repeat in a later frame") != std::string::npos;
    }
    ASSERT_TRUE(heldSent) << "the held transaction went out in a later frame";
    ASSERT_TRUE(repeated);
    EXPECT_TRUE(query->Calls().empty()) << "the push filled the gap, no query did";
    EXPECT_EQ(ServerIds(game), listener.Released("game"));
}

TEST_F(ManagerEmulatorTest, GapIsQueriedAfterTenSecondsAndRefilled)
{
    Open();
    const long long game = emulator.GetGameId(table);
    StartScriptedHand();
    // The query must start from the last of these ids, which the listener already has, so that the
    // answer covers the lost one right after it.
    const Ids before = listener.Released("game");
    emulator.DropGameTxns(1);
    ASSERT_TRUE(UserMove("bj_hit").suc); // lost on the way
    ASSERT_TRUE(UserMove("bj_stand").suc); // held behind the gap
    Settle();
    EXPECT_EQ(before, listener.Released("game"));
    // 9999 ms is one short of the limit and must cause no query; the single millisecond that
    // follows makes it 10000 and must cause exactly one.
    Advance(9999);
    EXPECT_TRUE(query->Calls().empty());
    Advance(1);
    ASSERT_EQ(1u, query->Calls().size());
    EXPECT_EQ("list_game_txn " + std::to_string(before.back()), query->Calls()[0]);
    EXPECT_EQ(ServerIds(game), listener.Released("game"));
}

TEST_F(ManagerEmulatorTest, RetryFailedAfterTheLastTimeOut)
{
    Open();
    StartScriptedHand();
    emulator.WithholdListAnswers(true);
    emulator.DropGameTxns(1);
    ASSERT_TRUE(UserMove("bj_hit").suc);
    ASSERT_TRUE(UserMove("bj_stand").suc);
    Settle();
    // One query goes out at 10, 20, 30 and 40 s. The time-out at 50 s sends no fifth query and
    // reports the failure once instead.
    for (int i = 0; i < 4; ++i)
        Advance(10000);
    EXPECT_EQ(4u, query->Calls().size());
    EXPECT_EQ(0, listener.retryFailed);
    Advance(10000);
    EXPECT_EQ(1, listener.retryFailed);
    EXPECT_EQ(4u, query->Calls().size());
}

TEST_F(ManagerEmulatorTest, PauseAndResumeDeliverTheQueuedRun)
{
    Open();
    const size_t runs = listener.runs.size();
    manager->PauseFiringTransactionEvent();
    ASSERT_TRUE(Bet(500).suc);
    Settle();
    EXPECT_EQ(runs, listener.runs.size());
    manager->ResumeFiringTransactionEvent();
    Settle();
    // What gathered during the pause comes out as one run, marked as queued.
    ASSERT_EQ(runs + 1, listener.runs.size());
    EXPECT_TRUE(listener.runs.back().queued);
    EXPECT_EQ(ServerIds(emulator.GetGameId(table)), listener.Released("game"));
}

TEST_F(ManagerEmulatorTest, NextGameSwitchesTheStream)
{
    Open();
    const long long first = emulator.GetGameId(table);
    StartScriptedHand();
    ASSERT_TRUE(UserMove("bj_hit").suc);
    ASSERT_TRUE(UserMove("bj_stand").suc);
    // After stages 3 and 4 the table has a new game id. The four moves are made before Settle, so
    // the table has already gone on while the stream is still following the first hand.
    ASSERT_TRUE(Move("bj_next_stage", {{"stage", "3"}}).suc);
    ASSERT_TRUE(Move("bj_next_stage", {{"stage", "4"}}).suc);
    Settle();
    const long long next = emulator.GetGameId(table);
    ASSERT_NE(first, next);
    EXPECT_EQ(ServerIds(first), listener.Released("game")) << "the next hand waits for the switch";
    const size_t firstCount = listener.gameTrans.size();
    manager->StartNextGame(next);
    Settle();
    ASSERT_GT(listener.gameTrans.size(), firstCount);
    Ids nextIds;
    for (size_t i = firstCount; i < listener.gameTrans.size(); ++i)
    {
        nextIds.push_back(listener.gameTrans[i]->GetTranId());
        EXPECT_EQ(next, listener.gameTrans[i]->GetGameId());
    }
    EXPECT_EQ(ServerIds(next), nextIds);
}

// A push frame with a single gift for the stream of pid. ptid counts within that player's stream
// alone. pgid is derived from it, so ptid 1 gives 901 and ptid 4 gives 904; two players can share
// a pgid, and the tests tell them apart by player id.
Json::Value GiftFrame(long long tableId, long long pid, long long ptid, long long from)
{
    Json::Value m(Json::objectValue);
    m["msg_type"] = "send_player_action";
    m["gamble_id"] = 2;
    m["room_id"] = 3;
    m["table_id"] = Json::Int64(tableId);
    m["player_id"] = Json::Int64(pid);
    Json::Value txn(Json::objectValue);
    txn["ptid"] = Json::Int64(ptid);
    Json::Value action(Json::objectValue);
    action["action"] = "recv_gift";
    action["pgid"] = Json::Int64(900 + ptid);
    action["frm_pid"] = Json::Int64(from);
    action["to_pid"] = Json::Int64(pid);
    action["iid"] = 12;
    action["dur"] = 60;
    txn["player_action"] = action;
    m["player_txn"].append(txn);
    return m;
}

TEST_F(ManagerEmulatorTest, GiftsToTwoOtherPlayersInTurnKeepTheTable)
{
    Open();
    followed = {bot1, bot2};
    // Both players use ids 1 and 2, taking turns. In one shared sequence the second id 1 would
    // look like a repeat and be lost.
    InjectFrame(GiftFrame(table, bot1, 1, user));
    InjectFrame(GiftFrame(table, bot2, 1, user));
    InjectFrame(GiftFrame(table, bot1, 2, user));
    InjectFrame(GiftFrame(table, bot2, 2, user));
    Settle();
    std::map<long long, Ids> perPlayer;
    for (const auto& t : listener.playerTrans)
        perPlayer[t->GetPlayerId()].push_back(t->GetTranId());
    EXPECT_EQ((Ids{1, 2}), perPlayer[bot1]);
    EXPECT_EQ((Ids{1, 2}), perPlayer[bot2]);
    // A gap in another player's stream is given up on, never reported as the table's failure.
    InjectFrame(GiftFrame(table, bot1, 4, user));
    Settle();
    // bot1 has 2 and now 4, so 3 is missing. 60 s is longer than the 50 s after which the table's
    // own stream reports failure in RetryFailedAfterTheLastTimeOut.
    for (int i = 0; i < 6; ++i)
        Advance(10000);
    EXPECT_EQ(0, listener.retryFailed);
    for (const std::string& call : query->Calls())
        EXPECT_EQ(0u, call.find("list_game_txn")) << "another player's stream cannot be asked for: " << call;
    EXPECT_TRUE(manager->IsListeningGameTransaction());
}

// The ids come in the order of delivery and are not sorted, because a late id may rightly follow a
// higher one, as in 1, 3, 2.
Ids PlayerIds(const RecordingListener& listener, long long pid)
{
    Ids ids;
    for (const auto& t : listener.playerTrans)
        if (t->GetPlayerId() == pid)
            ids.push_back(t->GetTranId());
    return ids;
}

TEST_F(ManagerEmulatorTest, AnotherPlayersStreamMadeWhileInTheBackgroundWaitsForTheForeground)
{
    Open();
    followed = {bot1};
    // Twice in the background (nested pauses), then a player the stream has not followed yet.
    manager->PauseFiringTransactionEvent();
    // The pause depth reaches 2 before bot1 has a scheduler. When his gift brings one into being,
    // it has to take over that depth: after the first resume 1 is left and it must still hold
    // back, after the second it releases.
    manager->PauseFiringTransactionEvent();
    InjectFrame(GiftFrame(table, bot1, 1, user));
    Settle();
    EXPECT_TRUE(PlayerIds(listener, bot1).empty()) << "nothing reaches the table while away";
    manager->ResumeFiringTransactionEvent();
    Settle();
    EXPECT_TRUE(PlayerIds(listener, bot1).empty()) << "pauses nest for the new stream too";
    manager->ResumeFiringTransactionEvent();
    Settle();
    EXPECT_EQ((Ids{1}), PlayerIds(listener, bot1));
    EXPECT_TRUE(listener.runs.back().queued);
    // Its count matches the others': the next stay in the background holds it back again.
    manager->PauseFiringTransactionEvent();
    InjectFrame(GiftFrame(table, bot1, 2, user));
    Settle();
    EXPECT_EQ((Ids{1}), PlayerIds(listener, bot1));
    manager->ResumeFiringTransactionEvent();
    Settle();
    EXPECT_EQ((Ids{1, 2}), PlayerIds(listener, bot1));
}

TEST_F(ManagerEmulatorTest, AManagerGoingAwayStopsAndJoinsEveryLoop)
{
    Open();
    followed = {bot1};
    InjectFrame(GiftFrame(table, bot1, 1, user));
    Settle();
    // These references keep the schedulers alive after the manager is gone, so that their loops
    // can still be asked about.
    std::vector<Poco::AutoPtr<CBJTransactionManager::PlayerScheduler>> players = {
        manager->GetOwnPlayerScheduler(), manager->GetOtherPlayerScheduler(bot1)};
    Poco::AutoPtr<CBJTransactionManager::GameScheduler> game = manager->GetGameScheduler();
    Poco::AutoPtr<CBJTransactionManager::TableScheduler> tableStream = manager->GetTableScheduler();
    ASSERT_FALSE(players[1].isNull());
    ASSERT_TRUE(game->GetIsListeningGameTranQueue());
    // Gone without a stop by its owner: nothing may go on running behind it.
    manager = nullptr;
    EXPECT_FALSE(game->GetIsListeningGameTranQueue());
    // A wait of 0 gives a loop no further time: it must have left by the time dropping the manager
    // returned.
    EXPECT_TRUE(game->WaitLoopLeft(0));
    EXPECT_TRUE(tableStream->WaitLoopLeft(0));
    for (auto& p : players)
        EXPECT_TRUE(p->WaitLoopLeft(0));
    // The fixture's own tear-down needs a manager.
    CBJTransactionManager::Options options;
    // The replacement gets neither a socket factory nor a listener; it gives TearDown schedulers
    // to stop and ask.
    options.messageManager = messages;
    options.clock = clock;
    options.query = query;
    manager = new CBJTransactionManager(user, options);
    followed.clear();
}

TEST_F(ManagerEmulatorTest, OwnGiftLostOnTheWayIsAskedForAndRefilled)
{
    Open();
    ASSERT_EQ(1, emulator.GiveGift(bot1, user, 12, 60));
    // Set after the first gift, so number 2 is the one lost. Number 3 arrives but waits behind it,
    // which leaves 1 as the sole delivery before the clock moves.
    emulator.DropPlayerTxns(1);
    ASSERT_EQ(2, emulator.GiveGift(bot2, user, 13, 60));
    ASSERT_EQ(3, emulator.GiveGift(bot1, user, 14, 60));
    Settle();
    EXPECT_EQ((Ids{1}), PlayerIds(listener, user));
    Advance(10000);
    ASSERT_EQ(1u, query->Calls().size());
    EXPECT_EQ("list_player_txn 1", query->Calls()[0]);
    ASSERT_EQ((Ids{1, 2, 3}), PlayerIds(listener, user));
    const long long items[] = {12, 13, 14};
    for (size_t i = 0; i < 3; ++i)
    {
        auto gift = listener.playerTrans[i]->GetPlayerAction().cast<QVTemplate::storage::CWSPlayerActionReceiveGift>();
        ASSERT_FALSE(gift.isNull()) << i;
        EXPECT_EQ(items[i], gift->GetItemId());
        EXPECT_EQ(user, gift->GetToPid());
    }
}

TEST_F(ManagerEmulatorTest, OwnGiftOfAGapGivenUpOnIsDeliveredOnceWhenItComes)
{
    Open();
    emulator.GiveGift(bot1, user, 12, 60);
    emulator.WithholdListAnswers(true);
    emulator.DropPlayerTxns(1);
    emulator.GiveGift(bot2, user, 13, 60); // lost
    emulator.GiveGift(bot1, user, 14, 60);
    Settle();
    // Five time-outs of 10 s use up the attempts for 2. A player's stream then skips the gap and
    // delivers 3, where the game stream would report a failure.
    for (int i = 0; i < 5; ++i)
        Advance(10000);
    ASSERT_EQ((Ids{1, 3}), PlayerIds(listener, user)) << "the stream gave up on 2";
    EXPECT_EQ(0, listener.retryFailed);
    // The server's answer comes after all, with everything the player has.
    emulator.WithholdListAnswers(false);
    // Asking from 0 brings back 1, 2 and 3. 1 and 3 were delivered before, so 2 alone is new and
    // comes after 3.
    ASSERT_TRUE(Act("list_player_txn", {{"ptid", "0"}}).suc);
    Settle();
    EXPECT_EQ((Ids{1, 3, 2}), PlayerIds(listener, user));
    ASSERT_TRUE(Act("list_player_txn", {{"ptid", "0"}}).suc);
    emulator.GiveGift(bot2, user, 15, 60);
    Settle();
    EXPECT_EQ((Ids{1, 3, 2, 4}), PlayerIds(listener, user)) << "never twice";
}

TEST_F(ManagerEmulatorTest, MessagesTheDispatcherDoesNotFileHaveNoEffect)
{
    Open();
    const size_t runs = listener.runs.size();
    Json::Value noType(Json::objectValue);
    noType["game_id"] = 1;
    InjectFrame(noType);
    Json::Value table(Json::objectValue);
    table["msg_type"] = "send_table_txn";
    InjectFrame(table);
    Json::Value emptyPlayer(Json::objectValue);
    emptyPlayer["msg_type"] = "send_player_action";
    emptyPlayer["player_id"] = Json::Int64(user);
    emptyPlayer["player_txn"] = Json::Value(Json::arrayValue);
    InjectFrame(emptyPlayer);
    // InjectFrame writes valid JSON, so broken text has to be posted by hand. Capturing this is
    // enough because the Settle below runs the lambda while the fixture is still there.
    mail.Post([this] {
        if (auto* h = link->Handler())
            h->OnReceiveMessage("not json");
    });
    Settle();
    EXPECT_EQ(runs, listener.runs.size());
    EXPECT_EQ(0, listener.retryFailed);
}

} // namespace
} // namespace streamtest

namespace streamtest {
namespace {

TEST_F(ManagerEmulatorTest, IdentityBeforeConnectingSendsNothing)
{
    // No socket exists yet, so the call stores the identity in the game scheduler and has nothing
    // to send it on.
    manager->InitializeWS("user-token", 2, 3, table);
    EXPECT_TRUE(link->sent.empty());
    EXPECT_EQ(table, manager->GetGameScheduler()->GetInGameIdentity()->GetTableId());
    EXPECT_FALSE(manager->HasSocket());
}

struct AddressCase
{
    const char* name;
    std::string host;
    int port;
    bool opens;
};

class SocketAddressTest : public ManagerEmulatorTest, public ::testing::WithParamInterface<AddressCase>
{
};

TEST_P(SocketAddressTest, OnlyAPlainHostAndPortGetTheToken)
{
    const AddressCase& c = GetParam();
    manager->StartListeningTransaction(c.host, c.port);
    Settle();
    EXPECT_EQ(c.opens, manager->HasSocket());
    if (c.opens)
        EXPECT_EQ((std::vector<std::string>{"established"}), listener.events);
    else
        EXPECT_EQ((std::vector<std::string>{"failed 1"}), listener.events);
    // An empty string is found in any text, so for the empty host a control character is looked up
    // instead. The accepted hosts are checked as well and must not be logged either.
    EXPECT_EQ(0, CountLog(c.host.empty() ? "\x01" : c.host)) << "the refused address is not echoed";
}

// A slash, an at-sign or a colon in the host is refused before a socket exists. Ports have to fit
// the TCP range of 1 to 65535, so 0 and 70000 fail while 443 and 8080 pass.
INSTANTIATE_TEST_SUITE_P(
    Addresses, SocketAddressTest,
    ::testing::Values(AddressCase{"loopback", "127.0.0.1", 8080, true},
                      AddressCase{"host_name", "table-3.example.net", 443, true},
                      AddressCase{"path_smuggled", "evil.example/steal", 80, false},
                      AddressCase{"credentials_smuggled", "user@evil.example", 80, false},
                      AddressCase{"port_in_host", "evil.example:99", 80, false},
                      AddressCase{"empty_host", "", 80, false},
                      AddressCase{"port_zero", "127.0.0.1", 0, false},
                      AddressCase{"port_too_large", "127.0.0.1", 70000, false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace streamtest

namespace streamtest {
namespace {

TEST_F(ManagerEmulatorTest, OnlyGameActionsStartTheSilentHandWatch)
{
    // The two messages sent here both carry an empty transaction list, so no transaction can be
    // what switches the mode. The game id needs more than 32 bits.
    Json::Value txn(Json::objectValue);
    txn["msg_type"] = "send_game_txn";
    txn["gamble_id"] = 2;
    txn["room_id"] = 3;
    txn["table_id"] = Json::Int64(table);
    txn["game_id"] = Json::Int64(5000000001LL);
    txn["game_txn"] = Json::Value(Json::arrayValue);
    manager->StartListeningTransaction("127.0.0.1", 9);
    Settle();
    manager->GetGameScheduler()->Reset();
    InjectFrame(txn);
    Settle();
    EXPECT_FALSE(manager->GetGameScheduler()->GetIsNormalMode());
    Json::Value action = txn;
    action["msg_type"] = "send_game_action";
    action["srv_ts"] = 1700000000;
    action["start_ts"] = 1700000005;
    InjectFrame(action);
    Settle();
    EXPECT_TRUE(manager->GetGameScheduler()->GetIsNormalMode()) << "even with no transaction in it";
}

TEST_F(ManagerEmulatorTest, ListenerFailureInAConnectionEventIsLoggedAndSwallowed)
{
    listener.throwOnRun = true;
    // The slash makes the manager refuse the host and report it to the listener, which throws. The
    // log is read without Settle, so the event must have been fired, and the exception caught,
    // inside this call.
    manager->StartListeningTransaction("bad/host", 80);
    EXPECT_EQ(1, CountLog("CBJTransactionManager::FireTransactionConnectionFailedEvent std::exception caught"));
    listener.throwOnRun = false;
    manager->StartListeningTransaction("127.0.0.1", 9);
    Settle();
    EXPECT_TRUE(manager->HasSocket()) << "the manager stays usable";
}

} // namespace
} // namespace streamtest

namespace streamtest {
namespace {

TEST_F(ManagerEmulatorTest, TransactionIdsWithoutRoomForTheirNeighboursAreRefusedWhenRead)
{
    // An id needs room for the one before and the one after it. kMax + 1 and kMin - 1 do not fit
    // in a long long, and signed overflow is undefined, so both ends are refused when read, while
    // kMax - 1 and kMin + 1 still have both neighbours and are accepted.
    const long long kMax = std::numeric_limits<long long>::max();
    const long long kMin = std::numeric_limits<long long>::min();
    // The records themselves, each kind by its own key.
    struct RecordCase
    {
        const char* key;
        long long id;
        bool accepted;
    };
    const RecordCase records[] = {
        {"gtid", kMax, false}, {"gtid", kMin, false}, {"gtid", kMax - 1, true},
        {"ttid", kMax, false}, {"ptid", kMax, false}, {"ptid", kMin + 1, true},
    };
    for (const RecordCase& c : records)
    {
        Json::Value json(Json::objectValue);
        json[c.key] = Json::Int64(c.id);
        Poco::AutoPtr<CBJTransactionBase> tran;
        if (std::string(c.key) == "gtid")
            tran = new CBJGameTransaction();
        else if (std::string(c.key) == "ttid")
            tran = new CBJTableTransaction();
        else
            tran = new CBJPlayerTransaction();
        EXPECT_EQ(tran->Map(json).GetFinalReturnCode() >= 0, c.accepted) << c.key << " " << c.id;
    }

    // Whole frames: nothing of a message carrying such an id reaches a stream.
    Open();
    const size_t runs = listener.runs.size();
    struct FrameCase
    {
        const char* type;
        const char* list;
        const char* key;
        long long id;
    };
    const FrameCase frames[] = {
        {"send_game_action", "game_txn", "gtid", kMax},
        {"send_game_txn", "game_txn", "gtid", kMax},
        {"send_player_action", "player_txn", "ptid", kMax},
        {"send_player_action", "player_txn", "ptid", kMin},
    };
    for (const FrameCase& c : frames)
    {
        Json::Value frame(Json::objectValue);
        frame["msg_type"] = c.type;
        frame["game_id"] = 1;
        frame["player_id"] = Json::Int64(user);
        Json::Value tran(Json::objectValue);
        tran[c.key] = Json::Int64(c.id);
        frame[c.list].append(tran);
        InjectFrame(frame);
    }
    Settle();
    EXPECT_EQ(runs, listener.runs.size());
}

} // namespace
} // namespace streamtest
