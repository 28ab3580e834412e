// The level-up popup: its reward text, the rating prompt it schedules, its mini-game buttons and
// the feed story its controller posts.
#include "popups/PopupTest.h"
#include "support/ShopSupport.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/popup/CLevelUpPopupControllerAbstract.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/minigame/CMiniGameGoldenGoalPopupAbstract.h"
#include "QVTemplate/ui/minigame/CMiniGameLottoScratchersPopupAbstract.h"
#include "QVTemplate/ui/minigame/CMiniGameLuckySpinPopupAbstract.h"
#include "QVTemplate/ui/popup/CLevelUpPopupAbstract.h"
#include "engine/media/SoundEngine.h"
#include "jvmharness/StandInScript.h"

using namespace QVTemplate;
using controller::CLevelUpPopupControllerAbstract;
using storage::CMiniGame;
using ui::CLevelUpPopupAbstract;

namespace {

class LevelUpPopupTest : public popuptest::ShopPopupTest
{
protected:
    void SetUp() override
    {
        ShopPopupTest::SetUp();
        // Sets the rating status and the upsell list explicitly, so that a test starts from status
        // 0 and with nothing to sell, whatever an earlier test left in the static s_core.
        s_core->GetUserDefault()->SetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, 0);
        SetUpsell({});
    }
    // Replaces the products offered when tickets run short. The button cases below expect the
    // first id of the list to be bought, and an empty list to start no purchase.
    static void SetUpsell(const std::vector<std::string>& ids)
    {
        s_core->GetIAPManager()->UpdateIAPUpsellList(CLevelUpPopupControllerAbstract::kTicketUpsellType,
                                                      new std::vector<std::string>(ids));
    }
    static int RateStatus()
    {
        // No test expects -1, so a read that leaves the output alone shows up as a mismatch and
        // does not pass for status 0.
        int status = -1;
        s_core->GetUserDefault()->GetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, status);
        return status;
    }
    // Queued and shown, scale-in done.
    static Poco::AutoPtr<CLevelUpPopupControllerAbstract> Show(CLevelUpPopupControllerAbstract* controller)
    {
        // Takes over the reference that new created, while Queue adds one of its own. The caller
        // can therefore still ask the controller for GetPopup() after the popup has closed.
        Poco::AutoPtr<CLevelUpPopupControllerAbstract> keep(controller);
        Queue(controller);
        Settle();
        return keep;
    }
};

} // namespace

