// The table's top bar: its menu opening and closing, the store, gift shop, settings and chat it
// opens, and the leave question whose "Leave Now" forfeits the hand's claim before leaving.
#include "tablebars/BarsFixture.h"

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/CSettingsPopupAbstract.h"
#include "blackjack/ui/layer/CBJHeaderLayer.h"
#include "blackjack/ui/popup/CBJMenuPopupController.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

namespace
{

using namespace blackjack::ui;

// Tests the header alone under the holder. The popups it opens are found as children of the
// running scene, beside the holder.
class HeaderBarTest : public barstest::BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        header = CBJBaseLayer::MakeLayer<CBJHeaderLayer>();
        ASSERT_NE(header, nullptr);
        Place(header);
    }
    void TearDown() override
    {
        // Popups are removed while the holder and controller still exist; the base class then
        // takes those down.
        CloseOthers();
        BarsTest::TearDown();
    }
    // Looks at direct children of the scene and leaves out hidden ones, so a popup that is present
    // but not visible does not count as shown.
    template <class T> static std::vector<T*> Shown()
    {
        std::vector<T*> found;
        for (engine::Node* child : Running()->getChildren())
            if (T* t = dynamic_cast<T*>(child))
                if (t->isVisible())
                    found.push_back(t);
        return found;
    }
    static std::vector<std::string> MessageTitles()
    {
        std::vector<std::string> titles;
        for (QVTemplate::ui::CGenericPopup* popup : Shown<QVTemplate::ui::CGenericPopup>())
            titles.push_back(popup->GetTitleLabel()->getString());
        return titles;
    }
    void CloseOthers()
    {
        // The holder is kept because the header lives under it. The loop runs over a copy, as each
        // removal changes the scene's list.
        for (engine::Node* child : std::vector<engine::Node*>(Running()->getChildren()))
            if (child != holder)
                child->removeFromParent();
        Frames(2);
    }
    // The menu open, then the entry tapped.
    void Choose(engine::Node* entry)
    {
        // A press on an open menu would close it, so the button is tapped only when the menu is
        // closed. That press logs ResetIdleStandCnt, which callers must drop before they compare
        // the log.
        if (!header->GetPopupLayer()->isVisible())
        {
            ASSERT_TRUE(Tap(header->GetMenuButton()));
        }
        ASSERT_TRUE(header->GetPopupLayer()->isVisible());
        ASSERT_TRUE(Tap(entry));
        Advance(0.5);
    }

    CBJHeaderLayer* header = nullptr;
};

TEST_F(HeaderBarTest, TheMenuButtonTogglesTheMenuAndCountsTheUserAsActiveEachTime)
{
    EXPECT_FALSE(header->GetPopupLayer()->isVisible()) << "closed until asked";
    ASSERT_TRUE(Tap(header->GetMenuButton()));
    EXPECT_TRUE(header->GetPopupLayer()->isVisible());
    ASSERT_TRUE(Tap(header->GetMenuButton()));
    EXPECT_FALSE(header->GetPopupLayer()->isVisible());
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(recorder()->log, (std::vector<std::string>{"ResetIdleStandCnt", "ResetIdleStandCnt"}));

    // A touch anywhere else on the table closes the open menu.
    ASSERT_TRUE(Tap(header->GetMenuButton()));
    // An empty node that serves only to give Tap a place away from the menu.
    engine::Node* somewhere = engine::Node::create();
    somewhere->setPosition(engine::Point(100, 300));
    Running()->addChild(somewhere);
    ASSERT_TRUE(Tap(somewhere));
    EXPECT_FALSE(header->GetPopupLayer()->isVisible());
    ASSERT_TRUE(Tap(somewhere));
    // The three records come from the three presses of the menu button; the two touches elsewhere
    // add none.
    EXPECT_EQ(recorder()->log.size(), 3u) << "a closed menu takes no touches";
}

TEST_F(HeaderBarTest, TheMenusEntriesCloseItAndOpenTheStoreOnChipsTheGiftShopAndSettingsWithoutAccountSwitch)
{
    struct Case
    {
        const char* entry;
        std::vector<std::string> calls;
        bool store, settings;
    };
    // Each row names the entry, the controller calls it should cause, and whether the store or the
    // settings should be on screen afterwards. The last row expects nothing but the closing of the
    // menu.
    const Case cases[] = {
        {"BuyChipsButton", {}, true, false},
        {"GiftShopButton", {"ShowGiftPopup"}, false, false},
        {"SettingButton", {}, false, true},
        {"HiddenButton", {}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        engine::Node* entry = Named(c.entry);
        ASSERT_NE(entry, nullptr);
        Choose(entry);
        recorder()->log.erase(recorder()->log.begin()); // the menu button's activity count
        EXPECT_FALSE(header->GetPopupLayer()->isVisible());
        EXPECT_EQ(recorder()->log, c.calls);
        const std::vector<QVTemplate::ui::CStorePopupAbstract*> stores = Shown<QVTemplate::ui::CStorePopupAbstract>();
        // A fatal check, because stores[0] is read right after it and needs the list to hold one
        // popup.
        ASSERT_EQ(stores.size(), c.store ? 1u : 0u);
        if (c.store)
        {
            EXPECT_EQ(stores[0]->GetCurrentTab(), QVTemplate::ui::CStorePopupAbstract::eSTORE_TAB_CHIPS);
            // The chip tab asks for its products behind the overlay; the store takes it away.
            EXPECT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0; }));
        }
        EXPECT_EQ(Shown<QVTemplate::ui::CSettingsPopupAbstract>().size(), c.settings ? 1u : 0u);
        if (c.settings)
        {
            EXPECT_FALSE(Named("ChangeUserBtn")->isVisible()) << "no account switch from a table";
        }
        // Log and popups are cleared for the next case, which counts both from nothing.
        recorder()->log.clear();
        CloseOthers();
    }
    // The chat button works with the menu closed and is not counted as activity: ShowChatroom is
    // the whole log.
    ASSERT_TRUE(Tap(header->GetChatButton()));
    EXPECT_EQ(recorder()->log, std::vector<std::string>{"ShowChatroom"});
}

