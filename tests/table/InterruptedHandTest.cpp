// A hand cut short: the app goes away mid-hand, the table finishes the hand on its own time-outs,
// and the next build of the lobby settles it from the reward-claim queue, once.
#include "TableFixture.h"
#include "support/PopupQueue.h"

#include "blackjack/manager/CBJManagerHandler.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/popup/CLevelUpPopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/manager/IRetryClaimRewardHandler.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"

namespace tabletest {
namespace {

using QVTemplate::controller::CPopupQueueController;
using QVTemplate::storage::CRetryClaimResultInfo;

// What the queue holds, one line a popup: "message <title>|<text>" or "level-up <level>".
std::vector<std::string> QueuedPopups()
{
    std::vector<std::string> out;
    for (const QVTemplate::storage::CPopupQueue::CEntryPtr& entry : screentest::QueueEntries())
    {
        if (auto* levelUp = dynamic_cast<QVTemplate::controller::CLevelUpPopupControllerAbstract*>(entry->GetPopup().get()))
        {
            out.push_back("level-up " + std::to_string(levelUp->GetLevel()));
            continue;
        }
        auto* info = dynamic_cast<QVTemplate::storage::CGenericPopupInfo*>(entry->GetPopupInfo().get());
        if (dynamic_cast<QVTemplate::controller::CGenericPopupController*>(entry->GetPopup().get()) && info)
            out.push_back("message " + info->GetTitle() + "|" + info->GetMessage());
        else
            out.push_back("other");
    }
    return out;
}

class InterruptedHandTest : public TableControllerTest
{
protected:
    void SetUp() override
    {
        TableControllerTest::SetUp();
        // As the start-up does once per installation.
        ASSERT_GE(s_core->GetGameDataProcessor()->CreateTables(), 0);
        SignedInUser()->SetPid(user);
        CPopupQueueController::ResetInstance();
    }
    void TearDown() override
    {
        s_api->clearMisbehaviour();
        CPopupQueueController::ResetInstance();
        TableControllerTest::TearDown();
    }

    QVTemplate::storage::CUserPtr SignedInUser() { return s_core->GetAccountManager()->GetCurrentUser(); }

    // A guest of his own for each case, with 10,000 chips, signed in on the device.
    void SignInAFreshGuest(int level = -1)
    {
        {
            std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
            static int s_device = 0;
            testserver::GameApiPlayer& player =
                s_api->world().registerGuest("interrupted-device-" + std::to_string(++s_device));
            player.chips = 10000;
            if (level >= 0)
                player.level = level;
            user = player.pid;
            token = s_api->world().issueToken(player);
        }
        s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_TOKEN, token);
        s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, user);
        SignedInUser()->SetPid(user);
    }

    size_t Queued()
    {
        auto entries = s_core->GetGameDataProcessor()->GetClaimRewardQueues(user);
        return entries.isNull() ? 0 : entries->size();
    }

    // The user bets, the cards are dealt, and the app goes away on his turn: nothing more is sent.
    void GoAwayOnTheUsersTurn()
    {
        controller->SetBet(500, false);
        ASSERT_TRUE(RunUntil([&] { return !view->panels.empty(); }, 30)) << Join(view->log);
        controller->StopTransactionManager();
        Pump();
        controller = nullptr;
        view = nullptr;
        Pump();
    }

    // The table's own time-outs, second by second, until the hand has ended.
    bool TableFinishesTheHand(long long game)
    {
        for (int second = 0; second < 120; ++second)
        {
            // The fixture's frames keep the table's time from here on.
            ++clockBase;
            s_clock->Set(s_clock->Now() + 1);
            Emulator().Expire();
            if (Emulator().GetGameId(tableId) != game)
                return true;
        }
        return false;
    }

    // The lobby built `builds` times, then the frames that deliver what the recovery posted.
    void NextLaunch(int builds = 1)
    {
        for (int i = 0; i < builds; ++i)
        {
            engine::Scene* lobby = QVTemplate::ui::CMainMenuSceneAbstract::scene();
            ASSERT_NE(nullptr, lobby);
        }
        for (int i = 0; i < 200 && s_core->GetRetryClaimRewardManager()->IsRetryProcessRunning(); ++i)
            Pump();
        Pump();
        Drain();
    }

