// Reward popups of the apps manager as the app runs them: the core's own manager, the process
// popup queue and the running scene.
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "app/Config.h"
#include "engine/base/Director.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "engine/nodes/NodeFinder.h"
#include "support/NoticeReward.h"
#include "support/ScreenTest.h"

#include <json/json.h>

#include <functional>

using namespace QVTemplate;

namespace {

// The path under test starts with a claim on the core's own apps manager, passes through a
// scripted server reply and ends with a popup on the running scene. The reply takes time, so tests
// wait with Pump before they look at anything.
class RewardPopupTest : public screentest::ScreenTest
{
};

// A scene that counts the refreshes of its user header.
class HeaderScene : public ui::CBaseScene
{
public:
    // Counts the call and still runs the base refresh, so the scene behaves like a normal one.
    void UpdateUserInfo() override
    {
        ++refreshes;
        ui::CBaseScene::UpdateUserInfo();
    }
    int refreshes = 0;
};

TEST_F(RewardPopupTest, APushRewardShowsItsMessageOverTheRunningScene)
{
    SignIn();
    // Scripted before the claim goes out. The 0 among the values leaves no trace in the message,
    // which names only the 2500 chips and 4 tickets.
    testsupport::ScriptNoticeReward(*s_api, 2500, 0, 4);
    Poco::SharedPtr<manager::CAppsManager> apps = s_core->GetAppsManager();
    apps->SetNid(7);
    apps->SetMid(9);
    apps->ApnClaimReward();
    std::vector<ui::CGenericPopup*> popups;
    // The search is repeated at each poll and refills the list, so after success it holds the
    // popups found last.
    ASSERT_TRUE(Pump([&] {
        popups = engine::NodeFinder::allOf<ui::CGenericPopup>(Running());
        return !popups.empty();
    })) << "the reward popup never reached the scene";
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->GetTitleLabel()->getString(), "Congratulations!");
    EXPECT_EQ(popups[0]->GetMessageLabel()->getString(), "You've just earned 2500 chips, 4 tickets !");
    popups[0]->Close();
    // Gives the closed popup time to go before the count of open popups is checked.
    Advance(0.5);
    EXPECT_EQ(ui::CPopupLayer::s_iRefCount, 0);
}

TEST_F(RewardPopupTest, ARewardPopupComesWithTheHeaderRefreshed)
{
    struct Case
    {
        const char* name;
        std::function<void(manager::CAppsManager&)> claim;
        std::string message;
    } cases[] = {
        {"a push reward",
         [](manager::CAppsManager& apps) {
             apps.SetNid(3);
             apps.SetMid(4);
             apps.ApnClaimReward();
         },
         "You've just earned 2500 chips, 4 tickets !"},
        {"the daily notification reward", [](manager::CAppsManager& apps) { apps.DailyNotificationClaimReward(); },
         "Thank you for keeping Notifications 'ON' in " + Config::s_strProjectName +
             ". Please enjoy 1000 free chips, 1 free tickets as a gift!"},
    };
    // One sign-in and one script serve both cases; the loop only changes the scene and the claim.
    SignIn();
    testsupport::ScriptNoticeReward(*s_api, 2500, 0, 4);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new scene for each case starts with refreshes at 0, so one claim must give exactly 1.
        HeaderScene* scene = ui::CBaseScene::MakeScene<HeaderScene>();
        engine::Director::getInstance()->replaceScene(scene);
        // The replacement takes effect on the next frame. Claiming earlier could put the popup on
        // the old scene.
        Frames(1);
        ASSERT_EQ(Running(), scene);
        c.claim(*s_core->GetAppsManager());
        std::vector<ui::CGenericPopup*> popups;
        ASSERT_TRUE(Pump([&] {
            popups = engine::NodeFinder::allOf<ui::CGenericPopup>(Running());
            return !popups.empty();
        }));
        EXPECT_EQ(popups[0]->GetMessageLabel()->getString(), c.message);
        EXPECT_EQ(scene->refreshes, 1) << "the header shows the chips the reward brought";
        // Closed before the next case, whose search could otherwise find this popup instead of its
        // own.
        popups[0]->Close();
        Advance(0.5);
    }
    EXPECT_EQ(ui::CPopupLayer::s_iRefCount, 0);
}

} // namespace
