/*
 * Checks what becomes of a player's request: how a refused one is judged against the transactions
 * held for the hand, how long a server task waits before it posts, and what the manager's calls
 * send. The resolver cases fill a transaction scheduler by hand, add a refused request and run
 * Resolve. The outcome shows in SendingManager, which records requests instead of queuing them, in
 * the handler's replies, in the recorded queries and in the debug log. A request can end in four
 * ways: sent again, answered as already taken, declined, or kept until the missing transactions
 * arrive.
 */
#include "StreamFixture.h"

#include "QVTemplate/storage/action/game/CActionGameStartGame.h"
#include "blackjack/storage/CBJDealer.h"

#include "blackjack/manager/CBJBlackJackManager.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/server/CBJGameActionServerData.h"
#include "blackjack/task/CBJServerTask.h"
#include "blackjack/transaction/CBJConflictResolver.h"
#include "blackjack/transaction/TBJTransactionScheduler.h"
#include "blackjack/transaction/model/CBJGameStatus.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "android/ConsoleLog.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/action/game/CWSGameActionSendGift.h"

#include <map>

namespace streamtest {
namespace {

using blackjack::manager::CBJBlackJackManager;
using blackjack::server::CBJGameActionServerData;
using QVTemplate::server::CQVServerData;


// Records what would be sent instead of queuing a task.
class SendingManager : public CBJBlackJackManager
{
public:
    // The core group may be null here because the override below records the request and queues no
    // task.
    SendingManager() : CBJBlackJackManager(Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup>()) {}
    struct Sent
    {
        QVTemplate::task::IServerHandler* handler;
        Poco::AutoPtr<CQVServerData> data;
        int op;
    };
    // The data is kept by reference count, so a test can look at it after the call; the handler is
    // a plain pointer and must outlive the record.
    void SendServerData(const long long&, Handler* handler, const Poco::AutoPtr<CQVServerData>& data,
                        int operation) override
    {
        sent.push_back(Sent{handler, data, operation});
    }
    std::vector<Sent> sent;
};

// Gives the resolver a handler whose address can be compared; it ignores what it is told.
class NullServerHandler : public QVTemplate::task::IServerHandler
{
public:
    void OnTaskCompleted(int, int, QVTemplate::task::CAbstractTaskPtr) override {}
    void OnServerCompleted(int, int, Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator>,
                           Poco::AutoPtr<CQVServerData>) override
    {
    }
};

struct HeldTran
{
    long long id;
    long long pid;
    int kind; // an EBJTransactionType, or -1 for a gift action
};

struct ResolveCase
{
    const char* name;
    // The number the refused request carried. The range in question runs from sn + 1 to currentSn:
    // 41 and 44 give 42 to 44, while 44 and 44 give an empty range.
    long long sn;
    long long currentSn;
    std::vector<HeldTran> held;
    bool resent;
    long long resentSn;
    const char* log; // expected debug line, or "" for none of the resolver's
    size_t itemsLeft;
    size_t gapQueries = 0; // the server asked at once for what follows the last released id
};

const long long P = 501, OTHER = 502, GAME = 9000000001LL;

class ConflictResolverTest : public StreamTest, public ::testing::WithParamInterface<ResolveCase>
{
};

TEST_P(ConflictResolverTest, ResendsWithTheNewerNumberOrDeclines)
{
    const ResolveCase& c = GetParam();
    // The lines compared below are written at debug level, so that level has to be on before the
    // resolver runs.
    ScopedDebugLog debug;
    Poco::SharedPtr<Poco::Mutex> shared(new Poco::Mutex());
    Poco::SharedPtr<RecordingQuery> query(new RecordingQuery());
    Poco::AutoPtr<TBJTransactionScheduler<CBJGameTransaction>> game(
        new TBJTransactionScheduler<CBJGameTransaction>(nullptr, shared, query));
    // The resolver compares a request's game with the current one, so the scheduler must be on
    // GAME before the refusal is judged.
    game->SetCurrentTranCatId(GAME);
    for (const HeldTran& h : c.held)
    {
        // A kind of -1 matches no type; the action set below is what makes the transaction a gift.
        // It is replaced before the transaction is added, so the scheduler does not see the first
        // one.
        Poco::AutoPtr<CBJGameTransaction> t = GameTran(h.id, h.pid, static_cast<EBJTransactionType>(h.kind), GAME);
        if (h.kind < 0)
            t->SetAction(CBJTransactionBase::ActionPtr(new QVTemplate::storage::CWSGameActionSendGift()));
        game->AddTransaction(GAME, {t});
    }
    Poco::SharedPtr<SendingManager> manager(new SendingManager());
    CBJConflictResolver resolver;
    resolver.SetGameTranScheduler(game);
    resolver.SetBlackJackManager(manager);

    Poco::SharedPtr<CBJGameActionServerData> request(new CBJGameActionServerData(blackjack::storage::EBJActionType_Hit));
    request->SetGameId(GAME);
    request->SetPid(P);
    request->SetSnForCheck(c.sn);
    NullServerHandler handler;
    Poco::SharedPtr<CBJConflictItem> item(new CBJConflictItem());
    item->SetFromGameTransId(c.sn + 1);
    item->SetTargetGameTransId(c.currentSn);
    item->SetPid(P);
    item->SetOp(3005);
    item->SetServerDataAction(request);
    item->SetHandler(&handler);
    resolver.AddConflictItem(item);
    // Lines written while the case was being set up must not count; what is left comes from
    // Resolve.
    android::LogCapture::Clear();
    resolver.Resolve();

    ASSERT_EQ(c.resent ? 1u : 0u, manager->sent.size());
    if (c.resent)
    {
        const SendingManager::Sent& s = manager->sent[0];
        EXPECT_EQ(&handler, s.handler);
        EXPECT_EQ(3005, s.op);
        EXPECT_EQ(5, s.data->GetRetryCount());
        auto* copy = dynamic_cast<const CBJGameActionServerData*>(s.data->GetAction().get());
        ASSERT_NE(nullptr, copy);
        EXPECT_NE(request.get(), copy) << "the request is sent as a copy";
        EXPECT_EQ(c.resentSn, copy->GetSnForCheck());
        EXPECT_EQ(GAME, copy->GetGameId());
    }
    EXPECT_EQ(c.itemsLeft, resolver.GetConflictItemList().size());
    EXPECT_EQ(c.itemsLeft > 0, resolver.HasHeldItems());
    EXPECT_EQ(c.gapQueries, query->Calls().size());
    if (*c.log)
        EXPECT_EQ(1, CountLog(c.log));
    else
        EXPECT_EQ(0, CountLog("CBJConflictResolver::Resolve"));
}

const int DEAL = EBJTransactionType_Deal, STAND = EBJTransactionType_Stand, GIFT = -1,
          NEXT = EBJTransactionType_Next, SET_BET = EBJTransactionType_SetBet;

// A resend carries the id of the player's own last transaction in the range, provided the range is
// complete and holds none of his decisions. In the first case 42 to 44 are there and the stand at
// 43 is another player's, so 44 goes out. Without 43 the request is kept and one query is made.
// For a hit, a deal, a gift and a bet are no decisions; a stand and a next-stage move are.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConflictResolverTest,
    ::testing::Values(
        ResolveCase{"all_held_no_decision_resends", 41, 44, {{42, P, DEAL}, {43, OTHER, STAND}, {44, P, DEAL}}, true, 44, "", 0},
        ResolveCase{"missing_id_is_logged_held_and_asked_for", 41, 44, {{42, P, DEAL}, {44, P, DEAL}}, false, 0,
                    "failed to get tran list for game id 9000000001 pid 501 from tid 42 to tid 44", 1, 1},
        ResolveCase{"own_decision_declines", 41, 44, {{42, P, DEAL}, {43, OTHER, DEAL}, {44, P, STAND}}, false, 0,
                    "unable to resolve the conflict for game id 9000000001 pid 501 from tid 42 to tid 44", 0},
        ResolveCase{"next_stage_counts_as_a_decision", 41, 42, {{42, P, NEXT}}, false, 0, "unable to resolve", 0},
        ResolveCase{"empty_range_sends_nothing", 44, 44, {{44, P, DEAL}}, false, 0, "", 0},
        ResolveCase{"gifts_are_not_decisions", 41, 43, {{42, P, GIFT}, {43, P, SET_BET}}, true, 43, "", 0},
        ResolveCase{"no_transaction_of_the_player_sends_nothing", 41, 42, {{42, OTHER, STAND}}, false, 0, "", 0}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return std::string(info.param.name); });

// One resolver over a game scheduler of its own, with what it sends and answers recorded.
class ConflictHoldTest : public StreamTest
{
public:
    // Keeps the replies the resolver makes itself when it finds that the server had taken the
    // request. They come through the same call as a real server answer, here without a
    // communicator to look at.
    class RecordingHandler : public QVTemplate::task::IServerHandler
    {
    public:
        void OnTaskCompleted(int, int, QVTemplate::task::CAbstractTaskPtr) override {}
        void OnServerCompleted(int code, int op, Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator>,
                               Poco::AutoPtr<CQVServerData> data) override
        {
            replies.push_back(Reply{code, op, data});
        }
        struct Reply
        {
            int code;
            int op;
            Poco::AutoPtr<CQVServerData> data;
        };
        std::vector<Reply> replies;
    };