    // Every request of the command is lost on the way until the misbehaviour is cleared.
    static void LoseEvery(const std::string& command)
    {
        testserver::GameApi::Misbehaviour drop;
        drop.kind = testserver::GameApi::Misbehaviour::kDrop;
        drop.command = command;
        drop.times = -1;
        s_api->misbehave(drop);
    }

    int Claims() const
    {
        int n = 0;
        for (const std::string& line : Emulator().Trace())
            n += line.rfind("claim pid=" + std::to_string(user) + " ", 0) == 0 ? 1 : 0;
        return n;
    }
};

struct InterruptedCase
{
    const char* what;
    int userSecond;         // the user holds 10 and this; the dealer 10 and 8
    long long chipsBack;    // what the recovery brings back for the bet of 500
    std::string text;       // part of the result popup's text; empty: no popup
    int levelBefore, levelAfter; // the user's level as the client knows it, and the server's
    const char* fault;      // "drop": the claim never reaches the server; "refuse": it is refused
};

TEST_F(InterruptedHandTest, TheNextLaunchSettlesTheInterruptedHandOnce)
{
    const std::vector<InterruptedCase> cases = {
        {"win", 9, 1000, "You won 1000 chips", 1, 1, ""},
        {"push", 8, 500, "push: your 500 chips were returned", 1, 1, ""},
        {"loss", 7, 0, "", 1, 1, ""},
        {"win with a level up", 9, 1000, "You won 1000 chips", 3, 4, ""},
        {"claim lost on the way", 9, 1000, "You won 1000 chips", 1, 1, "drop"},
        {"claim refused", 9, 0, "", 1, 1, "refuse"},
    };
    for (const InterruptedCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SignInAFreshGuest(c.levelAfter);
        CPopupQueueController::ResetInstance();

        OpenTable({{"stand"}});
        Emulator().ScriptDeck(tableId, {Code(10), Code(10), Code(10, 2), Code(7), Code(c.userSecond), Code(8)});
        MakeController();
        ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
        const long long game = GameId();
        GoAwayOnTheUsersTurn();
        EXPECT_EQ(1u, Queued()) << "the hand was queued when it started";
        const long long before = Emulator().GetChips(user);

        ASSERT_TRUE(TableFinishesTheHand(game)) << Join(Emulator().Trace());
        EXPECT_EQ(before, Emulator().GetChips(user)) << "nothing is paid before it is claimed";

        SignedInUser()->SetLvl(c.levelBefore);
        const std::string fault = c.fault;
        if (fault == "drop")
        {
            LoseEvery("game/claim_reward");
            NextLaunch();
            EXPECT_EQ(1u, Queued()) << "a claim that never arrived stays queued";
            EXPECT_EQ(0, Claims());
            EXPECT_TRUE(QueuedPopups().empty()) << Join(QueuedPopups());
            s_api->clearMisbehaviour();
        }
        else if (fault == "refuse")
        {
            Emulator().RefuseNext("claim_reward", testserver::TableEmulator::kErrRefused);
        }

        // Two builds of the lobby in a row: one run, one claim.
        NextLaunch(2);
        const std::vector<std::string> popups = QueuedPopups();
        EXPECT_EQ(before + c.chipsBack, Emulator().GetChips(user)) << Join(Emulator().Trace());
        EXPECT_EQ(c.chipsBack > 0 ? 1 : 0, Claims()) << Join(Emulator().Trace());
        EXPECT_EQ(0u, Queued()) << "settled: out of the queue";
        if (c.text.empty())
        {
            EXPECT_TRUE(popups.empty()) << Join(popups);
        }
        else
        {
            ASSERT_EQ(c.levelAfter > c.levelBefore ? 2u : 1u, popups.size()) << Join(popups);
            EXPECT_EQ(0u, popups[0].rfind("message Connection Interupted|", 0)) << popups[0];
            EXPECT_NE(std::string::npos, popups[0].find(c.text)) << popups[0];
            if (c.levelAfter > c.levelBefore)
            {
                EXPECT_EQ("level-up " + std::to_string(c.levelAfter), popups[1]);
            }
        }

        // Later launches find nothing more to settle.
        NextLaunch();
        EXPECT_EQ(c.chipsBack > 0 ? 1 : 0, Claims());
        EXPECT_EQ(popups.size(), QueuedPopups().size());
    }
}

