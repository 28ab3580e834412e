// Reward popups of the apps manager as the app runs them: the core's own manager, the process
// popup queue and the running scene.
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "engine/nodes/NodeFinder.h"
#include "support/NoticeReward.h"
#include "support/ScreenTest.h"

#include <json/json.h>

using namespace QVTemplate;

namespace {

class RewardPopupTest : public screentest::ScreenTest
{
};

TEST_F(RewardPopupTest, APushRewardShowsItsMessageOverTheRunningScene)
{
    SignIn();
    testsupport::ScriptNoticeReward(*s_api, 2500, 0, 4);
    Poco::SharedPtr<manager::CAppsManager> apps = s_core->GetAppsManager();
    apps->SetNid(7);
    apps->SetMid(9);
    apps->ApnClaimReward();
    std::vector<ui::CGenericPopup*> popups;
    ASSERT_TRUE(Pump([&] {
        popups = engine::NodeFinder::allOf<ui::CGenericPopup>(Running());
        return !popups.empty();
    })) << "the reward popup never reached the scene";
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->GetTitleLabel()->getString(), "Congratulations!");
    EXPECT_EQ(popups[0]->GetMessageLabel()->getString(), "You've just earned 2500 chips, 4 tickets !");
    popups[0]->Close();
    Advance(0.5);
    EXPECT_EQ(ui::CPopupLayer::s_iRefCount, 0);
}

} // namespace
