// Generic popups over a scene: message and layout-file popups, their buttons, stacking and the
// restart and update forms.
#include "QVTemplate/controller/CForceRestartPopupController.h"
#include "QVTemplate/controller/CForceUpdatePopupController.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/CLoadingSceneAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/base/Assets.h"
#include "engine/base/Director.h"
#include "engine/media/SoundEngine.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "support/ScreenTest.h"

using namespace QVTemplate;
using controller::CGenericPopupController;
using controller::CPopupQueueController;
using storage::CGenericPopupInfo;

namespace {

const std::string kButtonSound = "media/sound/common/Universal_Button.mp3";

// Hears the popups' buttons, and whether the popup had already left when it did.
class CRecordingHandler : public controller::IStandardViewEvent
{
public:
    void OnPopupEvent(std::string popupTag, int button) override
    {
        // One string holds the popup's tag and the button code, so a single comparison checks
        // both: tag "leave" and code 301 give "leave:301".
        events.push_back(popupTag + ":" + std::to_string(button));
        // The shared count of open popup layers is sampled during the call itself, because reading
        // it after the tap could not show whether closing or telling came first.
        openWhenTold.push_back(ui::CPopupLayer::s_iRefCount);
        soundsWhenTold.push_back(engine::SoundEngine::getInstance()->effectsPlayed().size());
    }
    // Each event adds one entry to all three vectors. A test that clears only events must read the
    // other two with back(), since their indices no longer match.
    std::vector<std::string> events;
    std::vector<int> openWhenTold;
    std::vector<size_t> soundsWhenTold;
};

// Builds the info the tests start from. The tag also goes into the title and message, so popups
// can be told apart: "t" gives "Title t" and "Message t". No handler is set, so a test that wants
// events has to add one.
Poco::AutoPtr<CGenericPopupInfo> Message(CGenericPopupInfo::EButtonType buttons, const std::string& tag = "")
{
    Poco::AutoPtr<CGenericPopupInfo> info = new CGenericPopupInfo();
    info->SetType(CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(buttons);
    info->SetTitle("Title " + tag);
    info->SetMessage("Message " + tag);
    info->SetPopupTag(tag);
    return info;
}

class GenericPopupTest : public screentest::ScreenTest
{
protected:
    // Shows at once and returns the view; the controller stays with the queue.
    ui::CGenericPopup* Show(const Poco::AutoPtr<CGenericPopupInfo>& info,
                            CGenericPopupController* controller = new CGenericPopupController())
    {
        // Passing true makes the AutoPtr add a reference of its own instead of taking over the
        // caller's. A test that holds the controller in an AutoPtr and passes get() therefore
        // keeps its reference when this one goes.
        Poco::AutoPtr<CGenericPopupController> keep(controller, true);
        CPopupQueueController::GetInstance()->PopNow(keep.cast<controller::CBasePopupController>(),
                                                     info.cast<storage::CBaseInfo>());
        // This is a raw pointer that is good only while the popup is open; after a button has
        // closed it, the controller's GetPopup() returns null.
        return controller->GetPopup();
    }
    // Scale-in done and children re-prioritised.
    void Settle() { Advance(0.5); }
    int Priority(engine::TouchDelegate* d)
    {
        int p = 0;
        // The dispatcher reports failure by its return value. An unregistered delegate fails the
        // expectation here, but the test carries on, so a wrong number further down may only be a
        // consequence of this.
        EXPECT_TRUE(engine::Director::getInstance()->getTouchDispatcher()->getPriority(d, p));
        return p;
    }
    // The popup's buttons receive touches through the menu that holds them, so a button's priority
    // is read from its direct parent. The result is null if that parent is not a menu.
    engine::Menu* MenuOf(engine::Node* item) { return dynamic_cast<engine::Menu*>(item->getParent()); }
};

} // namespace

TEST_F(GenericPopupTest, AMessagePopupShowsItsTextsAndOnlyItsButtonRow)
{
    struct Case
    {
        CGenericPopupInfo::EButtonType buttons;
        bool decision, confirm;
        std::string okText, okShown;
    };
    // An empty OK text falls back to "OK". The label is checked even where the confirm row is
    // hidden, as in the first two cases, because the row is hidden and not removed.
    const Case cases[] = {
        {CGenericPopupInfo::eBUTTONTYPE_NONE, false, false, "", "OK"},
        {CGenericPopupInfo::eBUTTONTYPE_YES_NO, true, false, "", "OK"},
        {CGenericPopupInfo::eBUTTONTYPE_OK, false, true, "", "OK"},
        {CGenericPopupInfo::eBUTTONTYPE_OK, false, true, "Reconnect", "Reconnect"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.buttons);
        Poco::AutoPtr<CGenericPopupInfo> info = Message(c.buttons, "t");
        info->SetOkButtonText(c.okText);
        // The popup comes with a close button unless told otherwise, so it has to be turned off
        // here to get the other background and a disabled button.
        info->SetWithCloseButton(false);
        ui::CGenericPopup* popup = Show(info);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->GetTitleLabel(), nullptr);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->GetTitleLabel()->getString(), "Title t");
        EXPECT_EQ(popup->GetMessageLabel()->getString(), "Message t");
        EXPECT_EQ(popup->GetDecisionMenu()->isVisible(), c.decision);
        EXPECT_EQ(popup->GetConfirmMenu()->isVisible(), c.confirm);
        EXPECT_EQ(popup->GetOkButton()->GetNormalLabel()->getString(), c.okShown);
        EXPECT_EQ(popup->GetYesButton()->GetNormalLabel()->getString(), "Yes");
        EXPECT_FALSE(popup->GetBackgroundWithClose()->isVisible());
        EXPECT_TRUE(popup->GetBackgroundNoClose()->isVisible());
        EXPECT_FALSE(popup->GetCloseButton()->isEnabled());
        // Without this the next case would open on top of this one.
        popup->Close();
    }
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member of the message layout binds";
}