// The table scene's view controller as far as the queue goes: attached to the table, holding the
// hand it shows from one deal to the next, and taking a hand out of the queue once the table's
// claim of it is taken.
class QueueingViewController : public RecordingViewController
{
public:
    explicit QueueingViewController(const Poco::AutoPtr<CBJBlackJackController>& table) : RecordingViewController(table) {}
    void StartNewGame(const blackjack::storage::CBJGameInfoPtr& game) override
    {
        RecordingViewController::StartNewGame(game);
        SetGameInfo(game->Clone());
    }
    void RemoveRetryClaimRewardRecord(const long long& gambleId, const long long& roomId, const long long& tableId,
                                      const long long& gameId) override
    {
        RecordingViewController::RemoveRetryClaimRewardRecord(gambleId, roomId, tableId, gameId);
        blackjack::ui::CBJInGameViewController::RemoveRetryClaimRewardRecord(gambleId, roomId, tableId, gameId);
    }
};

struct RefusedClaimCase
{
    const char* what;
    int userSecond;      // the user holds 10 and this; the dealer 10 and 8
    int refusals;        // claims refused from the table's own on (2: the lobby's too)
    bool anotherHand;    // a won hand played before the user leaves
    bool leaveOnHisTurn; // "Leave Now" while the hand is still played (no claim is made)
    long long paidLater; // what the lobby claims for the hand's bet of 500
    std::string text;    // part of the result popup's text; empty: no popup
};