    void SetUp() override
    {
        StreamTest::SetUp();
        game = new TBJTransactionScheduler<CBJGameTransaction>(nullptr, new Poco::Mutex(), query);
        game->SetCurrentTranCatId(GAME);
        resolver.SetGameTranScheduler(game);
        resolver.SetBlackJackManager(manager);
    }
    // A bet of 0 leaves the action as GameTran made it. Ids may be added in any order and with
    // gaps, which is how the tests make a transaction late.
    void Hold(long long id, long long pid, int kind, long long bet = 0)
    {
        Poco::AutoPtr<CBJGameTransaction> t = GameTran(id, pid, static_cast<EBJTransactionType>(kind), GAME);
        if (bet > 0)
            t->GetAction().cast<CBJGameAction>()->SetBet(bet);
        game->AddTransaction(GAME, {t});
    }
    // The server refused a request of P carrying `sn`; its number is `currentSn`.
    void Refused(blackjack::storage::EBJActionType type, int op, long long sn, long long currentSn, int hand = 0)
    {
        Poco::SharedPtr<CBJGameActionServerData> request(new CBJGameActionServerData(type));
        request->SetGameId(GAME);
        request->SetPid(P);
        request->SetHand(hand);
        request->SetSnForCheck(sn);
        // The amount asked for. Tests give the server's own bet another amount, so that a reply
        // shows which of the two it was built from.
        request->SetInputParam1("500");
        Poco::SharedPtr<CBJConflictItem> item(new CBJConflictItem());
        item->SetFromGameTransId(sn + 1);
        item->SetTargetGameTransId(currentSn);
        item->SetPid(P);
        item->SetOp(op);
        item->SetServerDataAction(request);
        item->SetHandler(&handler);
        resolver.AddConflictItem(item);
        // Resolving at once makes the first pass part of the refusal; a test calls Resolve again
        // for the passes that follow.
        resolver.Resolve();
    }
    // Gives null if the data holds another kind of action. The pointer belongs to data and is good
    // for as long as data is.
    const CBJGameActionServerData* Action(const Poco::AutoPtr<CQVServerData>& data) const
    {
        return dynamic_cast<const CBJGameActionServerData*>(data->GetAction().get());
    }

