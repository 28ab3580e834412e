// The reward center: its three slots in the order lotto, golden goal, lucky spin with their
// costs, the ticket check before a game, the ticket pack and the more-games popup.
#include "minigame/MiniGameTest.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/minigame/CMiniGameGoldenGoalPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameLottoScratchersPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameLuckySpinPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CMoreGamePopupControllerAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/scene/CRewardCenterLayerAbstract.h"
#include "QVTemplate/ui/scene/CRewardCenterSceneAbstract.h"
#include "engine/base/Director.h"
#include "engine/media/SoundEngine.h"

using namespace QVTemplate;
using storage::CMiniGame;
using ui::CRewardCenterLayerAbstract;
using ui::CRewardCenterSceneAbstract;

namespace {

// Replaces the fixture's scene with a newly made reward center, taps its buttons by tag and checks
// what follows from the tap. A test first puts the static rows, the user's tickets and the upsell
// list in place, then calls Enter, since the costs and the ticket count are read off the labels of
// the scene it enters. The outcome of a tap shows in three places: the popup queue read by Queued,
// the effects played, and the call count of the scripted billing. SetUp and TearDown hold the
// fixture's scene across the swap.
class RewardCenterTest : public minigametest::MiniGameTest
{
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        scene->retain(); // the fixture's scene comes back after the reward center

        // Costs: lucky spin 1, golden goal 2, lotto 3.
        SetGames({Row(CMiniGame::eMINIGAME_1, 1, "[]"), Row(CMiniGame::eMINIGAME_2, 2, "[]"),
                  Row(CMiniGame::eMINIGAME_3, 3, "[]")});
    }
    void TearDown() override
    {
        // The fixture's scene goes back on stage and two frames run before the extra reference
        // from SetUp is dropped. The base TearDown comes last, so it finds the scene it set up.
        engine::Director::getInstance()->replaceScene(scene);
        Frames(2);
        scene->release();
        MiniGameTest::TearDown();
    }
    CRewardCenterSceneAbstract* Enter()
    {
        auto* center = dynamic_cast<CRewardCenterSceneAbstract*>(CRewardCenterSceneAbstract::scene());
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_NE(center, nullptr);
        engine::Director::getInstance()->replaceScene(center);
        Frames(2);
        return center;
    }
    // The controller of the queued popup now on screen, or null.
    static controller::CBasePopupController* Queued()
    {
        Frames(2);
        Poco::SharedPtr<controller::CPopupQueueController> queue = controller::CPopupQueueController::GetInstance();
        // A popup on screen whose id has no entry in the queue is passed over, so null means that
        // no queued popup is showing, not that the screen is empty. The pointer is borrowed from
        // the entry and is not the caller's to release.
        for (ui::CPopupLayer* popup : Popups())
        {
            storage::CPopupQueue::CEntryPtr entry = queue->GetQueue().GetByQueueId(popup->GetPopupId());
            if (!entry.isNull())
                return entry->GetPopup().get();
        }
        return nullptr;
    }
};

TEST_F(RewardCenterTest, TheSlotsShowLottoGoldenGoalAndLuckySpinWithTheirCostsOnceOnStage)
{
    CRewardCenterLayerAbstract* off = ui::CreateRewardCenterLayer();
    ASSERT_NE(off, nullptr);
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_FALSE(off->GetGameButton(slot)->isEnabled()) << "disabled until the data are shown";
    EXPECT_EQ(off->GetTitleLabel()->getString(), "0");

    SetPlayer(5, 7);
    CRewardCenterSceneAbstract* center = Enter();
    CRewardCenterLayerAbstract* layer = center->GetRewardCenterLayer();
    ASSERT_NE(layer, nullptr);
    // Slot numbers run against the game ids: slot 1 shows the cost of 3 given to eMINIGAME_3 in
    // SetUp, and slot 3 the cost of 1 given to eMINIGAME_1.
    EXPECT_EQ(layer->GetTicketLabel(1)->getString(), "3") << "slot 1 is the lotto";
    EXPECT_EQ(layer->GetTicketLabel(2)->getString(), "2");
    EXPECT_EQ(layer->GetTicketLabel(3)->getString(), "1") << "slot 3 is the lucky spin";
    EXPECT_EQ(layer->GetTitleLabel()->getString(), "7");
    EXPECT_EQ(layer->GetMGTicketLabel()->getString(), "0");
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_TRUE(layer->GetGameButton(slot)->isEnabled());
    EXPECT_NE(center->GetCommonMenuLayer(), nullptr);
    EXPECT_NE(center->GetProfileController()->GetProfileMenuLayer(), nullptr) << "the profile bar is registered";
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member of the layout binds";
}

