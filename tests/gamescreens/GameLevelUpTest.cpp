// The game's level-up popup: a mini-game button with the tickets opens that game at once in front
// of the popup, which stays; short of tickets the first ticket pack is sold; off stage nothing.
#include "popups/PopupTest.h"
#include "support/ShopSupport.h"

#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/ui/minigame/CMiniGameGoldenGoalPopupAbstract.h"
#include "QVTemplate/ui/minigame/CMiniGameLottoScratchersPopupAbstract.h"
#include "QVTemplate/ui/minigame/CMiniGameLuckySpinPopupAbstract.h"
#include "QVTemplate/ui/popup/CLevelUpPopupAbstract.h"
#include "blackjack/controller/CBJGenericPopupController.h"
#include "blackjack/controller/CBJLevelUpPopupController.h"
#include "blackjack/storage/CBJGenericPopupInfo.h"

#include <string>
#include <vector>

using namespace QVTemplate;
using blackjack::controller::CBJLevelUpPopupController;
using storage::CMiniGame;

namespace
{

class GameLevelUpTest : public popuptest::ShopPopupTest
{
protected:
    // Called for each case, with an empty list too, so that the packs of one case are not left on
    // sale in the next. The copy made with new is handed over and not freed here.
    static void SetUpsell(const std::vector<std::string>& ids)
    {
        s_core->GetIAPManager()->UpdateIAPUpsellList(CBJLevelUpPopupController::kTicketUpsellType,
                                                      new std::vector<std::string>(ids));
    }
    static std::vector<std::string> Shown()
    {
        // The names keep the order of Popups, so the expected lists also check that the game comes
        // after the level-up popup. An unexpected kind becomes "?" and fails the comparison
        // instead of being left out.
        std::vector<std::string> out;
        for (ui::CPopupLayer* popup : Popups())
            out.push_back(dynamic_cast<ui::CLevelUpPopupAbstract*>(popup)                 ? "Level up"
                          : dynamic_cast<ui::CMiniGameLuckySpinPopupAbstract*>(popup)     ? "Lucky Spin"
                          : dynamic_cast<ui::CMiniGameLottoScratchersPopupAbstract*>(popup) ? "Lotto Scratchers"
                          : dynamic_cast<ui::CMiniGameGoldenGoalPopupAbstract*>(popup)    ? "Golden Goal"
                                                                                          : "?");
        return out;
    }
};

TEST_F(GameLevelUpTest, AGameButtonOpensTheGameInFrontOrSellsTicketsAndThePopupStays)
{
    SetStaticData({}, {Game(CMiniGame::eMINIGAME_1, 1, 9, 3), Game(CMiniGame::eMINIGAME_2, 1, 9, 3),
                       Game(CMiniGame::eMINIGAME_3, 1, 9, 1)});
    struct Case
    {
        const char* name;
        int tag;
        int tickets;
        std::vector<std::string> upsell;
        std::vector<std::string> shown;
        // Null means that the press must not start a purchase.
        const char* bought;
    };
    // Golden goal is tried on both sides of its price: 3 tickets open it, 2 do not and lead to the
    // first pack. The last case has neither tickets nor packs, so the press changes nothing.
    const Case cases[] = {
        {"lucky spin", 101, 3, {}, {"Level up", "Lucky Spin"}, nullptr},
        {"lotto scratchers", 102, 1, {}, {"Level up", "Lotto Scratchers"}, nullptr},
        {"golden goal", 103, 3, {}, {"Level up", "Golden Goal"}, nullptr},
        {"golden goal short of tickets", 103, 2, {"tickets.small", "tickets.large"}, {"Level up"}, "tickets.small"},
        {"lucky spin, nothing to sell", 101, 0, {}, {"Level up"}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // With purchases refused, the call is still recorded with its arguments, which is all that
        // the case needs.
        billing.Set("purchase", "refuse");
        SetUpsell(c.upsell);
        User()->SetTicket(c.tickets);
        Poco::AutoPtr<CBJLevelUpPopupController> controller(new CBJLevelUpPopupController(5, 0, 0, 0));
        Queue(controller.get());
        Settle();
        // The count runs on across the cases, so it is taken just before the tap and compared as a
        // difference.
        const int purchases = billing.Calls("purchase");
        ASSERT_TRUE(Tap(Tagged(c.tag)));
        Frames(2);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_NE(controller->GetPopup(), nullptr) << "the level-up popup stays open";
        if (c.bought)
        {
            ASSERT_TRUE(Pump([&] { return billing.Calls("purchase") == purchases + 1; }));
            // The first argument is the product id. Two packs are on offer, and the first in the
            // list must be the one bought.
            EXPECT_EQ(billing.LastArgs("purchase").at(0), c.bought);
            // The result is deliberately not checked: the wait gives the message about the refused
            // purchase time to appear, so that CloseAll can remove it with the rest.
            Pump([] { return MessageTitles().size() == 1; });
        }
        else
        {
            EXPECT_EQ(billing.Calls("purchase"), purchases);
        }
        CloseAll();
    }
}

TEST_F(GameLevelUpTest, APressOffStageOrWithoutASenderIsIgnored)
{
    SetStaticData({}, {Game(CMiniGame::eMINIGAME_1, 1, 9, 1)});
    User()->SetTicket(5);
    Poco::AutoPtr<CBJLevelUpPopupController> controller(new CBJLevelUpPopupController(5, 0, 0, 0));
    Queue(controller.get());
    Settle();
    engine::Node* spin = Tagged(101);
    ASSERT_NE(spin, nullptr);
    // The popup is on stage here, so the missing sender is the only reason to ignore the press.
    controller->OnButtonPressed(nullptr, 0);
    Frames(1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Level up"});
    // Removing the popup can drop the last reference to its button. The extra reference keeps the
    // node alive for the press below and is given back once the checks are done.
    spin->retain();
    controller->GetPopup()->removeFromParent();
    // Now the sender is valid and the user has tickets, so only the popup being off stage can stop
    // the game from opening.
    controller->OnButtonPressed(spin, 0);
    Frames(1);
    EXPECT_TRUE(Shown().empty());
    spin->release();
    CloseAll();
}

// A game message that puts nothing on screen says so, and the queue shows the next popup.
TEST_F(GameLevelUpTest, AGameMessageThatShowsNothingLetsTheNextQueuedPopupUp)
{
    using blackjack::controller::CBJGenericPopupController;
    using blackjack::storage::CBJGenericPopupInfo;
    struct Case
    {
        const char* name;
        Poco::AutoPtr<storage::CBaseInfo> info;
    };
    Poco::AutoPtr<storage::CGenericPopupInfo> plain = new storage::CGenericPopupInfo();
    Poco::AutoPtr<CBJGenericPopupInfo> otherType = new CBJGenericPopupInfo();
    // The cast makes a type that is neither the layout kind nor the message kind, so the
    // controller has nothing to build from.
    otherType->SetType(static_cast<storage::CGenericPopupInfo::EPopupType>(3));
    Poco::AutoPtr<CBJGenericPopupInfo> noFile = new CBJGenericPopupInfo();
    noFile->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_CCB);
    noFile->SetCcbFile("ccb/NoSuchPopup.ccbi");
    const Case cases[] = {
        {"not the game's information", plain.cast<storage::CBaseInfo>()},
        {"neither a layout file nor a message", otherType.cast<storage::CBaseInfo>()},
        {"a layout file that is not there", noFile.cast<storage::CBaseInfo>()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Poco::AutoPtr<CBJGenericPopupController> refused(new CBJGenericPopupController());
        // Run is called directly first to check that it reports false; the same controller is then
        // queued to check that the queue acts on that answer.
        EXPECT_FALSE(refused->Run(100, Running(), c.info));
        Queue(refused.get(), c.info);
        // A plain message waits behind the refused one. It reaches the screen only if the queue
        // moves on, and the exact list of titles also shows that the refused one left no message
        // of its own.
        Poco::AutoPtr<CBJGenericPopupInfo> next = new CBJGenericPopupInfo();
        next->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
        next->SetTitle("Next");
        Queue(new CBJGenericPopupController(), next.cast<storage::CBaseInfo>());
        Frames(30);
        EXPECT_EQ(MessageTitles(), std::vector<std::string>{"Next"});
        CloseAll();
    }
    // A message with no scene to go into shows nothing either.
    Poco::AutoPtr<CBJGenericPopupInfo> message = new CBJGenericPopupInfo();
    message->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    Poco::AutoPtr<CBJGenericPopupController> sceneless(new CBJGenericPopupController());
    // The information is of the message kind that the cases above could show, so the null scene
    // alone must make Run return false.
    EXPECT_FALSE(sceneless->Run(101, nullptr, message.cast<storage::CBaseInfo>()));
}

} // namespace