// The server refuses the table's claim of a hand the user stays seated through: the table does not
// ask again and the hand stays queued, also when he then leaves at once ("Leave Now" forfeits only a
// hand still being played); back in the lobby, it claims what the hand owes him, once.
TEST_F(InterruptedHandTest, AClaimRefusedAtTheTableIsSettledFromTheLobby)
{
    const std::vector<RefusedClaimCase> cases = {
        {"a win, another hand played after it", 9, 1, true, false, 1000, "You won 1000 chips"},
        {"a push", 8, 1, false, false, 500, "push: your 500 chips were returned"},
        {"a loss owes nothing", 7, 1, false, false, 0, ""},
        {"a win whose claim the lobby's run is refused too", 9, 2, false, false, 0, ""},
        {"a win left on his turn is forfeited", 9, 0, false, true, 0, ""},
    };
    for (const RefusedClaimCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SignInAFreshGuest();

        OpenTable({{"stand", "stand"}});
        MakeController();
        view = new QueueingViewController(controller);
        view->names[user] = "U";
        controller->SetViewController(view);
        ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
        Emulator().ScriptDeck(tableId, {Code(10), Code(10), Code(10, 2), Code(7), Code(c.userSecond), Code(8)});
        if (c.refusals > 0)
            Emulator().RefuseNext("claim_reward", testserver::TableEmulator::kErrRefused, c.refusals);
        long long atLeave = 9500;
        if (c.leaveOnHisTurn)
        {
            controller->SetBet(500, false);
            ASSERT_TRUE(RunUntil([&] { return !view->panels.empty(); }, 30)) << Join(view->log);
        }
        else
        {
            ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log) << Join(Emulator().Trace());
            RunFor(3);
            EXPECT_EQ(0, Claims()) << "the refused claim is not sent again: " << Join(Emulator().Trace());
            EXPECT_EQ(atLeave, Emulator().GetChips(user));
            EXPECT_EQ(atLeave, controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock())
                << "the table holds what the server holds, not the win it did not pay";
            EXPECT_EQ(1u, Queued()) << "the refused hand stays queued";
        }
        if (c.anotherHand)
        {
            Emulator().ScriptDeck(tableId, {Code(10), Code(10), Code(10, 2), Code(7), Code(9), Code(8)});
            ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log) << Join(Emulator().Trace());
            atLeave += 500;
            EXPECT_TRUE(RunUntil([&] { return Emulator().GetChips(user) == atLeave; }, 10));
            EXPECT_EQ(1, Claims());
            EXPECT_EQ(1u, Queued()) << "the hand claimed at the table leaves the queue, the refused one stays";
        }
        const int claimsAtTheTable = Claims();
        // The leave question answered "Leave Now", as the table's header passes it on.
        view->blackjack::ui::CBJInGameViewController::RemoveRetryClaimRewardRecord();
        view->OnLeaveGame(true);
        EXPECT_EQ(c.leaveOnHisTurn ? 0u : 1u, Queued());
        long long at = 0, inRoom = 0;
        int mode = 0;
        ASSERT_TRUE(RunUntil([&] { return !Emulator().SeatedAt(user, at, inRoom, mode); }, 10)) << Join(view->log);
        if (c.leaveOnHisTurn)
        {
            ASSERT_TRUE(TableFinishesTheHand(GameId())) << Join(Emulator().Trace());
        }
        controller->StopTransactionManager();
        Pump();
        view->Shutdown();
        controller = nullptr;
        view = nullptr;
        Pump();
        // What the table queued (its gift suggestion) is left behind with it.
        CPopupQueueController::ResetInstance();

        // Two builds of the lobby in a row: one run, one claim.
        NextLaunch(2);
        const std::vector<std::string> popups = QueuedPopups();
        EXPECT_EQ(atLeave + c.paidLater, Emulator().GetChips(user)) << Join(Emulator().Trace());
        EXPECT_EQ(0u, Queued()) << "settled: out of the queue";
        if (c.text.empty())
        {
            EXPECT_TRUE(popups.empty()) << Join(popups);
        }
        else
        {
            ASSERT_EQ(1u, popups.size()) << Join(popups);
            EXPECT_EQ(0u, popups[0].rfind("message Connection Interupted|", 0)) << popups[0];
            EXPECT_NE(std::string::npos, popups[0].find(c.text)) << popups[0];
        }
        const int claims = Claims();
        EXPECT_EQ(c.paidLater > 0 ? 1 : 0, claims - claimsAtTheTable);
        NextLaunch();
        EXPECT_EQ(claims, Claims()) << "a later launch claims nothing more";
        EXPECT_EQ(popups.size(), QueuedPopups().size());
    }
}

// A hand the user sits out while the others play it owes him nothing: it is not queued for the
// recovery, so after his leave the lobby sends nothing about it (no leave from a table he is not
// at, no status of a game he did not play).
TEST_F(InterruptedHandTest, AHandSatOutIsNotQueuedAndTheLobbyAsksNothingAboutIt)
{
    OpenTable({{"stand"}});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    const long long satOut = GameId();
    ASSERT_TRUE(Emulator().BotsBet(tableId));
    serverTimeouts = true; // the bot's hand is dealt and moved on by the table itself
    ASSERT_TRUE(RunUntil([&] { return view->endGames.size() == 1 && GameId() != satOut; }, 55))
        << Join(view->log) << Join(Emulator().Trace());
    EXPECT_TRUE(HasLine(view->log, "StartNewGame")) << "the hand was played at the table";
    EXPECT_EQ(0u, Queued());

    controller->LeaveGameByUser(true);
    long long at = 0, inRoom = 0;
    int mode = 0;
    ASSERT_TRUE(RunUntil([&] { return !Emulator().SeatedAt(user, at, inRoom, mode); }, 10)) << Join(view->log);
    s_api->clearSeen();
    NextLaunch();
    for (const testserver::GameApi::Seen& seen : s_api->seen())
    {
        EXPECT_NE("game/leave_game", seen.command);
        EXPECT_NE("game/get_game_status", seen.command);
    }
}

