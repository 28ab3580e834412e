// The table's menu: its four choices, and the leave question whose two answers reach the table
// as "leave now" or "after this hand", the same way the table header's question does.
#include "popups/PopupTest.h"

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/popup/CInGameMenuPopupController.h"
#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"
#include "QVTemplate/storage/model/popup/CInGameMenuPopupInfo.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/CInGameMenuPopup.h"
#include "QVTemplate/ui/popup/CSettingsPopupAbstract.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"
#include "engine/media/SoundEngine.h"
#include "engine/ui/ControlButton.h"

using namespace QVTemplate;
using controller::CInGameMenuPopupController;

namespace {

// The game's side: what the table is told.
class CTableMenu : public CInGameMenuPopupController
{
public:
    using CInGameMenuPopupController::CInGameMenuPopupController;
    // True means leave at once, false means leave after the hand.
    void OnLeaveGame(bool leaveNow) override { leaves.push_back(leaveNow); }
    // A list tells apart what a single flag could not: empty is no answer, and two entries would
    // mean that one answer was reported twice.
    std::vector<bool> leaves;
};

Poco::SharedPtr<storage::CInGamePlayer> Seated(long long pid, const std::string& name, const std::string& fbid,
                                              long long chips)
{
    Poco::SharedPtr<storage::CInGamePlayer> p = new storage::CInGamePlayer();
    p->SetPlayerId(pid);
    p->SetName(name);
    p->SetFacebookId(fbid);
    p->SetChip(chips);
    return p;
}

class InGameMenuPopupTest : public popuptest::PopupTest
{
protected:
    // Players and identity are kept in the fixture, so a test can compare what the menu hands out
    // with what went in. The controller is returned so that it can still be asked once its popup
    // has closed.
    Poco::AutoPtr<CTableMenu> Show()
    {
        // The seats cover the edge values: an id above 32 bits, an empty Facebook id and a stack
        // of 0 chips.
        players = {Seated(11, "Ann", "fb11", 5000), Seated(4294967297LL, "Bo", "", 250), Seated(7, "Cy", "fb7", 0)};
        // The identity shares the first player's object with the list and does not get a copy of
        // it.
        identity = new storage::CInGameIdentity(2, 3, 4294967296LL + 9, 77, players[0]);
        Poco::AutoPtr<CTableMenu> menu = new CTableMenu(identity, players);
        Poco::AutoPtr<storage::CInGameMenuPopupInfo> info = new storage::CInGameMenuPopupInfo();
        Queue(menu.get(), info.cast<storage::CBaseInfo>());
        Settle();
        return menu;
    }
    // The leave question, answered by the named button of the message popup.
    void Answer(const char* button)
    {
        Settle();
        // A fatal assertion leaves just this helper, and the calling test goes on to its own
        // checks. The dump is produced only when the tap fails.
        ASSERT_TRUE(TapNamed(button)) << PrintDump("leave question");
        Frames(1);
    }

    std::vector<Poco::SharedPtr<storage::CInGamePlayer>> players;
    Poco::SharedPtr<storage::CInGameIdentity> identity;
};

} // namespace

TEST_F(InGameMenuPopupTest, TheLeaveQuestionShowsOverTheMenuAndItsAnswersReachTheTable)
{
    struct Case
    {
        const char* button;
        std::vector<bool> leaves; // what OnLeaveGame heard
        bool menuOpen;
    };
    // The button names run against intuition: "NoBtn" is the one that leaves now and reports true,
    // while "YesBtn" waits for the end of the hand and reports false.
    const Case cases[] = {
        {"NoBtn", {true}, false},        // "Leave Now": leave at once
        {"YesBtn", {false}, false},      // "After this hand"
        {"CloseButton", {}, true},       // no answer: stay at the table, the menu stays up
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        Poco::AutoPtr<CTableMenu> menu = Show();
        ASSERT_NE(menu->GetPopup(), nullptr);
        engine::SoundEngine::getInstance()->clear();
        ASSERT_TRUE(Tap(Tagged(CInGameMenuPopupController::kLeaveTableTag)));
        EXPECT_EQ(Effects(), std::vector<std::string>{popuptest::kButtonSound});
        ASSERT_EQ(MessageTitles(), std::vector<std::string>{"Leave Table"});
        ui::CGenericPopup* question = PopupsOf<ui::CGenericPopup>()[0];
        EXPECT_EQ(question->GetMessageLabel()->getString(), "Would you like to leave now or at the end of the hand?");
        EXPECT_EQ(question->GetYesButton()->GetNormalLabel()->getString(), "After this hand");
        EXPECT_EQ(question->GetNoButton()->GetNormalLabel()->getString(), "Leave Now");
        EXPECT_TRUE(question->GetDecisionMenu()->isVisible());
        EXPECT_TRUE(question->GetCloseButton()->isEnabled());
        EXPECT_NE(menu->GetPopup(), nullptr) << "the menu stays open behind the question";
        // A lower number means the touch is offered earlier, so the question must have the smaller
        // priority to get presses before the menu.
        EXPECT_LT(question->getTouchPriority(), menu->GetPopup()->getTouchPriority()) << "the question is on top";

        Answer(c.button);
        EXPECT_EQ(menu->leaves, c.leaves);
        // Turns the pointer into a yes or no, so one line serves the cases that close the menu and
        // the one that keeps it.
        EXPECT_EQ(menu->GetPopup() != nullptr, c.menuOpen);
        EXPECT_TRUE(MessageTitles().empty());
        // Needed above all after the close button case, which leaves the menu open.
        CloseAll();
    }

    // Answers of another question are not the menu's.
    Poco::AutoPtr<CTableMenu> menu = Show();
    // kNo is the answer that would mean "leave now" for the menu's own question, so the name
    // "Other" is all that keeps it from counting.
    menu->OnPopupEvent("Other", controller::CGenericPopupController::kNo);
    EXPECT_TRUE(menu->leaves.empty());
    EXPECT_NE(menu->GetPopup(), nullptr);
}

