// The help popup (its page opens at the top) and the settings popup's view (its members, the
// hidden switch-account button, and every press reaching the listener with the node's tag).
#include "popups/PopupTest.h"

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/popup/CHelpPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/CHelpPopupAbstract.h"
#include "QVTemplate/ui/popup/CSettingsPopupAbstract.h"
#include "engine/ui/ScrollView.h"

#include <functional>

using namespace QVTemplate;
using controller::CHelpPopupControllerAbstract;
using ui::CSettingsPopupAbstract;

namespace {

// Stands in for a controller: it keeps the tag of each sender in order of arrival, and -1 for a
// sender that is no Node. The second argument is ignored, so what gets tested is the tag on the
// node itself.
class CPressRecorder : public controller::IStandardViewEvent
{
public:
    void OnButtonPressed(engine::Object* sender, unsigned int) override
    {
        auto* node = dynamic_cast<engine::Node*>(sender);
        tags.push_back(node ? node->getTag() : -1);
    }
    std::vector<int> tags;
};

// A game's own help view.
class CGameHelpPopup : public ui::CHelpPopupAbstract
{
public:
    // Returns the base type so that its address fits the controller's s_fpHelpPopup pointer.
    static ui::CHelpPopupAbstract* Make() { return ui::CBaseLayer::MakeLayer<CGameHelpPopup>(); }
};

class HelpSettingsPopupTest : public popuptest::PopupTest
{
protected:
    void TearDown() override
    {
        // The pointer is static and outlives the test, so the default view is put back here.
        // Otherwise a view installed by one test would appear in the next.
        CHelpPopupControllerAbstract::s_fpHelpPopup = &ui::CHelpPopupAbstract::MakePopup;
        PopupTest::TearDown();
    }
};

} // namespace

TEST_F(HelpSettingsPopupTest, HelpOpensAtTheTopOfItsPageAndItsCloseLetsTheQueueMoveOn)
{
    Poco::AutoPtr<CHelpPopupControllerAbstract> help = new CHelpPopupControllerAbstract();
    Queue(help.get());
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetTitle("next");
    Poco::AutoPtr<controller::CGenericPopupController> next = new controller::CGenericPopupController();
    // Queued behind the help popup, so it shows whether closing the help frees the queue.
    Queue(next.get(), info.cast<storage::CBaseInfo>());
    Settle();

    ui::CHelpPopupAbstract* view = help->GetPopup();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetTitleLabel(), nullptr);
    EXPECT_EQ(view->GetTitleLabel()->getString(), "Help");
    engine::ScrollView* page = view->GetContentScrollView();
    ASSERT_NE(page, nullptr);
    // If the whole page fitted into the view, opening at the top would prove nothing, so the test
    // stops here in that case.
    ASSERT_GT(page->getContainerSize().height, page->getViewSize().height) << "a page taller than its view";
    // The minimum offset is the one that shows the top of the page. The comparison is approximate
    // because the offsets are computed coordinates.
    EXPECT_TRUE(page->getContentOffset().nearly(page->minContainerOffset()));
    // The first line sits at the top of the view, the last one below it.
    const engine::Rect shown = page->getViewRect();
    engine::Node* first = Named("FirstLine");
    ASSERT_NE(first, nullptr);
    // Maps the line's local origin to world coordinates, so that it can be compared with the
    // view's rectangle.
    const engine::Point top = first->convertToWorldSpace(engine::Point());
    EXPECT_TRUE(shown.containsPoint(top)) << top.x << "," << top.y;
    // Being inside the view is not enough: the line must also lie in the upper half.
    EXPECT_GT(top.y, shown.getMidY());
    EXPECT_TRUE(MessageTitles().empty());

    ASSERT_TRUE(TapNamed("CloseButton"));
    Frames(2);
    EXPECT_EQ(help->GetPopup(), nullptr);
    EXPECT_EQ(MessageTitles(), std::vector<std::string>{"next"});
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member binds";
}

