// Claims of whole hands at the emulator's table, which recomputes every claim and refuses a wrong one.
#include "TableFixture.h"
#include "support/PopupQueue.h"

#include "blackjack/controller/CBJLevelUpPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "jvmharness/StandInScript.h"

namespace tabletest {
namespace {

// One scripted hand and its expected return, stake included: a push gives back the 500 bet, a loss
// 0.
struct ClaimHand
{
    const char* what;
    std::vector<int> deck; // B1 first, U first, hole, B1 second, U second, up; nobody draws
    long long chipsBack;   // what the claim returns for the user's bet of 500
};

TEST_F(TableControllerTest, EveryClaimIsAcceptedAndTheChipsShownAreTheChipsPaid)
{
    const int A = 1, K = 13;
    // B1 stands on 17 and the dealer holds 10+8 = 18 in each hand, so only the user's cards
    // decide: 19 wins, 17 loses, 18 pushes. The natural A+K pays 3 to 2, 500 + 750 = 1250.
    const std::vector<ClaimHand> hands = {
        {"win", {Code(10), Code(10), Code(10, 2), Code(7), Code(9), Code(8)}, 1000},
        {"loss", {Code(10), Code(10), Code(10, 2), Code(7), Code(7), Code(8)}, 0},
        {"push", {Code(10), Code(10), Code(10, 2), Code(7), Code(8), Code(8)}, 500},
        {"natural", {Code(10), Code(A), Code(10, 2), Code(7), Code(K), Code(8)}, 1250},
    };
    OpenTable({{"stand", "stand", "stand", "stand"}});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    // The emulator's trace outlives a single test, so the check at the end starts from here and
    // ignores refusals that earlier tests provoked.
    const size_t traceFrom = Emulator().Trace().size();
    for (const ClaimHand& h : hands)
    {
        SCOPED_TRACE(h.what);
        Emulator().ScriptDeck(tableId, h.deck);
        // Chips and game id are taken before the hand is played: the first is the base for the
        // payout, the second names the claim record whose removal is looked up afterwards.
        const long long before = Emulator().GetChips(user);
        const long long game = GameId();
        ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log) << Join(Emulator().Trace());
        // The bet leaves the stock and the claim brings chipsBack in: a win is -500 + 1000 = +500,
        // a natural -500 + 1250 = +750, a push 0.
        EXPECT_EQ(before - 500 + h.chipsBack, Emulator().GetChips(user)) << "the emulator paid the hand";
        EXPECT_EQ(Emulator().GetChips(user), controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock())
            << "the client shows what was paid";
        EXPECT_EQ(1, Count(view->log, "ClaimRecordRemoved " + std::to_string(game))) << Join(view->log);
        // The user's statistics of the hand.
        std::map<std::string, Json::Value> stats = LastStatistics(*s_api);
        const std::string what = h.what;
        EXPECT_EQ(1, stats["bj_play"].asInt());
        // A natural counts as a win as well as a blackjack. A statistic that was not sent reads as
        // a null value, whose asInt is 0, so the zero expectations also hold for absent keys.
        EXPECT_EQ(what == "win" || what == "natural" ? 1 : 0, stats["bj_win"].asInt());
        EXPECT_EQ(what == "loss" ? 1 : 0, stats["bj_lose"].asInt());
        EXPECT_EQ(what == "push" ? 1 : 0, stats["bj_push"].asInt());
        EXPECT_EQ(what == "natural" ? 1 : 0, stats["bj_bj"].asInt());
        // The gross return is reported, not the profit: a push gives 500 here.
        EXPECT_EQ(h.chipsBack, stats["bj_win_chip"].asInt64());
        // The count is tested before the index, since operator[] on the map would insert a missing
        // key. The comparison works both ways, so the other three hands must not carry the pattern
        // 2001.
        EXPECT_EQ(what == "natural", stats.count("bj_win_patt") == 1 && stats["bj_win_patt"][0].asInt() == 2001)
            << "a natural win is its pattern";
    }
    const std::vector<std::string> trace = Emulator().Trace();
    // rfind with position 0 can match only at the start of the line, which makes this a prefix
    // test.
    for (size_t i = traceFrom; i < trace.size(); ++i)
        EXPECT_NE(0u, trace[i].rfind("refuse claim_reward", 0)) << trace[i];
}

// The level-up popups the queue holds, by level.
std::vector<int> LevelUps()
{
    std::vector<int> levels;
    for (auto* popup : screentest::Queued<blackjack::controller::CBJLevelUpPopupController>())
        levels.push_back(popup->GetLevel());
    return levels;
}

TEST_F(TableControllerTest, AClaimThatRaisesTheLevelShowsTheLevelUpPopupOnce)
{
    // The popup queue is a process-wide instance. It is reset here because the exact comparisons
    // with {2} would fail on popups left by another test, and again at the end so that this test
    // leaves none behind.
    QVTemplate::controller::CPopupQueueController::ResetInstance();
    // As the start-up's user info leaves it.
    s_core->GetAccountManager()->UpdateCurrentUser([](QVTemplate::storage::CUser& u) { u.SetLvl(1); });
    OpenTable({{"stand", "stand"}});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    // One won hand (3 experience) from the next level.
    Emulator().SetExp(user, 48);
    // The user's 19 beats the dealer's 18, and 48 + 3 = 51 experience reaches level 2.
    Emulator().ScriptDeck(tableId, {Code(10), Code(10), Code(10, 2), Code(7), Code(9), Code(8)});
    ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log);
    EXPECT_EQ(std::vector<int>{2}, LevelUps());
    EXPECT_EQ(2, s_core->GetAccountManager()->GetCurrentUser()->GetLvl());
    EXPECT_EQ(2, controller->GetGameInfo()->GetCurrentPlayer()->GetLevel());