struct StakeCase
{
    const char* what;
    bool launchBeforeTheDeal; // the app comes back before the table has dealt the hand
    long long chipsBack;      // for the bet of 500 with 10 and 9 against the dealer's 18
    int claims;
};

// Killed between the bet and the deal: the server holds the stake while the hand has not started
// on the client. The hand is queued with the bet, so the next launch settles it (the table dealt
// and played it out without him) or leaves it (the stake comes back before the deal).
TEST_F(InterruptedHandTest, AStakeLeftBeforeTheDealIsSettledOrGivenBack)
{
    const std::vector<StakeCase> cases = {
        {"the table plays the hand out first", false, 1000, 1},
        {"the app is back before the deal", true, 500, 0},
    };
    for (const StakeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SignInAFreshGuest();
        CPopupQueueController::ResetInstance();

        OpenTable({{"stand"}});
        Emulator().ScriptDeck(tableId, {Code(10), Code(10), Code(10, 2), Code(7), Code(9), Code(8)});
        MakeController();
        ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
        const long long game = GameId();
        controller->SetBet(500, false);
        ASSERT_TRUE(RunUntil([&] { return Emulator().GetChips(user) == 9500; }, 30)) << Join(Emulator().Trace());
        EXPECT_TRUE(RunUntil([&] { return Queued() == 1u; }, 5)) << "queued once the server holds the stake";
        EXPECT_EQ(0, Emulator().GetStage(tableId)) << "not dealt yet";
        controller->StopTransactionManager();
        Pump();
        controller = nullptr;
        view = nullptr;
        Pump();

        if (c.launchBeforeTheDeal)
        {
            NextLaunch();
            EXPECT_EQ(10000, Emulator().GetChips(user)) << Join(Emulator().Trace());
            EXPECT_EQ(1u, Queued()) << "the hand is not over yet";
        }
        ASSERT_TRUE(TableFinishesTheHand(game)) << Join(Emulator().Trace());
        NextLaunch();
        EXPECT_EQ(9500 + c.chipsBack, Emulator().GetChips(user)) << Join(Emulator().Trace());
        EXPECT_EQ(c.claims, Claims()) << Join(Emulator().Trace());
        EXPECT_EQ(0u, Queued()) << "settled: out of the queue";
        const std::vector<std::string> popups = QueuedPopups();
        EXPECT_EQ(c.claims > 0 ? 1u : 0u, popups.size()) << Join(popups);
    }
}

struct QueueCase
{
    const char* what;
    int gambleId;
    const char* fault; // "refuse" or "drop" the status query, or nothing
    bool kept;
};

TEST_F(InterruptedHandTest, AnEntryStaysQueuedUntilTheServerHasAnsweredForIt)
{
    const std::vector<QueueCase> cases = {
        {"no rules for the game", 9, "", false},
        {"status refused", 2, "refuse", false},
        {"status lost on the way", 2, "drop", true},
        {"hand not over yet", 2, "", true},
        // The status beside "get_game_status" instead of inside it is no status.
        {"status outside its member", 2, "flat", false},
    };
    for (const QueueCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenTable({{"stand"}});
        Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity(new QVTemplate::storage::CInGameIdentity(
            c.gambleId, static_cast<int>(room), tableId, Emulator().GetGameId(tableId),
            Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>()));
        ASSERT_GE(s_core->GetRetryClaimRewardManager()->AddClaimRewardQueue(identity), 0);
        const std::string fault = c.fault;
        if (fault == "refuse")
            Emulator().RefuseNext("get_game_status", testserver::TableEmulator::kErrRefused);
        if (fault == "drop")
        {
            LoseEvery("game/get_game_status");
        }
        const testserver::GameApi::ActionHandler real = s_api->actionHandler("game", "get_game_status");
        if (fault == "flat")
            s_api->addAction("game", "get_game_status", [real](testserver::GameApiCall& call) {
                real(call);
                const Json::Value status = call.reply()["get_game_status"]["game_status"];
                call.reply().removeMember("get_game_status");
                for (const std::string& name : status.getMemberNames())
                    call.reply()[name] = status[name];
            });
        NextLaunch();
        if (fault == "flat")
            s_api->addAction("game", "get_game_status", real);
        s_api->clearMisbehaviour();
        EXPECT_EQ(c.kept ? 1u : 0u, Queued());
        EXPECT_EQ(0, Claims());
        EXPECT_TRUE(QueuedPopups().empty());
        s_core->GetRetryClaimRewardManager()->RemoveClaimRewardQueue(identity);
    }
}