TEST_F(InGameMenuPopupTest, StoreGiftShopAndSettingsCloseTheMenuAndOpenAtOnce)
{
    struct Case
    {
        int tag;
        bool store; // the chip store opens
    };
    // All three choices must close the menu without reporting a leave. The store and the settings
    // are also checked for the popup they open.
    const Case cases[] = {
        {CInGameMenuPopupController::kBuyChipsTag, true},
        {CInGameMenuPopupController::kGiftShopTag, false},
        {CInGameMenuPopupController::kSettingsTag, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        Poco::AutoPtr<CTableMenu> menu = Show();
        // The tap is followed by the checks with no frames run in between, which is what "at once"
        // means here.
        ASSERT_TRUE(Tap(Tagged(c.tag)));
        EXPECT_EQ(menu->GetPopup(), nullptr) << "the menu closes first";
        EXPECT_TRUE(PopupsOf<ui::CInGameMenuPopup>().empty());
        if (c.store)
        {
            auto stores = PopupsOf<ui::CStorePopupAbstract>();
            ASSERT_EQ(stores.size(), 1u) << "the store at once";
            EXPECT_EQ(stores[0]->GetCurrentTab(), ui::CStorePopupAbstract::eSTORE_TAB_CHIPS);
            // The chip tab asks for the product list behind the overlay; the store takes it away.
            EXPECT_TRUE(Pump([&] { return Overlays() == 0; }));
        }
        if (c.tag == CInGameMenuPopupController::kSettingsTag)
        {
            ASSERT_EQ(PopupsOf<ui::CSettingsPopupAbstract>().size(), 1u) << "settings at once";
            EXPECT_FALSE(Named("ChangeUserBtn")->isVisible()) << "no account switch from a table";
        }
        // The menu closes here as it does after a leave answer, so this makes sure that the table
        // was not told to let the player go.
        EXPECT_TRUE(menu->leaves.empty());
        CloseAll();
    }
}

TEST_F(InGameMenuPopupTest, TheGiftShopOffersTheSeatedPlayersInSeatOrder)
{
    Poco::AutoPtr<CTableMenu> menu = Show();
    auto receivers = menu->GetGiftReceivers();
    // Fatal on purpose: the loop indexes both lists by the same i, and a shorter receiver list
    // would be read past its end.
    ASSERT_EQ(receivers->size(), players.size());
    for (size_t i = 0; i < players.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ((*receivers)[i]->GetPid(), players[i]->GetPlayerId());
        EXPECT_EQ((*receivers)[i]->GetName(), players[i]->GetName());
        EXPECT_EQ((*receivers)[i]->GetFbid(), players[i]->GetFacebookId());
        EXPECT_EQ((*receivers)[i]->GetChip(), players[i]->GetChip());
    }
    // Cut to 32 bits this id would read 1. The literal is repeated here so that the check still
    // fails if the player's own copy had been cut in the same way.
    EXPECT_EQ((*receivers)[1]->GetPid(), 4294967297LL) << "64-bit ids stay whole";
}

TEST_F(InGameMenuPopupTest, AnyOtherItemOnlyClicks)
{
    Poco::AutoPtr<CTableMenu> menu = Show();
    ASSERT_NE(menu->GetPopup()->GetStandUpLabel(), nullptr);
    EXPECT_EQ(menu->GetPopup()->GetStandUpLabel()->getString(), "Leave Table");
    engine::SoundEngine::getInstance()->clear();
    engine::Node* other = engine::Node::create();
    // A tag that is not one of the menu's choices: the press makes the button sound and must
    // change nothing else.
    other->setTag(105);
    menu->OnButtonPressed(other, 105);
    EXPECT_EQ(Effects(), std::vector<std::string>{popuptest::kButtonSound});
    EXPECT_NE(menu->GetPopup(), nullptr);
    // The one popup left is the menu itself, so the press opened nothing on top of it.
    EXPECT_EQ(Popups().size(), 1u);
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member binds";
}