TEST_F(LevelUpPopupTest, RewardTextNamesThePartsWithAnAmountChipsLast)
{
    struct Case
    {
        int chips, gold, tickets;
        const char* text;
    };
    // The order is gold, tickets, chips. Two parts are joined by "&", three by a comma without a
    // space and then "&", as in {1500, 2, 1}. An amount of 1 takes the singular, and thousands are
    // grouped. With chips present a negative gold amount also drops the tickets ({500, -1, 3});
    // without chips the tickets are still named ({0, -3, 4}).
    const Case cases[] = {
        {0, 2, 0, "2 golds!"},
        {1, 0, 0, "1 chip!"},
        {0, 0, 0, ""},
        {1500, 2, 1, "2 golds,1 ticket & 1,500 chips!"},
        {500, 1, 0, "1 gold & 500 chips!"},
        {500, 0, 3, "3 tickets & 500 chips!"},
        {500, -1, 3, "500 chips!"}, // a negative amount leaves the chips alone
        {0, 5, 2, "5 golds & 2 tickets!"},
        {0, 0, 4, "4 tickets!"},
        {0, -3, 4, "4 tickets!"},
        {-5, 0, 0, ""},
        {0, 1234567, 0, "1,234,567 golds!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CLevelUpPopupAbstract::RewardText(c.chips, c.gold, c.tickets), c.text);
    }
}

TEST_F(LevelUpPopupTest, ThePopupShowsTheLevelAndTheRewardOfTheStaticData)
{
    // The rows are stored before the controllers are built. Level 12 pays 25,000 chips, 3 gold and
    // 1 ticket, level 13 is a neighbour that must not be picked, and level 14 is left out so that
    // its lookup finds nothing.
    SetStaticData({Level(12, 25000, 3, 1), Level(13, 30000, 0, 0)}, {});
    // Given amounts, and the level's own reward read from the static data.
    struct Case
    {
        CLevelUpPopupControllerAbstract* controller;
        const char* level;
        const char* reward;
    };
    // The pointers in the table are plain ones; Show takes each controller over when its turn
    // comes.
    const Case cases[] = {
        {new CLevelUpPopupControllerAbstract(7, 1000, 0, 0), "7", "1,000 chips!"},
        {new CLevelUpPopupControllerAbstract(12), "12", "3 golds,1 ticket & 25,000 chips!"},
        {new CLevelUpPopupControllerAbstract(14), "14", ""}, // no row: no reward
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        Poco::AutoPtr<CLevelUpPopupControllerAbstract> controller = Show(c.controller);
        CLevelUpPopupAbstract* view = controller->GetPopup();
        // An ASSERT, since the lines below dereference view.
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isVisible());
        ASSERT_NE(view->GetLevelLabel(), nullptr);
        EXPECT_EQ(view->GetLevelLabel()->getString(), c.level);
        EXPECT_EQ(view->GetRewardLabel()->getString(), c.reward);
        // The view must not be used after this tap: one frame later the controller reports no
        // popup and the scene is free for the next case.
        ASSERT_TRUE(TapNamed("CloseButton")) << PrintDump("level-up");
        Frames(1);
        EXPECT_EQ(controller->GetPopup(), nullptr);
        EXPECT_TRUE(Popups().empty());
    }
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member of the layout binds";
}

TEST_F(LevelUpPopupTest, ShowingEveryThirdLevelSchedulesTheRatingPromptUntilTheUserAnswered)
{
    struct Case
    {
        int level, before, after;
    };
    // Level 3 gives status 1, and the later multiples of three give 2 from 0 or 1 and leave 2 as
    // it is. Level 0 does not count, although 0 % 3 is 0. Statuses 3 and 4 survive level 6, which
    // turns a 0 into 2.
    const Case cases[] = {
        {3, 0, 1}, {6, 0, 2}, {9, 1, 2}, {12, 2, 2}, {4, 0, 0}, {2, 0, 0}, {0, 0, 0}, {6, 3, 3}, {6, 4, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        s_core->GetUserDefault()->SetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, c.before);
        // Built here and not through Show, because the status has to be read between construction
        // and queueing.
        Poco::AutoPtr<CLevelUpPopupControllerAbstract> controller = new CLevelUpPopupControllerAbstract(c.level, 0, 0, 0);
        EXPECT_EQ(RateStatus(), c.before) << "the status changes only when the popup shows";
        // Queue runs one frame, which is enough to show the popup and write the status, so the
        // scale-in is not waited for.
        Queue(controller.get());
        ASSERT_NE(controller->GetPopup(), nullptr);
        EXPECT_EQ(RateStatus(), c.after);
        CloseAll();
    }
}