class OtherRules : public QVTemplate::manager::IRetryClaimRewardHandler
{
public:
    Poco::SharedPtr<CRetryClaimResultInfo> CalculateGameResult(Json::Value&, long long) override
    {
        return new CRetryClaimResultInfo();
    }
};

TEST_F(TableControllerTest, TheGamesCoreKeepsBlackjacksRulesForTheRecovery)
{
    Poco::SharedPtr<QVTemplate::manager::CRetryClaimRewardManager> manager = s_core->GetRetryClaimRewardManager();
    QVTemplate::manager::IRetryClaimRewardHandler* registered = manager->GetHandler(2);
    EXPECT_NE(nullptr, dynamic_cast<blackjack::manager::CBJManagerHandler*>(registered));
    OtherRules other;
    manager->RegisterHandler(2, &other);
    EXPECT_EQ(registered, manager->GetHandler(2)) << "the first handler of a game stays";
    manager->UnRegisterHandler(2, &other);
    EXPECT_EQ(registered, manager->GetHandler(2)) << "only the registered handler is taken out";
    manager->RegisterHandler(7, &other);
    EXPECT_EQ(2u, manager->GetHandlerMap().size());
    manager->UnRegisterHandler(7, &other);
    EXPECT_EQ(nullptr, manager->GetHandler(7));
}

// ------------------------------------------------------------ blackjack's rules for the recovery

Json::Value Hand(std::vector<int> cards, long long bet)
{
    Json::Value hand(Json::objectValue);
    for (int c : cards)
        hand["cards"].append(c);
    hand["bet"] = Json::Value(static_cast<Json::Int64>(bet));
    hand["double"] = false;
    return hand;
}

Json::Value Player(long long pid, const std::vector<Json::Value>& hands)
{
    Json::Value p(Json::objectValue);
    p["pid"] = Json::Value(static_cast<Json::Int64>(pid));
    p["pname"] = "U";
    p["chip"] = 1000;
    p["seat"] = -1;
    p["wait"] = false;
    p["insure"] = false;
    p["claimed"] = false;
    p["hand"] = Json::Value(Json::arrayValue);
    for (const Json::Value& h : hands)
        p["hand"].append(h);
    return p;
}

Json::Value Status(int stage, const Json::Value& dealerCards, const Json::Value& players, const Json::Value& left)
{
    Json::Value s(Json::objectValue);
    s["stage"] = stage;
    s["seat_order"] = Json::Value(Json::arrayValue);
    s["player_list"] = players;
    s["left_player_list"] = left;
    Json::Value dealerHand(Json::objectValue);
    dealerHand["cards"] = dealerCards;
    s["dealer"]["hand"].append(dealerHand);
    s["last_act_pid"] = 0;
    s["last_act_ts"] = 0;
    return s;
}

Json::Value List(const std::vector<Json::Value>& items)
{
    Json::Value list(Json::arrayValue);
    for (const Json::Value& i : items)
        list.append(i);
    return list;
}

struct ResultCase
{
    const char* what;
    Json::Value status;
    bool end, win, handWon;
    long long chips;
    std::string text; // part of the message; empty: not shown
    bool statistics;  // the hand's statistics are sent
};

