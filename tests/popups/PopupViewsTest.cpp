// What every popup of this suite shares: its layout files pass the checker, and a popup whose
// view cannot be built shows nothing and lets the queue move on.
#include "popups/PopupTest.h"

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/popup/CDailyBonusPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CHelpPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CInGameMenuPopupController.h"
#include "QVTemplate/controller/popup/CLevelUpPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CMoreGamePopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CNewsPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/popup/CDailyBonusPopupAbstract.h"
#include "QVTemplate/ui/popup/CHelpPopupAbstract.h"
#include "QVTemplate/ui/popup/CLevelUpPopupAbstract.h"
#include "QVTemplate/ui/popup/CMoreGamesPopupAbstract.h"
#include "QVTemplate/ui/popup/CNewsPopupAbstract.h"
#include "QVTemplate/ui/popup/CSettingsPopupAbstract.h"
#include "engine/layout/LayoutChecker.h"

#include <functional>

using namespace QVTemplate;

namespace {

// Adds nothing to PopupTest; the name of its own only groups these tests, which use the base
// fixture's scene, queue helpers and CloseAll().
class PopupViewsTest : public popuptest::PopupTest
{
};

// A table menu whose view cannot be built.
class CMenuWithoutView : public controller::CInGameMenuPopupController
{
public:
    // The null and empty arguments are enough here, because the override below never looks at the
    // popup info it is given.
    CMenuWithoutView() : CInGameMenuPopupController(nullptr, {}) {}
    // Returning null stands for a view that failed to build. The break is part of the class, so
    // the "in-game menu" case below needs neither a break nor a repair step.
    ui::CInGameMenuPopup* CreatePopup(const Poco::AutoPtr<storage::CInGameMenuPopupInfo>&) override { return nullptr; }
    void OnLeaveGame(bool) override {}
};

} // namespace

TEST_F(PopupViewsTest, TheLayoutFilesPassTheCheckerAgainstTheTemplatesLoaders)
{
    // The paths are spelled out by hand, so a popup layout or cell layout that is not in this list
    // is not checked here.
    for (const char* path : {"ccb/LevelUpPopup.ccbi", "ccb/DailyBonusPopup.ccbi", "ccb/HelpPopup.ccbi",
                             "ccb/SettingsPopup.ccbi", "ccb/InGameMenuPopup.ccbi",
                             "ccb/NewsPopup.ccbi", "ccb/NewsPopupCell.ccbi", "ccb/MoreGamesPopup.ccbi",
                             "ccb/MoreGamesPopupCell.ccbi"})
    {
        SCOPED_TRACE(path);
        // Each problem becomes a failure of its own, and the loop goes on, so one run reports the
        // problems of all the listed files.
        for (const std::string& problem : engine::LayoutChecker::check(path))
            ADD_FAILURE() << problem;
    }
}

TEST_F(PopupViewsTest, APopupWithoutItsViewShowsNothingAndTheQueueMovesOn)
{
    // One popup kind per row. The steps are functions because they must run at their moment in the
    // loop: the break before the controller is made, the repair once its checks are over.
    struct Case
    {
        const char* name;
        std::function<controller::CBasePopupController*()> make;
        std::function<void()> breakView;
        std::function<void()> repair;
    };
    // The paths are process-wide statics that the cases overwrite, so the originals are copied
    // before the first break. The repair lambdas capture the copies by value.
    const std::string dailyPath = ui::CDailyBonusPopupAbstract::s_strCCBPath;
    const std::string helpPath = ui::CHelpPopupAbstract::s_strCCBPath;
    const std::string newsPath = ui::CNewsPopupAbstract::s_strCCBPath;
    const std::string moreGamesPath = ui::CMoreGamesPopupAbstract::s_strCCBPath;
    const Case cases[] = {
        {"level-up", [] { return new controller::CLevelUpPopupControllerAbstract(4, 1, 1, 1); },
         [] { ui::CLevelUpPopupAbstract::s_fpCreateLevelUpPopup = [](int, int, int, int) {
                  // The cast gives the lambda the return type the factory pointer expects. A bare
                  // nullptr would make it return std::nullptr_t, and the lambda would not convert.
                  return static_cast<ui::CLevelUpPopupAbstract*>(nullptr);
              }; },
         [] { ui::CLevelUpPopupAbstract::s_fpCreateLevelUpPopup = &ui::CreateLevelUpPopup; }},
        {"daily bonus",
         [] { return new controller::CDailyBonusPopupControllerAbstract(new storage::CUserBonus(), nullptr); },
         [] { ui::CDailyBonusPopupAbstract::s_strCCBPath = "ccb/NoSuchPopup.ccbi"; },
         [dailyPath] { ui::CDailyBonusPopupAbstract::s_strCCBPath = dailyPath; }},
        // A help page without its file would have no close button.
        {"help", [] { return new controller::CHelpPopupControllerAbstract(); },
         [] { ui::CHelpPopupAbstract::s_strCCBPath = "ccb/NoSuchPopup.ccbi"; },
         [helpPath] { ui::CHelpPopupAbstract::s_strCCBPath = helpPath; }},
        {"news", [] { return new controller::CNewsPopupControllerAbstract(nullptr); },
         [] { ui::CNewsPopupAbstract::s_strCCBPath = "ccb/NoSuchPopup.ccbi"; },
         [newsPath] { ui::CNewsPopupAbstract::s_strCCBPath = newsPath; }},
        // Nor does it leave its overlay behind.
        {"more games", [] { return new controller::CMoreGamePopupControllerAbstract(); },
         [] { ui::CMoreGamesPopupAbstract::s_strCCBPath = "ccb/NoSuchPopup.ccbi"; },
         [moreGamesPath] { ui::CMoreGamesPopupAbstract::s_strCCBPath = moreGamesPath; }},
        {"in-game menu", [] { return new CMenuWithoutView(); }, [] {}, [] {}},
        {"settings", [] { return new controller::CSettingsPopupControllerAbstract(); },
         [] { controller::CSettingsPopupControllerAbstract::s_fpSettingsPopup = [] {
                  return static_cast<ui::CSettingsPopupAbstract*>(nullptr);
              }; },
         [] { controller::CSettingsPopupControllerAbstract::s_fpSettingsPopup = &ui::CSettingsPopupAbstract::MakePopup; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.breakView();
        // The pointer takes over the new controller's reference and drops it at the end of the
        // round. The same controller is used twice: run directly first, then through the queue.
        Poco::AutoPtr<controller::CBasePopupController> broken(c.make());
        // Run directly, outside the queue, the failure has to be told by the return value, and no
        // popup layer may be left under the scene.
        EXPECT_FALSE(broken->Run(1, Running(), new storage::CBaseInfo()));
        EXPECT_TRUE(Popups().empty());

        // Queued in front of another popup, it does not hold the queue up.
        Queue(broken.get());
        // An ordinary message popup serves as the probe: its title can only appear on screen if
        // the queue got past the broken controller.
        Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
        info->SetTitle("next");
        Poco::AutoPtr<controller::CGenericPopupController> next = new controller::CGenericPopupController();
        Queue(next.get(), info.cast<storage::CBaseInfo>());
        // Two frames leave the queue time to pass over the broken controller and then put up the
        // message behind it.
        Frames(2);
        EXPECT_EQ(MessageTitles(), std::vector<std::string>{"next"});
        // The repair comes before CloseAll() and is reached even when a check above failed, since
        // EXPECT does not leave the test. Without it the broken static would carry over into later
        // cases and tests.
        c.repair();
        CloseAll();
    }
}