    // The same win again gives 54 experience, which is still level 2; the popup from the first
    // hand stays queued, so the list is unchanged.
    Emulator().ScriptDeck(tableId, {Code(10), Code(10), Code(10, 2), Code(7), Code(9), Code(8)});
    ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log);
    EXPECT_EQ(std::vector<int>{2}, LevelUps()) << "no new level, no new popup";

    // A level the table did not know yet is learnt from the claim without a popup.
    s_core->GetAccountManager()->UpdateCurrentUser([](QVTemplate::storage::CUser& u) { u.SetLvl(0); });
    // The level 2 popup is still in the queue, so sizes are compared instead of expecting an empty
    // queue. The claim takes experience from 99 to 102 and the stored level from 0 to 3, and a
    // rise from 0 is not announced.
    const size_t before = LevelUps().size();
    Emulator().SetExp(user, 99);
    Emulator().ScriptDeck(tableId, {Code(10), Code(10), Code(10, 2), Code(7), Code(9), Code(8)});
    ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log);
    EXPECT_EQ(before, LevelUps().size());
    EXPECT_EQ(3, s_core->GetAccountManager()->GetCurrentUser()->GetLvl());
    QVTemplate::controller::CPopupQueueController::ResetInstance();
}

// The limit is on the chips returned, stake included: a bet of 49999 brings back 99998 and is not
// posted, a bet of 50000 brings back exactly 100000 and is.
struct BigWinCase
{
    const char* what;
    long long bet;
    int posts; // to the user's wall
};

TEST_F(TableControllerTest, AWinOfAHundredThousandChipsIsPostedOnce)
{
    // Signed in to Facebook.
    jvmharness::StandInScript facebook("org/qvframework/qvfacebook/QVFBCpp2Java");
    facebook.Set("getActiveSessionState", "3");
    facebook.Set("getAccessToken", "EAAB-table-test");
    const std::vector<BigWinCase> cases = {{"just below", 49999, 0}, {"a hundred thousand back", 50000, 1}};
    for (const BigWinCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            // The world's mutex is held while the player reference is in use, and let go at the
            // end of the block, before the table is opened.
            std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
            // Each case gets a guest of its own with chips enough for the bet, so the first win
            // does not affect the second.
            testserver::GameApiPlayer& player = s_api->world().registerGuest(std::string("big-win-") + c.what);
            player.chips = 200000;
            user = player.pid;
            token = s_api->world().issueToken(player);
        }
        // The stored log-in has to match the new guest before the controller is made and joins the
        // table.
        s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_TOKEN, token);
        s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, user);
        // No wall post in the last six hours, and no level to gain (a level-up posts too).
        s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_LAST_AUTO_FEED_TS, 0);
        s_core->GetAccountManager()->UpdateCurrentUser([](QVTemplate::storage::CUser& u) { u.SetLvl(1); });
        OpenTable({{"stand"}});
        Emulator().ScriptDeck(tableId, {Code(10), Code(10), Code(10, 2), Code(7), Code(9), Code(8)});
        MakeController();
        ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
        // The call count runs on across the cases, so each one measures its own difference.
        const int before = facebook.Calls("postWithGraphPath");
        ASSERT_TRUE(PlayHand({"stand"}, 0, c.bet)) << Join(view->log);
        // Waiting until the script is idle keeps a late post from being missed, which matters most
        // where none is expected.
        facebook.AwaitIdle();
        EXPECT_EQ(c.posts, facebook.Calls("postWithGraphPath") - before);
        if (c.posts > 0)
        {
            // This must hold before the arguments are indexed below.
            ASSERT_FALSE(facebook.LastArgs("postWithGraphPath").empty());
            EXPECT_EQ("me/feed", facebook.LastArgs("postWithGraphPath")[1]);
        }
        // The transaction manager is stopped and the pending work pumped while the controller
        // still exists; only then is it released, so the next case can make a new one in the same
        // fixture.
        controller->StopTransactionManager();
        Pump();
        controller = nullptr;
    }
}

} // namespace
} // namespace tabletest