TEST_F(RewardCenterTest, AGameButtonQueuesItsGameWhenTheTicketsCoverItElseBuysTickets)
{
    struct Case
    {
        const char* name;
        int tag, tickets;
        std::vector<std::string> upsell;
        int game;            // the game queued, 0 for none, -1 the more-games popup
        const char* bought;  // the ticket pack bought, or null
        bool sound;
    };
    // With 3 tickets the lotto's cost of 3 is just covered and game 3 is queued. With 2 it is not,
    // so the first id of the upsell list is bought and the second is ignored. The tag 101 row buys
    // although the user holds 9 tickets, and the more-games row opens its popup with none.
    const Case cases[] = {
        {"lotto, exactly the cost", 102, 3, {"tickets.small"}, 3, nullptr, true},
        {"lotto, one short", 102, 2, {"tickets.small", "tickets.large"}, 0, "tickets.small", true},
        {"golden goal", 103, 2, {}, 2, nullptr, true},
        {"lucky spin", 104, 1, {}, 1, nullptr, true},
        {"lucky spin, no ticket", 104, 0, {"tickets.large"}, 0, "tickets.large", true},
        {"nothing to sell", 104, 0, {}, 0, nullptr, true},
        {"get tickets", 101, 9, {"tickets.small"}, 0, "tickets.small", false},
        {"more games, no ticket", 105, 0, {}, -1, nullptr, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        billing.Set("purchase", "refuse");
        SetUpsell(c.upsell);
        SetPlayer(5, c.tickets);
        CRewardCenterSceneAbstract* center = Enter();
        // The billing count runs on over the cases, so each case compares with the count taken
        // just before its own tap.
        const int purchases = billing.Calls("purchase");
        engine::SoundEngine::getInstance()->clear();
        ASSERT_TRUE(TapTag(c.tag));
        EXPECT_EQ(Effects().size(), c.sound ? 1u : 0u);
        controller::CBasePopupController* queued = Queued();
        switch (c.game)
        {
        // A dynamic_cast of null is null, so a popup that never came fails here just like one of
        // the wrong type.
        case 1: EXPECT_NE(dynamic_cast<controller::CMiniGameLuckySpinPopupControllerAbstract*>(queued), nullptr); break;
        case 2: EXPECT_NE(dynamic_cast<controller::CMiniGameGoldenGoalPopupControllerAbstract*>(queued), nullptr); break;
        case 3:
            EXPECT_NE(dynamic_cast<controller::CMiniGameLottoScratchersPopupControllerAbstract*>(queued), nullptr);
            break;
        case -1: EXPECT_NE(dynamic_cast<controller::CMoreGamePopupControllerAbstract*>(queued), nullptr); break;
        default: EXPECT_EQ(queued, nullptr); break;
        }
        if (c.bought)
        {
            EXPECT_EQ(center->GetLoadingCount(), 1);
            // The purchase call arrives some frames after the tap, while the loading count is
            // already 1. Waiting for 0 afterwards keeps the refusal's answer inside this case.
            ASSERT_TRUE(Pump([&] { return billing.Calls("purchase") == purchases + 1; }));
            EXPECT_EQ(billing.LastArgs("purchase").at(0), c.bought);
            ASSERT_TRUE(Pump([&] { return center->GetLoadingCount() == 0; }));
        }
        else
            EXPECT_EQ(billing.Calls("purchase"), purchases);
        CloseAll();
    }
}

TEST_F(RewardCenterTest, AUserWithNoTicketIsSentToThePurchaseEvenForAFreeGame)
{
    SetGames({});
    SetUpsell({"tickets.small"});
    billing.Set("purchase", "refuse");
    struct Case
    {
        int tickets;
        bool queued;
    };
    // A cost of 0 is covered by 0 tickets as far as the numbers go, yet that user is sent to the
    // purchase. One ticket is enough to queue the game.
    for (const Case& c : {Case{0, false}, Case{1, true}})
    {
        SCOPED_TRACE(c.tickets);
        SetPlayer(5, c.tickets);
        CRewardCenterSceneAbstract* center = Enter();
        EXPECT_EQ(center->GetRewardCenterLayer()->GetTicketLabel(3)->getString(), "0") << "no row: cost 0";
        const int purchases = billing.Calls("purchase");
        ASSERT_TRUE(TapTag(104));
        EXPECT_EQ(Queued() != nullptr, c.queued);
        if (!c.queued)
        {
            ASSERT_TRUE(Pump([&] { return billing.Calls("purchase") == purchases + 1; }));
        }
        ASSERT_TRUE(Pump([&] { return center->GetLoadingCount() == 0; }));
        CloseAll();
    }
}

TEST_F(RewardCenterTest, ACompletedPurchaseShowsTheNewTicketCountWithoutLeaving)
{
    SetPlayer(5, 2);
    CRewardCenterSceneAbstract* center = Enter();
    CRewardCenterLayerAbstract* layer = center->GetRewardCenterLayer();
    EXPECT_EQ(layer->GetTitleLabel()->getString(), "2");
    // Only the client's user record changes here, and the label is read again after the purchase
    // callback. It goes from 2 to 12 in the same scene, with no second Enter.
    User()->SetTicket(12);
    Poco::AutoPtr<controller::CRewardCenterControllerAbstract> controller = layer->GetController();
    controller->OnIAPCompleted(0, 35, nullptr);
    EXPECT_EQ(layer->GetTitleLabel()->getString(), "12");
    EXPECT_EQ(layer->GetTicketLabel(1)->getString(), "3") << "the costs as last loaded";
}

} // namespace