TEST_F(TableControllerTest, TheRecoveryWorksOutAnInterruptedHandByTheTablesRules)
{
    const long long pid = 424242;
    const Json::Value dealer18 = List({Code(10, 2), Code(8)});
    const Json::Value none(Json::arrayValue);
    const std::vector<ResultCase> cases = {
        {"players still to play", Status(2, dealer18, none, List({Player(pid, {Hand({Code(10), Code(9)}, 100)})})),
         false, false, false, 0, "", false},
        {"one hand won, one lost",
         Status(4, dealer18, none,
                List({Player(pid, {Hand({Code(10), Code(9)}, 100), Hand({Code(10), Code(6)}, 100)})})),
         true, true, true, 200, "You won 200 chips", true},
        {"a push returns the stake and is no win",
         Status(4, dealer18, none, List({Player(pid, {Hand({Code(10), Code(8)}, 100)})})), true, true, false, 100,
         "push: your 100 chips were returned", true},
        {"a natural pays two and a half", Status(3, dealer18, none, List({Player(pid, {Hand({Code(1), Code(13)}, 100)})})),
         true, true, true, 250, "You won 250 chips", true},
        {"insurance against the dealer's blackjack", []
         {
             Json::Value insured = Player(pid, {Hand({Code(10), Code(9)}, 100)});
             insured["insure"] = true;
             return Status(4, List({Code(10, 2), Code(1)}), Json::Value(Json::arrayValue), List({insured}));
         }(),
         true, true, false, 150, "You won 150 chips", true},
        {"a lost hand owes nothing", Status(4, dealer18, none, List({Player(pid, {Hand({Code(10), Code(7)}, 100)})})),
         true, false, false, 0, "", true},
        // Seated to the end, the reward not taken (the table's claim refused): owed, its statistics
        // the table's.
        {"seated to the end, the reward not taken",
         Status(4, dealer18, List({Player(pid, {Hand({Code(10), Code(9)}, 100)})}), none), true, true, true, 200,
         "You won 200 chips", false},
        {"seated to the end, the reward taken", []
         {
             Json::Value claimed = Player(pid, {Hand({Code(10), Code(9)}, 100)});
             claimed["claimed"] = true;
             return Status(4, List({Code(10, 2), Code(8)}), List({claimed}), Json::Value(Json::arrayValue));
         }(),
         true, false, false, 0, "", false},
        {"still seated, the dealer still to end the hand",
         Status(3, dealer18, List({Player(pid, {Hand({Code(10), Code(9)}, 100)})}), none), true, false, false, 0, "",
         false},
        {"unreadable status", Json::Value("not a status"), true, false, false, 0, "", false},
    };
    blackjack::manager::CBJManagerHandler handler;
    for (const ResultCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        s_api->clearSeen();
        Json::Value status = c.status;
        Poco::SharedPtr<CRetryClaimResultInfo> result = handler.CalculateGameResult(status, pid);
        ASSERT_FALSE(result.isNull());
        EXPECT_EQ(c.end, result->GetIsEnd());
        EXPECT_EQ(c.win, result->GetIsWin());
        EXPECT_EQ(c.handWon, result->GetIsHandWon());
        EXPECT_EQ(c.chips, result->GetChipAmount());
        if (!c.text.empty())
        {
            EXPECT_NE(std::string::npos, result->GetResultMsg().find(c.text)) << result->GetResultMsg();
        }
        Pump();
        int sent = 0;
        for (const testserver::GameApi::Seen& seen : s_api->seen())
            sent += seen.command == "user/update_user_stats" ? 1 : 0;
        EXPECT_EQ(c.statistics ? 1 : 0, sent);
        if (std::string(c.what) == "one hand won, one lost")
        {
            std::map<std::string, Json::Value> stats = LastStatistics(*s_api);
            EXPECT_EQ(2, stats["bj_play"].asInt());
            EXPECT_EQ(1, stats["bj_win"].asInt());
            EXPECT_EQ(1, stats["bj_lose"].asInt());
            EXPECT_EQ(0, stats["bj_push"].asInt());
            EXPECT_EQ(200, stats["bj_win_chip"].asInt64());
            EXPECT_EQ(200, stats["bj_win_biggest_chip"].asInt64());
        }
    }
}

} // namespace
} // namespace tabletest