TEST_F(GenericPopupTest, YesNoAndOkReportTheirCodesAfterThePopupHasClosed)
{
    CRecordingHandler handler;
    struct Case
    {
        CGenericPopupInfo::EButtonType buttons;
        const char* button;
        std::string event;
    };
    // The codes are 301 for Yes, 302 for No and 303 for OK, joined to the tag "leave" set below.
    const Case cases[] = {
        {CGenericPopupInfo::eBUTTONTYPE_YES_NO, "YesBtn", "leave:301"},
        {CGenericPopupInfo::eBUTTONTYPE_YES_NO, "NoBtn", "leave:302"},
        {CGenericPopupInfo::eBUTTONTYPE_OK, "OkBtn", "leave:303"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        handler.events.clear();
        // The handler and the sound engine both outlive a round. Unless both are emptied, the
        // second case would see two events and two sounds where one of each is expected.
        engine::SoundEngine::getInstance()->clear();
        Poco::AutoPtr<CGenericPopupInfo> info = Message(c.buttons, "leave");
        info->SetHandler(&handler);
        ASSERT_NE(Show(info), nullptr);
        Settle();
        ASSERT_TRUE(TapNamed(c.button));
        EXPECT_EQ(handler.events, std::vector<std::string>{c.event});
        // Zero is the right count only because no other popup is open in this test.
        EXPECT_EQ(handler.openWhenTold.back(), 0) << "closed before the handler hears of it";
        // One sound at the time of the call means that the click is played before the handler is
        // told, not afterwards.
        EXPECT_EQ(handler.soundsWhenTold.back(), 1u);
        EXPECT_EQ(Effects(), std::vector<std::string>{kButtonSound});
        EXPECT_EQ(Named(c.button), nullptr);
    }
    EXPECT_TRUE(engine::Assets::exists(kButtonSound)) << "the sound the buttons ask for is among the assets";
}

TEST_F(GenericPopupTest, AQueuedPopupShownAfterItsHandlerIsGoneTellsNobody)
{
    CRecordingHandler survivor;
    auto* gone = new CRecordingHandler();
    Poco::AutoPtr<CGenericPopupInfo> first = Message(CGenericPopupInfo::eBUTTONTYPE_OK, "first");
    first->SetHandler(&survivor);
    Poco::AutoPtr<CGenericPopupInfo> later = Message(CGenericPopupInfo::eBUTTONTYPE_OK, "later");
    later->SetHandler(gone);
    Poco::SharedPtr<CPopupQueueController> queue = CPopupQueueController::GetInstance();
    queue->AddPopup(new CGenericPopupController(), first.cast<storage::CBaseInfo>(), true);
    queue->AddPopup(new CGenericPopupController(), later.cast<storage::CBaseInfo>(), true);
    // The screen that asked for the second popup is destroyed while it waits.
    delete gone;
    // Destroying the handler clears the pointer in the waiting info, so nothing dangling is called
    // once that popup is shown. The other info, with a different handler, is left alone.
    EXPECT_EQ(later->GetHandler(), nullptr);
    EXPECT_EQ(first->GetHandler(), &survivor);
    Settle();
    ASSERT_TRUE(TapNamed("OkBtn"));
    EXPECT_EQ(survivor.events, std::vector<std::string>{"first:303"});
    // Gives the queue time to bring up the second popup after the first has closed, and lets it
    // finish its scale-in before it is tapped.
    Settle();
    ASSERT_NE(Named("OkBtn"), nullptr) << "the second popup is up";
    ASSERT_TRUE(TapNamed("OkBtn"));
    Frames(1);
    EXPECT_EQ(Named("OkBtn"), nullptr) << "its OK still closes it";
    EXPECT_EQ(survivor.events, std::vector<std::string>{"first:303"});
}

TEST_F(GenericPopupTest, AnyOtherButtonReportsItsOwnTagAndAPopupWithoutHandlerOnlyCloses)
{
    CRecordingHandler handler;
    Poco::AutoPtr<CGenericPopupInfo> info = Message(CGenericPopupInfo::eBUTTONTYPE_OK, "own");
    info->SetHandler(&handler);
    // The test keeps its own reference so that the controller can still be asked for its popup
    // after the press has closed it.
    Poco::AutoPtr<CGenericPopupController> controller = new CGenericPopupController();
    ui::CGenericPopup* popup = Show(info, controller.get());
    // A bare node is enough, because the code reported is just the tag of the pressed node: tag 7
    // on popup "own" gives "own:7". The call goes straight to the controller, with no touch
    // involved.
    engine::Node* seven = engine::Node::create();
    seven->setTag(7);
    controller->OnButtonPressed(seven, 0);
    EXPECT_EQ(handler.events, std::vector<std::string>{"own:7"});
    EXPECT_EQ(controller->GetPopup(), nullptr);
    (void)popup;

    popup = Show(Message(CGenericPopupInfo::eBUTTONTYPE_OK));
    Settle();
    TapNamed("OkBtn");
    EXPECT_EQ(Named("OkBtn"), nullptr);
    // Still the one event from the first half: the second popup has no handler, and its OK must
    // not reach the earlier one.
    EXPECT_EQ(handler.events.size(), 1u);
}

TEST_F(GenericPopupTest, ALayoutFilePopupsButtonsOnlyClose)
{
    CRecordingHandler handler;
    Poco::AutoPtr<CGenericPopupInfo> info = new CGenericPopupInfo();
    info->SetType(CGenericPopupInfo::ePOPUPTYPE_CCB);
    info->SetCcbFile("ccb/GenericMessagePopup.ccbi");
    info->SetHandler(&handler);
    ASSERT_NE(Show(info), nullptr);
    Settle();
    // In a message popup this button would report 302. Here the tap still plays the sound and
    // closes the popup, but the handler set above hears nothing.
    ASSERT_TRUE(TapNamed("NoBtn"));
    EXPECT_EQ(Named("NoBtn"), nullptr) << "closed";
    EXPECT_TRUE(handler.events.empty()) << "a layout-file popup keeps no info";
    EXPECT_EQ(Effects(), std::vector<std::string>{kButtonSound});
}

TEST_F(GenericPopupTest, TheCloseButtonClosesAPopupWithTheCloseBackground)
{
    CRecordingHandler handler;
    Poco::AutoPtr<CGenericPopupInfo> info = Message(CGenericPopupInfo::eBUTTONTYPE_YES_NO);
    info->SetHandler(&handler);
    ui::CGenericPopup* popup = Show(info);
    EXPECT_TRUE(popup->GetBackgroundWithClose()->isVisible());
    EXPECT_TRUE(popup->GetCloseButton()->isEnabled());
    Settle();
    ASSERT_TRUE(TapNamed("CloseButton"));
    EXPECT_EQ(Named("CloseButton"), nullptr);
    // Closing this way is not an answer, so no code is reported although a handler is set.
    EXPECT_TRUE(handler.events.empty());
}

TEST_F(GenericPopupTest, StackedPopupsTakeLowerPrioritiesAndOnlyTheTopOneAnswers)
{
    CRecordingHandler handler;
    Poco::AutoPtr<CGenericPopupInfo> lowerInfo = Message(CGenericPopupInfo::eBUTTONTYPE_OK, "lower");
    lowerInfo->SetHandler(&handler);
    Poco::AutoPtr<CGenericPopupInfo> upperInfo = Message(CGenericPopupInfo::eBUTTONTYPE_OK, "upper");
    upperInfo->SetHandler(&handler);
    ui::CGenericPopup* lower = Show(lowerInfo);
    ui::CGenericPopup* upper = Show(upperInfo);
    Settle();
    // The first popup takes -130 and each one above it 10 less, so the second has -140. A popup's
    // menu lies 3 below its own layer, giving -133 and -143. The lower number is served first,
    // which puts the whole upper popup ahead of the lower one.
    EXPECT_EQ(Priority(lower), -130);
    EXPECT_EQ(Priority(upper), -140);
    EXPECT_EQ(Priority(MenuOf(lower->GetOkButton())), -133);
    EXPECT_EQ(Priority(MenuOf(upper->GetOkButton())), -143);
    // Both OK buttons sit at the same place: the upper popup's answers.
    Tap(lower->GetOkButton());
    EXPECT_EQ(handler.events, std::vector<std::string>{"upper:303"});
    // The first tap closed the upper popup, so the same spot now reaches the lower one.
    Tap(lower->GetOkButton());
    EXPECT_EQ(handler.events, (std::vector<std::string>{"upper:303", "lower:303"}));
}

TEST_F(GenericPopupTest, APopupOpenedAfterTheLowerOneClosedGoesBelowTheOneStillOpen)
{
    ui::CGenericPopup* first = Show(Message(CGenericPopupInfo::eBUTTONTYPE_OK, "a"));
    ui::CGenericPopup* second = Show(Message(CGenericPopupInfo::eBUTTONTYPE_OK, "b"));
    // With the first popup gone, one is left open. A priority worked out from the number of open
    // popups alone would be -140 again and tie with the second, so the third has to go below the
    // lowest one in use.
    first->Close();
    ui::CGenericPopup* third = Show(Message(CGenericPopupInfo::eBUTTONTYPE_OK, "c"));
    Settle();
    EXPECT_EQ(Priority(second), -140);
    EXPECT_LT(Priority(third), Priority(second));
    EXPECT_LT(Priority(MenuOf(third->GetOkButton())), Priority(MenuOf(second->GetOkButton())));

    // A popup with its own base keeps it.
    Poco::AutoPtr<CGenericPopupInfo> chat = Message(CGenericPopupInfo::eBUTTONTYPE_OK, "chat");
    // An explicit priority replaces the computed one; without it this popup, opened with no other
    // left, would not be at -400.
    chat->SetTouchPriority(-400);
    second->Close();
    third->Close();
    EXPECT_EQ(Priority(Show(chat)), -400);
}

TEST_F(GenericPopupTest, TheZOrderOfTheInfoIsUsedOnlyAboveZero)
{
    for (int z : {-1, 0, 5})
    {
        Poco::AutoPtr<CGenericPopupInfo> info = Message(CGenericPopupInfo::eBUTTONTYPE_OK);
        info->SetZOrder(z);
        ui::CGenericPopup* popup = Show(info);
        // Zero and negative values both end up as 0, so -1 gives 0 while 5 stays 5.
        EXPECT_EQ(popup->getZOrder(), z > 0 ? z : 0) << z;
        popup->Close();
    }
}

TEST_F(GenericPopupTest, TheLoadingOverlayBlocksEveryPopupButtonAndItsCountReturnsToZero)
{
    CRecordingHandler handler;
    Poco::AutoPtr<CGenericPopupInfo> info = Message(CGenericPopupInfo::eBUTTONTYPE_OK, "busy");
    info->SetHandler(&handler);
    ui::CGenericPopup* popup = Show(info);
    Settle();
    Scene()->ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    // The blocked tap must neither report nor close anything. The same button is tapped again once
    // the overlay is gone, and that works only if the popup is still up.
    Tap(popup->GetOkButton());
    EXPECT_TRUE(handler.events.empty());
    Scene()->RemoveLoading();
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    EXPECT_EQ(Scene()->GetLoadingLayer(), nullptr);
    Tap(popup->GetOkButton());
    EXPECT_EQ(handler.events, std::vector<std::string>{"busy:303"});
}

TEST_F(GenericPopupTest, TheRestartPopupStartsAgainAtTheStartUpScene)
{
    Poco::AutoPtr<CGenericPopupInfo> info = Message(CGenericPopupInfo::eBUTTONTYPE_OK);
    Show(info, new controller::CForceRestartPopupController());
    Settle();
    // Kept only to compare addresses after the change; it must not be used through this pointer
    // then.
    engine::Scene* before = Running();
    ASSERT_TRUE(TapNamed("OkBtn"));
    EXPECT_TRUE(Effects().empty()) << "the restart plays no sound";
    // The new scene is looked for only after a frame has run, not straight after the tap.
    Frames(1);
    EXPECT_NE(Running(), before);
    EXPECT_NE(dynamic_cast<ui::CLoadingSceneAbstract*>(Running()), nullptr);
    EXPECT_EQ(ui::CPopupLayer::s_iRefCount, 0) << "the scene change took the popup away";
}

TEST_F(GenericPopupTest, TheUpdatePopupOpensOnlyWebAndStoreLinksAndStaysUp)
{
    struct Case
    {
        const char* link;
        bool opened;
    };
    // Only the https and market links may reach the system. Other schemes and an empty link are
    // dropped, yet the popup stays up in those cases too.
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=felthaven", true},
        {"market://details?id=com.velmaris.blackjack", true},
        {"javascript:alert(1)", false},
        {"file:///data/data/app/x", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.link);
        // Starts each link with no recorded calls, so the count of OpenUrl below belongs to this
        // case alone.
        s_system->Reset();
        s_system->Set("GetCacheDirectory", "");
        Show(Message(CGenericPopupInfo::eBUTTONTYPE_OK), new controller::CForceUpdatePopupController(c.link));
        Settle();
        ASSERT_TRUE(TapNamed("OkBtn"));
        EXPECT_EQ(s_system->Calls("OpenUrl"), c.opened ? 1 : 0);
        // The arguments are looked at only when a call was expected, as a refused link leaves none
        // to compare.
        if (c.opened)
        {
            EXPECT_EQ(s_system->LastArgs("OpenUrl"), std::vector<std::string>{c.link});
        }
        ASSERT_NE(Named("OkBtn"), nullptr) << "the popup stays";
        // OK does not close this popup, so the test does it to keep the next case from stacking on
        // top. It climbs three parents from the button to the popup layer and so depends on the
        // depth of the layout; a changed nesting would break the cast.
        dynamic_cast<ui::CPopupLayer*>(Named("OkBtn")->getParent()->getParent()->getParent())->Close();
    }
}

TEST_F(GenericPopupTest, TheSceneDumpShowsAGenericPopupOverTheScene)
{
    Show(Message(CGenericPopupInfo::eBUTTONTYPE_YES_NO, "dump"));
    Settle();
    const std::string dump = PrintDump("generic popup over a scene");
    // Each text only has to occur somewhere, in any order. OkBtn is expected although a Yes/No
    // popup hides its row, since hidden nodes are dumped too; tag=301 is the code that Yes
    // reports.
    for (const char* expected : {"CBaseScene", "CGenericPopup", "name=\"TitleLabel\"", "text=\"Title dump\"",
                                 "name=\"YesBtn\"", "tag=301", "text=\"Yes\"", "name=\"OkBtn\""})
        EXPECT_NE(dump.find(expected), std::string::npos) << expected;
}