TEST_F(HeaderBarTest, LeaveNowForfeitsTheClaimFirstAfterThisHandWaitsAndClosingStays)
{
    struct Case
    {
        const char* button;
        std::vector<std::string> calls;
    };
    // "Leave Now" sits on the popup's No button and "After this hand" on Yes. The log is compared
    // in order, so the claim record has to be removed before the leave is asked for. Closing the
    // question calls nothing.
    const Case cases[] = {
        {"NoBtn", {"RemoveRetryClaimRewardRecord", "OnLeaveGame now"}},
        {"YesBtn", {"OnLeaveGame after"}},
        {"CloseButton", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        Choose(header->GetLobbyButton());
        // Drops the record of the menu press made in Choose, so that the log holds only what the
        // answer causes.
        recorder()->log.clear();
        EXPECT_FALSE(header->GetPopupLayer()->isVisible());
        // Checked fatally first, since the next line takes element 0 of the shown popups.
        ASSERT_EQ(MessageTitles(), std::vector<std::string>{"Leave Table"});
        QVTemplate::ui::CGenericPopup* question = Shown<QVTemplate::ui::CGenericPopup>()[0];
        EXPECT_EQ(question->GetMessageLabel()->getString(), "Would you like to leave now or at the end of the hand?");
        EXPECT_EQ(question->GetYesButton()->GetNormalLabel()->getString(), "After this hand");
        EXPECT_EQ(question->GetNoButton()->GetNormalLabel()->getString(), "Leave Now");
        ASSERT_TRUE(TapNamed(c.button)) << PrintDump("leave question");
        Advance(0.5);
        EXPECT_EQ(recorder()->log, c.calls);
        EXPECT_TRUE(MessageTitles().empty());
        CloseOthers();
    }
    recorder()->log.clear();
    // One half of the match is wrong in each call: a known answer under a foreign tag, then the
    // header's own tag with an answer it does not know. Both must be ignored.
    header->OnPopupEvent("Other", QVTemplate::controller::CGenericPopupController::kNo);
    header->OnPopupEvent(CBJHeaderLayer::kLeaveTablePopupTag, 303);
    EXPECT_TRUE(recorder()->log.empty()) << "other questions and answers are not the header's";
}

TEST_F(HeaderBarTest, TheTableMenuPopupPassesLeaveNowOnOnceAndLetsTheTableGo)
{
    // Taken before the popup exists, so the one reference it adds and later gives up can be seen.
    const int before = controller->referenceCount();
    Poco::AutoPtr<CBJMenuPopupController> menu(
        new CBJMenuPopupController(controller, new QVTemplate::storage::CInGameIdentity(1, 2, 3, 4, nullptr), {}));
    EXPECT_EQ(controller->referenceCount(), before + 1);
    // The template's leave question answered "Leave Now".
    menu->OnPopupEvent(QVTemplate::controller::CInGameMenuPopupController::kLeaveTablePopupTag,
                       QVTemplate::controller::CGenericPopupController::kNo);
    EXPECT_EQ(recorder()->log, std::vector<std::string>{"OnLeaveGame now"});
    EXPECT_EQ(controller->referenceCount(), before) << "the view controller is let go";
    // The popup let go of the controller with its first answer, so this one is dropped and the log
    // stays at one record.
    menu->OnLeaveGame(false);
    EXPECT_EQ(recorder()->log.size(), 1u) << "a second answer reaches no table";

    recorder()->log.clear();
    // A new popup is needed for the other answer, because the first has no controller left to
    // tell.
    Poco::AutoPtr<CBJMenuPopupController> later(
        new CBJMenuPopupController(controller, new QVTemplate::storage::CInGameIdentity(1, 2, 3, 4, nullptr), {}));
    later->OnPopupEvent(QVTemplate::controller::CInGameMenuPopupController::kLeaveTablePopupTag,
                        QVTemplate::controller::CGenericPopupController::kYes);
    EXPECT_EQ(recorder()->log, std::vector<std::string>{"OnLeaveGame after"});
}

} // namespace