    ScopedDebugLog debug;
    Poco::SharedPtr<RecordingQuery> query = new RecordingQuery();
    Poco::AutoPtr<TBJTransactionScheduler<CBJGameTransaction>> game;
    Poco::SharedPtr<SendingManager> manager = new SendingManager();
    CBJConflictResolver resolver;
    RecordingHandler handler;
};

struct HeldCase
{
    const char* name;
    // What happens between the first pass, which keeps the request, and the second, which decides
    // it.
    std::function<void(ConflictHoldTest&)> then;
    size_t sent;
    long long sentSn;
    const char* log; // the line the second pass writes
    size_t itemsLeft;
};

class ConflictHeldTest : public ConflictHoldTest, public ::testing::WithParamInterface<HeldCase>
{
};

TEST_P(ConflictHeldTest, ARequestHeldForItsGapIsDecidedWhenTheStreamMovesOn)
{
    const HeldCase& c = GetParam();
    // The range is 42 to 44 and 43 is left out, so the first pass has to keep the request. The
    // query starts from 0 because no loop has released anything here, although 42 and 44 are
    // already held.
    Hold(42, P, DEAL);
    Hold(44, OTHER, DEAL);
    Refused(blackjack::storage::EBJActionType_Hit, 3005, 41, 44);
    ASSERT_EQ(1u, resolver.GetConflictItemList().size()) << "43 has not arrived: the request waits";
    ASSERT_EQ(1u, query->Calls().size()) << "and the gap is asked for at once";
    EXPECT_EQ(0, query->Calls()[0].id) << "from the last id the stream released";
    android::LogCapture::Clear();
    c.then(*this);
    resolver.Resolve();
    ASSERT_EQ(c.sent, manager->sent.size());
    if (c.sent)
    {
        EXPECT_EQ(3005, manager->sent[0].op);
        EXPECT_EQ(&handler, manager->sent[0].handler);
        EXPECT_EQ(c.sentSn, Action(manager->sent[0].data)->GetSnForCheck());
    }
    EXPECT_EQ(c.itemsLeft, resolver.GetConflictItemList().size());
    EXPECT_EQ(1u, query->Calls().size()) << "the gap is asked for once; the stream's own recovery goes on";
    EXPECT_TRUE(handler.replies.empty());
    // An empty log leaves the log unchecked here, while in ResolveCase it stands for no line of
    // the resolver at all.
    if (*c.log)
    {
        EXPECT_EQ(1, CountLog(c.log));
    }
}

// With 43 in place the hit goes out with 42, the player's own last id, and not with the target 44,
// which belongs to another player. A stand of his own at 43 declines it. If nothing arrives, the
// item stays and the failure is logged again. A new current game id drops it with a line of its
// own, and Clear empties the list without sending.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConflictHeldTest,
    ::testing::Values(
        HeldCase{"the_gap_arrives_and_the_request_goes_out",
                 [](ConflictHoldTest& t) { t.Hold(43, OTHER, STAND); }, 1, 42, "", 0},
        HeldCase{"the_gap_holds_a_decision_of_the_player",
                 [](ConflictHoldTest& t) { t.Hold(43, P, STAND); }, 0, 0,
                 "unable to resolve the conflict for game id 9000000001 pid 501 from tid 42 to tid 44", 0},
        HeldCase{"still_missing", [](ConflictHoldTest&) {}, 0, 0, "failed to get tran list", 1},
        HeldCase{"the_hand_is_over",
                 [](ConflictHoldTest& t) { t.game->SetCurrentTranCatId(GAME + 1); }, 0,
                 0, "gave up waiting, the hand is over", 0},
        HeldCase{"the_table_was_left", [](ConflictHoldTest& t) { t.resolver.Clear(); },
                 0, 0, "", 0}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

TEST_F(ConflictHoldTest, ARefusedRequestOfAnEarlierHandIsNotHeld)
{
    Hold(42, P, DEAL);
    // The scheduler has moved on before the refusal comes in, so the missing ids of the earlier
    // hand are not worth a query: the failure is logged once and the request is dropped.
    game->SetCurrentTranCatId(GAME + 1);
    Refused(blackjack::storage::EBJActionType_Hit, 3005, 41, 44);
    EXPECT_TRUE(resolver.GetConflictItemList().empty());
    EXPECT_TRUE(query->Calls().empty());
    EXPECT_EQ(1, CountLog("failed to get tran list"));
}

TEST_F(ConflictHoldTest, TheOwnBetInTheRangeIsTheRefusedBetTakenByTheServer)
{
    // The range is 42 to 43. The other player's bet of 100 at 42 is no answer to the request, and
    // 43 is missing, so it waits. Once the player's own bet of 700 is there, the resolver answers
    // the handler itself: the request asked for 500, but the reply gives 700 and id 43.
    Hold(42, OTHER, SET_BET, 100);
    Refused(blackjack::storage::EBJActionType_SetBet, 3004, 41, 43);
    ASSERT_TRUE(handler.replies.empty()) << "43 has not arrived";
    Hold(43, P, SET_BET, 700);
    resolver.Resolve();
    EXPECT_TRUE(manager->sent.empty()) << "the bet is not sent again";
    EXPECT_TRUE(resolver.GetConflictItemList().empty());
    ASSERT_EQ(1u, handler.replies.size());
    const ConflictHoldTest::RecordingHandler::Reply& r = handler.replies[0];
    EXPECT_EQ(0, r.code);
    EXPECT_EQ(3004, r.op);
    EXPECT_TRUE(r.data->GetSuc());
    EXPECT_EQ(0, r.data->GetSrvTs()) << "a reply made here carries no server time";
    const CBJGameActionServerData* action = Action(r.data);
    ASSERT_NE(nullptr, action);
    EXPECT_EQ(43, action->GetTransId()) << "the bet's place in the sequence";
    EXPECT_EQ("700", action->GetInputParam1()) << "what the server took, not what was asked";
    EXPECT_EQ(GAME, action->GetGameId());
    EXPECT_EQ(P, action->GetPid());
    EXPECT_EQ(1, CountLog("the request was taken for game id 9000000001 pid 501 OP 3004 as tid 43"));

    // Another player's bet, or a bet found for a request that is not one, is no answer.
    Refused(blackjack::storage::EBJActionType_Hit, 3005, 42, 43);
    EXPECT_EQ(1u, manager->sent.size()) << "a hit is sent again past the bet";
    EXPECT_EQ(1u, handler.replies.size());
}

struct DecisionCase
{
    const char* name;
    blackjack::storage::EBJActionType request;
    int op;
    int hand;                                // of the request; -1 for insurance
    std::vector<std::pair<int, int>> decisions; // the player's in the range: kind and hand, from id 42 on
    bool taken;
};

class TakenDecisionTest : public ConflictHoldTest, public ::testing::WithParamInterface<DecisionCase>
{
};

// The player's own move refused while the server had taken it: his first decision in the range
// is that move. Anything else there is a decision the request did not know of.
TEST_P(TakenDecisionTest, OnlyTheFirstDecisionOfTheSameKindAndHandIsTheRequestTaken)
{
    const DecisionCase& c = GetParam();
    // Decisions are numbered from 42 without gaps, and id ends one past the last. With two of them
    // it is 44, so id - 1 makes the range 42 to 43; with one the range is 42 alone.
    long long id = 42;
    for (const auto& d : c.decisions)
    {
        Poco::AutoPtr<CBJGameTransaction> t = GameTran(id, P, static_cast<EBJTransactionType>(d.first), GAME);
        t->GetAction().cast<CBJGameAction>()->SetHandIndex(d.second);
        game->AddTransaction(GAME, {t});
        ++id;
    }
    Refused(c.request, c.op, 41, id - 1, c.hand);
    EXPECT_TRUE(manager->sent.empty()) << "a decision in the range is never sent past";
    EXPECT_TRUE(resolver.GetConflictItemList().empty());
    ASSERT_EQ(c.taken ? 1u : 0u, handler.replies.size());
    EXPECT_EQ(c.taken ? 0 : 1, CountLog("unable to resolve the conflict"));
    if (!c.taken)
        return;
    EXPECT_EQ(c.op, handler.replies[0].op);
    EXPECT_TRUE(handler.replies[0].data->GetSuc());
    EXPECT_EQ(42, Action(handler.replies[0].data)->GetTransId()) << "the first decision's place in the sequence";
}

const int HIT = EBJTransactionType_Hit, INSURE = EBJTransactionType_Insure;

// Insurance is asked for with hand -1 and still matches a decision on hand 0. A hit followed by a
// stand is taken because the hit comes first; the other way round the stand comes first and the
// request is declined. A refused bet looks for a bet, so the hit at 42 counts against it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TakenDecisionTest,
    ::testing::Values(
        DecisionCase{"hit_then_stand", blackjack::storage::EBJActionType_Hit, 3005, 0, {{HIT, 0}, {STAND, 0}}, true},
        DecisionCase{"stand_of_the_second_hand", blackjack::storage::EBJActionType_Stand, 3006, 1, {{STAND, 1}}, true},
        DecisionCase{"insurance", blackjack::storage::EBJActionType_Insure, 3009, -1, {{INSURE, 0}}, true},
        DecisionCase{"a_stand_before_the_hit", blackjack::storage::EBJActionType_Hit, 3005, 0,
                     {{STAND, 0}, {HIT, 0}}, false},
        DecisionCase{"a_hit_of_another_hand", blackjack::storage::EBJActionType_Hit, 3005, 1, {{HIT, 0}}, false},
        DecisionCase{"a_bet_is_no_decision", blackjack::storage::EBJActionType_SetBet, 3004, -1, {{HIT, 0}}, false}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

TEST_F(ConflictHoldTest, ARequestIsSentAgainAtMostFiveTimesAHand)
{
    // kMaxResends is 5, so the loop below refuses the hit six times, with sn 41 to 46. Each
    // refusal has a range of one id, 42 to 47 in turn, and finds a deal there, which allows a
    // resend. Five go out and the sixth is logged instead. The deals reach to 52, so no refusal
    // here meets a gap.
    for (long long id = 42; id <= 52; ++id)
        Hold(id, P, DEAL);
    for (long long sn = 41; sn < 41 + CBJConflictResolver::kMaxResends + 1; ++sn)
        Refused(blackjack::storage::EBJActionType_Hit, 3005, sn, sn + 1);
    EXPECT_EQ(static_cast<size_t>(CBJConflictResolver::kMaxResends), manager->sent.size());
    EXPECT_EQ(1, CountLog("stopped re-sending for game id 9000000001 pid 501 OP 3005 after 5 times"));
    Refused(blackjack::storage::EBJActionType_Hit, 3005, 47, 48, 1);
    EXPECT_EQ(static_cast<size_t>(CBJConflictResolver::kMaxResends) + 1, manager->sent.size())
        << "another hand of the player counts apart";
}

TEST(ConflictResolverGuards, MissingPartsThrow)
{
    CBJConflictResolver resolver;
    // The item is blank and the resolver has neither a scheduler nor a manager, so Resolve must
    // throw instead of passing the item over.
    resolver.AddConflictItem(new CBJConflictItem());
    EXPECT_THROW(resolver.Resolve(), Poco::NullPointerException);
    EXPECT_THROW(resolver.IsNonByPassAction(Poco::AutoPtr<CBJGameTransaction>()), Poco::NullPointerException);
    EXPECT_FALSE(resolver.IsNonByPassAction(new CBJGameTransaction())) << "no action is no decision";
}

// ----------------------------------------------------------------------------- server task

struct DelayCase
{
    const char* name;
    float retrySec;
    // Milliseconds handed to the sleeper, call by call. An empty list means that the task must not
    // sleep.
    std::vector<long> waits;
    bool refused;
};

class ServerTaskDelayTest : public StreamTest, public ::testing::WithParamInterface<DelayCase>
{
protected:
    void TearDown() override
    {
        // The sleeper is set on the class and not on one task, and the test's lambda refers to its
        // local waits. Left in place, it could be called by a later task after waits is gone.
        blackjack::task::CBJServerTask::SetSleeper(nullptr);
        StreamTest::TearDown();
    }
};

TEST_P(ServerTaskDelayTest, WaitsTheServersDelayUpToItsLimit)
{
    const DelayCase& c = GetParam();
    std::vector<long> waits;
    blackjack::task::CBJServerTask::SetSleeper([&](long ms) { waits.push_back(ms); });
    Poco::AutoPtr<CQVServerData> data(new CQVServerData());
    data->SetRetrySec(c.retrySec);
    Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> communicator(new QVTemplate::server::CQVServerCommunicator());
    communicator->SetServerData(data);
    communicator->SetOperation(3005);
    Poco::AutoPtr<blackjack::task::CBJServerTask> task(new blackjack::task::CBJServerTask(
        1, Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup>(), nullptr, communicator));
    // Run is called directly on the test's thread, so waits is complete when it returns. The
    // sleeper just records, so even the 30 s case takes no such time.
    const int code = task->Run();
    EXPECT_EQ(c.waits, waits);
    if (c.refused)
        EXPECT_EQ(blackjack::task::CBJServerTask::kRetryDelayRefused, code);
    else
        EXPECT_NE(0, code) << "nothing listens, so the post itself fails";
}

// The delay is given in seconds and waited in milliseconds, so 1.5 becomes 1500. 30 is still
// waited in full, 30.5 is refused without waiting at all, and a negative value counts as no delay.
// These values are exact in a float, so the limit is not blurred by rounding.
INSTANTIATE_TEST_SUITE_P(Cases, ServerTaskDelayTest,
                         ::testing::Values(DelayCase{"none", 0.0f, {}, false},
                                           DelayCase{"one_and_a_half_seconds", 1.5f, {1500}, false},
                                           DelayCase{"thirty_seconds_is_the_limit", 30.0f, {30000}, false},
                                           DelayCase{"over_thirty_is_a_failure", 30.5f, {}, true},
                                           DelayCase{"negative_is_ignored", -2.0f, {}, false}),
                         [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

TEST(BlackJackManagerRetry, ResendsWhileTheCountLastsThenStops)
{
    SendingManager manager;
    Poco::AutoPtr<CQVServerData> data(new CQVServerData());
    data->SetRetryCount(1);
    NullServerHandler handler;
    // The count is lowered in the data object itself: the first resend takes it from 1 to 0, and
    // the second call finds 0 and sends nothing.
    manager.RetrySendingServerData(7, &handler, data, 3006);
    ASSERT_EQ(1u, manager.sent.size());
    EXPECT_EQ(0, data->GetRetryCount());
    manager.RetrySendingServerData(8, &handler, data, 3006);
    EXPECT_EQ(1u, manager.sent.size()) << "count used up: nothing more is sent";
}

} // namespace
} // namespace streamtest

namespace streamtest {
namespace {

TEST(BlackJackManagerRequests, LeaveNowOrAfterTheGameAndTheirOperations)
{
    SendingManager manager;
    Poco::SharedPtr<blackjack::storage::CBJGameInfo> state(new blackjack::storage::CBJGameInfo());
    state->SetGameId(5000000001LL);
    // The flag of LeaveGame chooses the action: true sends leave_game, false leave_after_game,
    // both under operation 3002. Null handlers will do, because the recording override does not
    // call them.
    manager.LeaveGame(1, nullptr, state, 4300000000LL, true, 7);
    manager.LeaveGame(2, nullptr, state, 4300000000LL, false, 7);
    manager.JoinGame(3, nullptr, 3, 7001, true);
    manager.Stand(4, nullptr, state, 0, false);
    manager.NextGameStage(5, nullptr, state, 3);
    manager.GetTable(6, nullptr, 3, 0, 0);
    // The start carries the dealer's own sequence number.
    state->SetPlayerSN(0, 9);
    Poco::SharedPtr<blackjack::storage::CBJDealer> dealer(new blackjack::storage::CBJDealer());
    // Player 0 has the number 9 in the game info and the dealer has 12. The two differ so that the
    // check at the end shows which one the start request read.
    dealer->SetSN(12);
    state->SetDealer(dealer);
    manager.StartGame(7, nullptr, state);
    ASSERT_EQ(7u, manager.sent.size());
    // The three arrays run in the order of the calls above. A stand and a stage change are both
    // perform_act, and the operations 3006 and 3014 tell them apart.
    const char* actions[] = {"leave_game", "leave_after_game", "join_game", "perform_act", "perform_act", "get_table",
                             "start_game"};
    const int ops[] = {3002, 3002, 3001, 3006, 3014, 3000, 3003};
    // Every request may be sent again as often as the envelope allows.
    const int retries[] = {5, 5, 5, 5, 5, 5, 5};
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(actions[i], manager.sent[i].data->GetAction()->GetAction()) << i;
        EXPECT_EQ(ops[i], manager.sent[i].op) << i;
        EXPECT_EQ(retries[i], manager.sent[i].data->GetRetryCount()) << i;
    }
    auto start = manager.sent[6].data->GetAction().cast<QVTemplate::storage::CActionGameStartGame>();
    ASSERT_FALSE(start.isNull());
    EXPECT_EQ(12, start->GetSnForCheck());
}

} // namespace
} // namespace streamtest

namespace streamtest {
namespace {

// The status request is the table's status record, so its reply is read as the game's status.
TEST(BlackJackManagerRequests, GameStatusAsksForTheTablesGameAndReadsItsStatus)
{
    SendingManager manager;
    Poco::SharedPtr<blackjack::storage::CBJGameInfo> state(new blackjack::storage::CBJGameInfo());
    state->SetRoomId(3);
    state->SetTableId(7001);
    state->SetGameId(5000000001LL);
    manager.GetGameStatus(9, nullptr, state, true);
    ASSERT_EQ(1u, manager.sent.size());
    EXPECT_EQ(3011, manager.sent[0].op);
    // One object plays both parts: it writes the request and later reads the reply into itself.
    // The cast gives null if the request is of another type.
    Poco::SharedPtr<blackjack::transaction::CBJGameStatus> status =
        manager.sent[0].data->GetAction().cast<blackjack::transaction::CBJGameStatus>();
    ASSERT_FALSE(status.isNull());
    Json::Value request;
    status->PopulateRequest(request);
    EXPECT_EQ("get_game_status", request["action"].asString());
    EXPECT_EQ(3, request["room_id"].asInt());
    EXPECT_EQ(7001, request["table_id"].asInt64());
    EXPECT_EQ(5000000001LL, request["game_id"].asInt64());
    EXPECT_EQ("1", request["direct"].asString());

    Json::Value reply;
    // seat_order has two entries but player_list has one, so the count of 1 below shows that the
    // players are read from player_list.
    ASSERT_TRUE(Json::Reader().parse(R"({"stage":2,"seat_order":[0,12],"player_list":[{"pid":12,"seat":1}]})", reply));
    ASSERT_TRUE(status->ProcessResponse(reply));
    EXPECT_EQ(2, status->GetGameStage());
    EXPECT_EQ(1u, status->GetPlayerList().size());
}

} // namespace
} // namespace streamtest
