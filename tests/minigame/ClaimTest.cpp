// What every mini-game shares around a play: the ticket check and the ticket pack it sells, the
// claim the test server checks against its row, the reply refreshing the tickets, a refused claim.
#include "minigame/MiniGameTest.h"

#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/minigame/CMiniGameGoldenGoalPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameLottoScratchersPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameLuckySpinPopupControllerAbstract.h"
#include "QVTemplate/manager/CMiniGameManager.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/media/SoundEngine.h"

#include <chrono>
#include <future>

using namespace QVTemplate;
using controller::CMiniGamePopupControllerAbstract;
using storage::CMiniGame;

namespace {

// Keeps the result code of the claims it sends.
class ClaimSender : public controller::CBaseController
{
public:
    // Replies to other operations are dropped, so the size of codes counts answered claims and a
    // test can wait for it to grow by one.
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator>,
                           Poco::AutoPtr<server::CQVServerData>) override
    {
        if (operation == 20)
            codes.push_back(code);
    }
    std::vector<int> codes;
};

class ClaimTest : public minigametest::MiniGameTest
{
protected:
    // Opens the game and presses its play: the wheel, the card, or the first card of the goal
    // once its opening has run.
    Poco::AutoPtr<CMiniGamePopupControllerAbstract> OpenAndPlay(CMiniGame::EMiniGameId id)
    {
        Poco::AutoPtr<CMiniGamePopupControllerAbstract> c;
        // The wheel and the scratch card are both pressed through tag 101. The golden goal has a
        // button per card, and 201 is the first of its three.
        int tag = 101;
        if (id == CMiniGame::eMINIGAME_1)
            c = Open<controller::CMiniGameLuckySpinPopupControllerAbstract>().cast<CMiniGamePopupControllerAbstract>();
        else if (id == CMiniGame::eMINIGAME_3)
            c = Open<controller::CMiniGameLottoScratchersPopupControllerAbstract>()
                    .cast<CMiniGamePopupControllerAbstract>();
        else
        {
            c = Open<controller::CMiniGameGoldenGoalPopupControllerAbstract>().cast<CMiniGamePopupControllerAbstract>();
            // A pick made while the posts are still turning is ignored, so without this wait the
            // tap below would start no play.
            Advance(0.6);
            tag = 201;
        }
        // Cleared after the opening and before the press, so that whatever the sound engine holds
        // afterwards comes from the play. The out-of-range test counts on this when it expects no
        // effects.
        engine::SoundEngine::getInstance()->clear();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a pointer.
        EXPECT_TRUE(TapTag(tag));
        return c;
    }
};

// The cases share one fixture, so claims, purchases and events are compared as growth since the
// start of the case, not as totals. Holding exactly the cost is enough to play; one ticket less
// turns the same press into a purchase.
TEST_F(ClaimTest, TooFewTicketsBuyTheFirstTicketPackInsteadOfPlaying)
{
    UseServerGames(); // costs at level 5: lucky spin 1, golden goal 2, lotto 3
    struct Case
    {
        const char* name;
        CMiniGame::EMiniGameId id;
        int tickets;
        std::vector<std::string> upsell;
        bool played;
        // Null means that no purchase is expected, which holds both for a play and for an empty
        // upsell list. The checks below also use it as a condition.
        const char* bought;
    };
    // The pack is chosen by its place in the list, not by its size: the golden goal costs 2, the
    // player holds 1, and tickets.large is bought because it comes first there.
    const Case cases[] = {
        {"lotto, exactly the cost", CMiniGame::eMINIGAME_3, 3, {"tickets.small"}, true, nullptr},
        {"lotto, one short", CMiniGame::eMINIGAME_3, 2, {"tickets.small", "tickets.large"}, false, "tickets.small"},
        {"golden goal, one short", CMiniGame::eMINIGAME_2, 1, {"tickets.large"}, false, "tickets.large"},
        {"lucky spin, none", CMiniGame::eMINIGAME_1, 0, {"tickets.small"}, false, "tickets.small"},
        {"lucky spin, none and nothing to sell", CMiniGame::eMINIGAME_1, 0, {}, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A refused purchase still goes through the whole buying path but ends by itself, which
        // lets the case check that the overlay is removed again.
        billing.Set("purchase", "refuse");
        SetUpsell(c.upsell);
        SetPlayer(5, c.tickets);
        const size_t claims = Claims().size();
        const int purchases = billing.Calls("purchase");
        const int events = s_analytics->Calls("SendEvent");
        Poco::AutoPtr<CMiniGamePopupControllerAbstract> game = OpenAndPlay(c.id);
        // Checked straight after the press, before anything is pumped, since the refusal that
        // takes the overlay away may arrive as soon as events run.
        EXPECT_EQ(Overlays(), c.bought ? 1 : 0) << "the purchase's overlay";
        if (c.played)
        {
            EXPECT_TRUE(AwaitClaims(claims + 1));
        }
        // Waiting for a claim would prove nothing in the cases that expect none, so the barrier
        // comes before the count to give a stray claim the chance to show up.
        Barrier();
        EXPECT_EQ(Claims().size(), claims + (c.played ? 1 : 0));
        EXPECT_EQ(game->IsBusy(), c.played);
        if (c.bought)
        {
            ASSERT_TRUE(Pump([&] { return billing.Calls("purchase") == purchases + 1; }));
            EXPECT_EQ(billing.LastArgs("purchase").at(0), c.bought);
            ASSERT_TRUE(s_analytics->AwaitIdle());
            ASSERT_EQ(s_analytics->Calls("SendEvent"), events + 1);
            const std::vector<std::string> args = s_analytics->LastArgs("SendEvent");
            // Guards the range below, which would run past the end of a shorter argument list.
            // Just the first three arguments are compared; later ones may vary.
            ASSERT_GE(args.size(), 3u);
            EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 3),
                      (std::vector<std::string>{"Upsell", "pop-IAP", c.bought}));
            ASSERT_TRUE(Pump([&] { return Overlays() == 0; })) << "the refused purchase takes its overlay away";
        }
        else
        {
            // Reached by the case that plays and by the one with nothing to sell. Neither may buy
            // anything or report an upsell.
            EXPECT_EQ(billing.Calls("purchase"), purchases);
            EXPECT_EQ(s_analytics->Calls("SendEvent"), events);
        }
        CloseAll();
    }
}