TEST_F(LevelUpPopupTest, AGameButtonOpensTheGameWhenTheTicketsCoverItsPriceAtTheUsersLevel)
{
    // The prices of level 5 are what count, not the empty records' 0.
    SetStaticData({}, {Game(CMiniGame::eMINIGAME_1, 1, 9, 3), Game(CMiniGame::eMINIGAME_2, 1, 9, 3),
                       Game(CMiniGame::eMINIGAME_3, 1, 9, 1), Game(CMiniGame::eMINIGAME_1, 10, 99, 1)});
    struct Case
    {
        const char* name;
        int tag;
        int tickets;
        std::vector<std::string> upsell;
        const char* opened;   // the game's popup that follows, or null
        const char* bought;   // the product bought, or null
    };
    // One ticket covers tag 102, so its price is the 1 of eMINIGAME_3: the tags do not follow the
    // order of the game ids. At level 5 the price of 1 that eMINIGAME_1 has from level 10 on must
    // not apply. Where two products are listed, the first is bought.
    const Case cases[] = {
        {"lucky spin, enough", 101, 3, {"tickets.small"}, "Lucky Spin", nullptr},
        {"lotto scratchers, enough", 102, 1, {}, "Lotto Scratchers", nullptr},
        {"golden goal, short of its price", 103, 2, {"tickets.small", "tickets.large"}, nullptr, "tickets.small"},
        {"lucky spin, no ticket", 101, 0, {"tickets.small"}, nullptr, "tickets.small"},
        {"no ticket and nothing to sell", 101, 0, {}, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A refused purchase ends in a message that the test can wait for.
        billing.Set("purchase", "refuse");
        SetUpsell(c.upsell);
        User()->SetTicket(c.tickets);
        Poco::AutoPtr<CLevelUpPopupControllerAbstract> controller = Show(new CLevelUpPopupControllerAbstract(5, 0, 0, 0));
        // The call count runs on through the cases, so a purchase is recognised as one more than
        // this number.
        const int purchases = billing.Calls("purchase");
        // Forgets the sounds made while the popup was shown, so that Effects() holds the tap's
        // click alone.
        engine::SoundEngine::getInstance()->clear();
        ASSERT_TRUE(Tap(Tagged(c.tag)));
        EXPECT_EQ(Effects(), std::vector<std::string>{popuptest::kButtonSound});
        if (c.opened)
        {
            EXPECT_EQ(controller->GetPopup(), nullptr) << "the level-up popup closes";
            // The level-up popup is already gone when the tap returns, but the game needs frames
            // to come out of the queue.
            Frames(2);
            std::vector<std::string> games;
            // A popup of another type is listed as "?", so an unexpected one fails the comparison
            // and is not skipped.
            for (ui::CPopupLayer* popup : Popups())
                games.push_back(dynamic_cast<ui::CMiniGameLuckySpinPopupAbstract*>(popup)         ? "Lucky Spin"
                                : dynamic_cast<ui::CMiniGameLottoScratchersPopupAbstract*>(popup) ? "Lotto Scratchers"
                                : dynamic_cast<ui::CMiniGameGoldenGoalPopupAbstract*>(popup)      ? "Golden Goal"
                                                                                                  : "?");
            EXPECT_EQ(games, std::vector<std::string>{c.opened}) << "the game follows in the queue";
        }
        else
        {
            EXPECT_NE(controller->GetPopup(), nullptr) << "the level-up popup stays";
            // Holds for a started purchase too, as its message is only awaited further down.
            EXPECT_TRUE(MessageTitles().empty());
        }
        if (c.bought)
        {
            // The overlay is up as soon as the tap returns and has to be gone once the purchase's
            // message is there.
            EXPECT_EQ(Overlays(), 1);
            // The billing call need not have arrived when the tap returns, so frames are run until
            // it is counted.
            ASSERT_TRUE(Pump([&] { return billing.Calls("purchase") == purchases + 1; }));
            EXPECT_EQ(billing.LastArgs("purchase").at(0), c.bought);
            ASSERT_TRUE(Pump([&] { return MessageTitles().size() == 1; })) << "the purchase's message";
            EXPECT_EQ(Overlays(), 0);
            EXPECT_NE(controller->GetPopup(), nullptr) << "buying leaves the level-up popup up";
        }
        else
        {
            EXPECT_EQ(Overlays(), 0);
            EXPECT_EQ(billing.Calls("purchase"), purchases);
        }
        CloseAll();
    }

    // A tag of no game does nothing, not even the click.
    Poco::AutoPtr<CLevelUpPopupControllerAbstract> controller = Show(new CLevelUpPopupControllerAbstract(5, 0, 0, 0));
    engine::SoundEngine::getInstance()->clear();
    engine::Node* other = engine::Node::create();
    other->setTag(104);
    // Called directly instead of tapped: first a bare node with a tag of no game, then a game's
    // tag without a sender. Both have to be turned away before the click is played.
    controller->OnButtonPressed(other, 104);
    controller->OnButtonPressed(nullptr, 101);
    EXPECT_TRUE(Effects().empty());
    EXPECT_NE(controller->GetPopup(), nullptr);
}

TEST_F(LevelUpPopupTest, TheTicketCheckReadsThePricesOfTheUsersLevel)
{
    SetStaticData({}, {Game(CMiniGame::eMINIGAME_1, 1, 9, 3), Game(CMiniGame::eMINIGAME_1, 10, 99, 1)});
    struct Case
    {
        int level, tickets;
        CMiniGame::EMiniGameId id;
        bool enough;
    };
    // Levels 1 to 9 pay 3 tickets and levels 10 to 99 pay 1, so 2 tickets are too few at level 5
    // while 1 is enough at level 12. eMINIGAME_NONE has no price row and is refused even with 9
    // tickets.
    const Case cases[] = {
        {5, 3, CMiniGame::eMINIGAME_1, true},  {5, 2, CMiniGame::eMINIGAME_1, false},
        {12, 1, CMiniGame::eMINIGAME_1, true}, {12, 0, CMiniGame::eMINIGAME_1, false},
        {5, 9, CMiniGame::eMINIGAME_NONE, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.tickets));
        User()->SetLvl(c.level);
        User()->SetTicket(c.tickets);
        Poco::AutoPtr<CLevelUpPopupControllerAbstract> controller = new CLevelUpPopupControllerAbstract(c.level, 0, 0, 0);
        // The controller is not shown in this test, so the price information is requested by hand,
        // after the user's level is set and before the check.
        controller->GetMinigameInfo();
        EXPECT_EQ(controller->CheckEnoughTicketToPlayMinigame(c.id), c.enough);
    }
}