TEST_F(HelpSettingsPopupTest, AGamesHelpViewInstalledAtLaunchIsTheOneShown)
{
    // Installed before the controller is made, so the game's view is in place whenever the
    // controller reads the pointer.
    CHelpPopupControllerAbstract::s_fpHelpPopup = &CGameHelpPopup::Make;
    Poco::AutoPtr<CHelpPopupControllerAbstract> help = new CHelpPopupControllerAbstract();
    Queue(help.get());
    // dynamic_cast gives null for a missing popup as well as for the default view, so this one
    // check covers both.
    EXPECT_NE(dynamic_cast<CGameHelpPopup*>(help->GetPopup()), nullptr);
    ASSERT_EQ(PopupsOf<CGameHelpPopup>().size(), 1u);
}

TEST_F(HelpSettingsPopupTest, SettingsViewBindsEachMemberAndReportsEveryPressWithItsTag)
{
    // The view is used without its controller, which leaves the recorder as the one listener to
    // hear the presses.
    CSettingsPopupAbstract* view = CSettingsPopupAbstract::MakePopup();
    ASSERT_NE(view, nullptr);
    // The view is handed the address of this local object, so it is closed at the end of the test
    // while the recorder still exists.
    CPressRecorder recorder;
    view->SetStardardViewEventListener(&recorder);
    scene->addChild(view);
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    Settle();
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member binds";
    ASSERT_NE(view->GetTitleLabel(), nullptr);
    EXPECT_EQ(view->GetTitleLabel()->getString(), "Settings");
    EXPECT_NE(view->GetVersionLabel(), nullptr);

    struct Case
    {
        const char* name;
        // A function and not a stored pointer, so the member is read inside the loop. It also lets
        // buttons and the hit zone share one table as plain nodes.
        std::function<engine::Node*()> get;
        int tag;
    };
    const Case cases[] = {
        {"GameSpeedBtn", [&] { return view->GetGameSpeedBtn(); }, 101},
        {"GameMusicBtn", [&] { return view->GetGameMusicBtn(); }, 102},
        {"SoundEffectsBtn", [&] { return view->GetSoundEffectsBtn(); }, 103},
        {"VibrationBtn", [&] { return view->GetVibrationBtn(); }, 104},
        {"ChangeUserBtn", [&] { return Named("ChangeUserBtn"); }, 105},
        {"FacebookBtn", [&] { return view->GetFacebookBtn(); }, 106},
        {"HelpBtn", [&] { return view->GetHelpBtn(); }, 107},
        {"RateBtn", [&] { return view->GetRateBtn(); }, 108},
        {"SupportHitZone", [&] { return view->GetSupportHitZone(); }, 109},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::Node* node = c.get();
        ASSERT_NE(node, nullptr);
        // The member must be the very node that carries this name, which catches a member bound to
        // a neighbouring button.
        EXPECT_EQ(node, Named(c.name));
        EXPECT_EQ(node->getTag(), c.tag);
        // Emptied before the tap so that the comparison also catches double reports: {103} passes,
        // {103, 103} does not.
        recorder.tags.clear();
        ASSERT_TRUE(Tap(node));
        EXPECT_EQ(recorder.tags, std::vector<int>{c.tag});
    }

    // Hidden, the switch-account button is neither shown nor pressed.
    view->HideChangeUserBtn(true);
    EXPECT_FALSE(Named("ChangeUserBtn")->isVisible());
    recorder.tags.clear();
    // The tap's result is left unchecked because a hidden button may not accept one. What counts
    // is that the recorder hears nothing.
    Tap(Named("ChangeUserBtn"));
    EXPECT_TRUE(recorder.tags.empty());
    view->HideChangeUserBtn(false);
    EXPECT_TRUE(Named("ChangeUserBtn")->isVisible());
    view->Close();
}

TEST_F(HelpSettingsPopupTest, SettingsOpenedWithTheSwitchAccountButtonHiddenOrShown)
{
    for (bool hide : {true, false})
    {
        SCOPED_TRACE(hide);
        Poco::AutoPtr<controller::CSettingsPopupControllerAbstract> settings =
            new controller::CSettingsPopupControllerAbstract();
        // Set on the controller before it is queued, so the choice has to reach the view when the
        // popup opens.
        settings->HideChangeUserBtn(hide);
        Queue(settings.get());
        ASSERT_NE(settings->GetPopup(), nullptr);
        EXPECT_EQ(Named("ChangeUserBtn")->isVisible(), !hide);
        // Clears this round's popup, so that Named() finds the button of the next one.
        CloseAll();
    }
}