// The claims go straight to the manager instead of through a game's controller, so they can carry
// combinations that a real play would not produce.
TEST_F(ClaimTest, TheTestServerRefusesAClaimItsRowDoesNotHold)
{
    SetPlayer(5, 4);
    struct Case
    {
        const char* name;
        // In the order in which ClaimMiniGameReward takes them. A zero claims nothing of that
        // kind, and win is 1 for a won play.
        int game, level, cost, like, gift, chip, gold, ticket, win;
        bool accepted;
    };
    // At level 5: lucky spin costs 1 and pays 5,000 chips or 20,000 chips with gift 5 or 3;
    // golden goal costs 2 and pays 2,000 chips; lotto costs 3.
    const Case cases[] = {
        {"a lost spin", 1, 5, 1, 0, 0, 0, 0, 0, 0, true},
        {"a won spin, the chips", 1, 5, 1, 0, 0, 20000, 0, 0, 1, true},
        {"a won spin, the gift", 1, 5, 1, 0, 3, 0, 0, 0, 1, true},
        {"a goal", 2, 5, 2, 0, 0, 2000, 0, 0, 1, true},
        {"more chips than any reward", 1, 5, 1, 0, 0, 999999, 0, 0, 1, false},
        {"a gift the reward does not hold", 1, 5, 1, 0, 4, 0, 0, 0, 1, false},
        {"a loss that claims chips", 1, 5, 1, 0, 0, 5000, 0, 0, 0, false},
        {"the ticket cost not paid", 1, 5, 0, 0, 0, 5000, 0, 0, 1, false},
        {"another level's row", 1, 2, 1, 0, 0, 1000, 0, 0, 1, false},
        {"a goal paid in gold", 2, 5, 2, 0, 0, 0, 2, 0, 1, false},
        {"an unknown game", 9, 5, 1, 0, 0, 0, 0, 0, 0, false},
        {"more tickets than the player holds", 3, 5, 3, 0, 0, 0, 0, 0, 0, false},
    };
    // Held here for the whole loop, because the manager gets a raw pointer and the answers come
    // back later.
    Poco::AutoPtr<ClaimSender> sender = new ClaimSender();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so that the cost of an accepted claim is not carried into the
        // next one.
        SetPlayer(5, c.game == 3 ? 2 : 4);
        const size_t replies = sender->codes.size();
        s_core->GetMiniGameManager()->ClaimMiniGameReward(task::CAbstractTask::GenerateTaskId(), sender.get(), c.game,
                                                          c.level, c.cost, c.like, c.gift, c.chip, c.gold, c.ticket,
                                                          c.win);
        // Fatal on failure, because codes.back() below needs at least one entry.
        ASSERT_TRUE(Pump([&] { return sender->codes.size() == replies + 1; }));
        // Zero is success. Which other code a refusal carries is left open and just printed.
        EXPECT_EQ(sender->codes.back() == 0, c.accepted) << sender->codes.back();
        const int left = c.game == 3 ? 2 : 4;
        // An accepted goal leaves 4 - 2 = 2 tickets and a refused one leaves 4. No case wins
        // tickets; one that did would have to add them to the expected number.
        EXPECT_EQ(ServerTickets(), c.accepted ? left - c.cost : left) << "a refused claim changes nothing";
    }
}