TEST_F(LevelUpPopupTest, CreatingTheControllerPostsTheLevelToTheFeedAtMostOnceInSixHours)
{
    jvmharness::StandInScript fb("org/qvframework/qvfacebook/QVFBCpp2Java");
    fb.Reset();
    // The session answers have to be in place before the first controller is created, because the
    // constructor itself posts.
    fb.Set("getActiveSessionState", "3");
    fb.Set("getAccessToken", "a-session-token");
    // A last post at time 0 lies more than six hours back, so the first controller may post; that
    // post then starts the interval which stops the second.
    s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_LAST_AUTO_FEED_TS, 0);

    Poco::AutoPtr<CLevelUpPopupControllerAbstract> first = new CLevelUpPopupControllerAbstract(7, 0, 0, 0);
    ASSERT_EQ(fb.Calls("postWithGraphPath"), 1) << "posted before the popup ever shows";
    std::string posted;
    // The arguments are joined so that the text is found in whichever one carries it, and the bar
    // keeps a match from spanning two of them.
    for (const std::string& arg : fb.LastArgs("postWithGraphPath"))
        posted += arg + "|";
    // The name and the title come from the user that the base SetUp signs in.
    EXPECT_NE(posted.find("Ann just reached Level 7!"), std::string::npos) << posted;
    EXPECT_NE(posted.find("7 Dealer's Friend"), std::string::npos) << posted;

    // Another level does not lift the limit: it goes by time, not by level.
    Poco::AutoPtr<CLevelUpPopupControllerAbstract> second = new CLevelUpPopupControllerAbstract(8, 0, 0, 0);
    EXPECT_EQ(fb.Calls("postWithGraphPath"), 1);
    // Waits for outstanding calls before the reset, so that none of them arrives afterwards and is
    // counted for another test.
    EXPECT_TRUE(fb.AwaitIdle());
    fb.Reset();
}