// A refusal, an HTTP error and an unreadable page must all end alike for the player: no win shown,
// the account read again, and a new play possible.
TEST_F(ClaimTest, ARefusedClaimSaysThePlayDidNotGoThroughAndShowsTheServersAccount)
{
    UseServerGames();
    typedef testserver::GameApi::Misbehaviour M;
    struct Case
    {
        const char* name;
        CMiniGame::EMiniGameId id;
        M::Kind kind;
    };
    const Case cases[] = {
        {"lucky spin, refused", CMiniGame::eMINIGAME_1, M::kFailure},
        {"lucky spin, HTTP 500", CMiniGame::eMINIGAME_1, M::kHttpError},
        {"lucky spin, a page that is not JSON", CMiniGame::eMINIGAME_1, M::kNonJson},
        {"golden goal, refused", CMiniGame::eMINIGAME_2, M::kFailure},
        {"lotto, refused", CMiniGame::eMINIGAME_3, M::kFailure},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The app's record is behind the server's: 5 tickets and 100,000 chips against 4 and 200,000.
        SetPlayer(5, 4);
        {
            // The server's world is shared with the code that answers requests, so it is changed
            // under its mutex. The inner block gives the lock back before the play needs an
            // answer.
            std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
            s_api->world().findByPid(pid)->chips = 200000;
        }
        // Changed last, so the two records differ when the play starts. For the lucky spin, 5 less
        // its cost of 1 is also 4, so it is the chips, 200,000 against 100,000, that show the
        // server's account was taken over.
        User()->SetTicket(5);
        User()->SetChip(100000);
        M m;
        m.kind = c.kind;
        // Only the claim is disturbed; the account request that follows it must still succeed.
        m.command = "game/claim_mini_reward";
        s_api->misbehave(m);
        const int headers = scene->headerRefreshes;
        const size_t claims = Claims().size();
        Poco::AutoPtr<CMiniGamePopupControllerAbstract> game = OpenAndPlay(c.id);
        ASSERT_TRUE(AwaitClaims(claims + 1));
        ASSERT_TRUE(AwaitClaimAnswer(game.get()));
        // Lets the animation run out, since the outcome appears after both the answer and the end
        // of the play.
        Advance(4.5);
        ui::CMiniGamePopupAbstract* view = game->GetPopup();
        // Reading the account is a further round trip after the failed claim, so the label is
        // polled. The checks below rely on that reply having arrived.
        ASSERT_TRUE(Pump([&] { return view->GetUserTicketLabel()->getString() == "4"; }))
            << "the account is read again and the server's tickets shown";
        EXPECT_EQ(User()->GetChip(), 200000);
        EXPECT_FALSE(view->GetYouveWonLabel()->isVisible()) << "nothing is shown as won";
        EXPECT_FALSE(view->GetWonChipLabel()->isVisible());
        EXPECT_TRUE(view->GetBetterLuckNextTimeLabel()->isVisible());
        EXPECT_EQ(view->GetBetterLuckNextTimeLabel()->getString(), "Your play did not go through.");
        EXPECT_TRUE(view->GetTryAgainBtn()->isVisible());
        EXPECT_EQ(view->GetTryAgainBtn()->GetNormalLabel()->getString(), "Try Again");
        EXPECT_EQ(User()->GetTicket(), 4);
        EXPECT_GT(scene->headerRefreshes, headers) << "the header shows the server's chips";
        EXPECT_EQ(ServerTickets(), 4) << "nothing was paid";
        // The button starts a new play.
        ASSERT_TRUE(TapTag(102));
        if (c.id == CMiniGame::eMINIGAME_2)
            Advance(1.1); // the golden goal deals anew
        EXPECT_FALSE(game->IsBusy());
        EXPECT_FALSE(view->GetBetterLuckNextTimeLabel()->isVisible());
        CloseAll();
    }
}

TEST_F(ClaimTest, AWinShowsOnlyOnceTheServerHasPaidIt)
{
    UseServerGames();
    // The server holds the claim until the wheel has stopped.
    struct Held
    {
        Held() : pay(s_api->actionHandler("game", "claim_mini_reward")), open(gate.get_future().share())
        {
            // The handler captures copies, not this object, so a call still running does not
            // depend on Held being alive.
            testserver::GameApi::ActionHandler paid = pay;
            std::shared_future<void> let = open;
            s_api->addAction("game", "claim_mini_reward", [paid, let](testserver::GameApiCall& call) {
                // The limit keeps a failed test from blocking the server for good; after 20
                // seconds the claim is paid anyway.
                let.wait_for(std::chrono::seconds(20));
                paid(call);
            });
        }
        // Also runs when an ASSERT leaves the test early. The gate opens first to release a
        // waiting call, then the real action is put back for later tests.
        ~Held()
        {
            Let();
            s_api->addAction("game", "claim_mini_reward", pay);
        }
        void Let()
        {
            // Setting a promise twice throws, and Let is called by the test as well as by the
            // destructor.
            if (!let)
                gate.set_value();
            let = true;
        }
        testserver::GameApi::ActionHandler pay;
        std::promise<void> gate;
        std::shared_future<void> open;
        bool let = false;
    } held;
    Poco::AutoPtr<CMiniGamePopupControllerAbstract> spin = OpenAndPlay(CMiniGame::eMINIGAME_1);
    ui::CMiniGamePopupAbstract* view = spin->GetPopup();
    ASSERT_TRUE(AwaitClaims(1));
    Advance(4.5);
    EXPECT_TRUE(spin->IsClaimPending());
    EXPECT_FALSE(view->GetYouveWonLabel()->isVisible()) << "not before the server has paid it";
    EXPECT_FALSE(view->GetTryAgainBtn()->isVisible()) << "no new play while the claim is on its way";
    held.Let();
    // No time is advanced after the gate opens: the wheel has already stopped, so the answer alone
    // must bring up the result.
    ASSERT_TRUE(Pump([&] { return !spin->IsClaimPending(); }));
    EXPECT_TRUE(view->GetYouveWonLabel()->isVisible()) << "shown with the answer";
    EXPECT_EQ(view->GetTryAgainBtn()->GetNormalLabel()->getString(), "Play Again");
    EXPECT_EQ(view->GetUserTicketLabel()->getString(), "9");
}

// Both chip amounts exceed 2,147,483,647, the most a 32-bit int holds. The play must be dropped
// before it starts, not sent with a cut-off amount.
TEST_F(ClaimTest, ARewardBeyondTheClaimsRangeIsNotSentAndNotPlayed)
{
    // The weights leave no doubt about the draw: the gold has chance 0 and the lotto's chips have
    // the full 100, so the oversized reward is the one met.
    SetGames({Row(CMiniGame::eMINIGAME_1, 1, R"([{"r": 1, "chip": 5000000000}, {"r": 0, "gold": 1}])"),
              Row(CMiniGame::eMINIGAME_3, 1, R"([{"r": 100, "chip": 3000000000}])", R"([{"chip": 5}])")});
    for (CMiniGame::EMiniGameId id : {CMiniGame::eMINIGAME_1, CMiniGame::eMINIGAME_3})
    {
        SCOPED_TRACE(static_cast<int>(id));
        Poco::AutoPtr<CMiniGamePopupControllerAbstract> game = OpenAndPlay(id);
        Barrier();
        EXPECT_TRUE(Claims().empty());
        EXPECT_FALSE(game->IsBusy()) << "nothing started";
        EXPECT_TRUE(Effects().empty());
        CloseAll();
    }
}

TEST_F(ClaimTest, APurchaseRefreshesTheTicketsAndAProductListOnlyTakesItsOverlay)
{
    UseServerGames();
    Poco::AutoPtr<controller::CMiniGameLuckySpinPopupControllerAbstract> spin =
        Open<controller::CMiniGameLuckySpinPopupControllerAbstract>();
    // Changes the app's record behind the open popup, whose label still reads 10. The label then
    // tells whether a reply made it refresh.
    User()->SetTicket(15);
    scene->ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    // The product list takes the loading overlay away but leaves the tickets alone. The replies
    // are handed over directly and without data, so nothing has to be pumped.
    spin->OnIAPCompleted(0, 34, nullptr);
    EXPECT_EQ(Overlays(), 0);
    EXPECT_EQ(spin->GetPopup()->GetUserTicketLabel()->getString(), "10");
    // Taken after the product list, so that the one refresh counted below belongs to the purchase.
    const int headers = scene->headerRefreshes;
    spin->OnIAPCompleted(0, 35, nullptr);
    EXPECT_EQ(spin->GetPopup()->GetUserTicketLabel()->getString(), "15");
    EXPECT_EQ(scene->headerRefreshes, headers + 1);
}

} // namespace
