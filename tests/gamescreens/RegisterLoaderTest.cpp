// What the start-up registration leaves behind: the layout class names resolving to the game's
// and the template's classes, the game's factories in the template's hooks, the others untouched.
#include "support/ScreenTest.h"

#include "QVTemplate/controller/CChatroomControllerAbstract.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/popup/CRoomSelectPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/gift/CGiftShopPopupAbstract.h"
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"
#include "QVTemplate/ui/popup/CVIPStatusPopupCellLayerAbstract.h"
#include "app/RegisterLoader.h"
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"
#include "QVTemplate/manager/CAndroidNotificationManager.h"
#include "blackjack/controller/CBJGameInvitationPopupController.h"
#include "blackjack/controller/CBJLobbyController.h"
#include "blackjack/controller/CBJProfilePopupController.h"
#include "blackjack/ui/label/CBJNormalMenuItemLabel.h"
#include "blackjack/ui/lobby/CBJRoomCellLayer.h"
#include "blackjack/ui/lobby/CBJRoomSelectLayer.h"
#include "QVTemplate/controller/COnlineFriendListControllerAbstract.h"
#include "QVTemplate/ui/scene/COnlineFriendSceneAbstract.h"
#include "QVTemplate/ui/society/CFriendListLayerAbstract.h"
#include "blackjack/controller/BJCOnlineFriendListController.h"
#include "blackjack/ui/popup/CBJSettingsPopup.h"
#include "blackjack/ui/society/CBJFriendListCellLayer.h"
#include "blackjack/ui/society/CBJOnlineFriendListLayer.h"
#include "blackjack/ui/widget/CBJProfilePicSprite.h"
#include "engine/layout/NodeLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"

#include <string>
#include <vector>

namespace
{

// Every test here runs against the state RegisterLoader leaves behind. It is run again in SetUp
// for each test, so the tests do not depend on their order or on one another.
class RegisterLoaderTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first, so the loaders and hooks are filled in on top of
        // whatever it prepares and are not replaced by it.
        ScreenTest::SetUp();
        RegisterLoader();
    }

    // Builds a node the way a layout would ask for it by class name: the shared library finds the
    // loader, and the loader makes the node. Both loadNode arguments are null, so a loader tested
    // here has to cope without them. The result is null when the name has no loader as well as
    // when the loader makes nothing.
    static engine::Node* Make(const std::string& name)
    {
        engine::NodeLoader* loader = engine::NodeLoaderLibrary::getShared()->getNodeLoader(name);
        return loader ? loader->loadNode(nullptr, nullptr) : nullptr;
    }
};

TEST_F(RegisterLoaderTest, EveryLayoutClassNameResolves)
{
    // A name added to this array gets both checks of the loop below, with no further code needed.
    const char* const names[] = {
        "CButton", "CEditBox", "CProgressBarSprite", "CHitZone", "CMenuItemImage", "CProfilePicSprite",
        "CUrlSprite", "CRadioMenu", "CLabel", "CTimerLabel", "CDefaultMenuItemLabel", "CDefaultFontLabel",
        "CRegularFontLabel", "CMediumFontLabel", "CBoldFontLabel", "CMediumMenuItemLabel", "CSmallMenuItemLabel",
        "CSmallBlackMenuItemLabel", "CClipNode", "CDynamicPromoteBannerLayerAbstract",
        "CVIPStatusPopupCellLayerAbstract", "CMainMenuContainer", "CProfileMenuLayer", "CCommonMenuLayer",
        "CCommonChatFoooterLayer", "CBJPlayerLayer", "CBJTableLayer", "CBJDefaultFontLabel", "CBJGreyLabel",
        "CBJYellowFontLabel", "CBJTranslucentLabel", "CBJDefaultMenuItemLabel", "CBJNormalMenuItemLabel",
        "CBJSelectedMenuItemLabel", "CBJDisableMenuItemLabel", "CBJProfilePicSprite", "CBJ28MenuItemLabel",
        "CBJSelected28MenuItemLabel", "CBJ30ButtonLabel", "CBJSelected30ButtonLabel", "CBJCountDownButton",
        "CBJProgressTimer", "CBJButtonBlocker", "CBJMiniGameGoldenGoalPopup", "CBJPlayerProfileDetailsLayer"};
    for (const char* name : names)
    {
        // Both expectations read the same on every pass, so the trace puts the class name into the
        // failure message.
        SCOPED_TRACE(name);
        // Being known as a custom class and having a loader that produces a node are checked
        // apart, so a name that passes one and fails the other shows which half is missing.
        EXPECT_TRUE(engine::NodeLoaderLibrary::getShared()->isCustomClass(name));
        EXPECT_NE(Make(name), nullptr);
    }
    // The layouts' old name makes the normal menu item label.
    EXPECT_NE(dynamic_cast<blackjack::ui::CBJNormalMenuItemLabel*>(Make("CBJDefaultMenuItemLabel")), nullptr);
    // A dynamic_cast of null is null, so this fails for a missing loader as well as for a node of
    // another type.
    EXPECT_NE(dynamic_cast<blackjack::ui::CBJProfilePicSprite*>(Make("CBJProfilePicSprite")), nullptr);
}

TEST_F(RegisterLoaderTest, AMenuClassOfTheLayoutsStartsAtItsParentsOriginAsAPlainMenuDoes)
{
    // A file gives a menu no position when its items carry their own (the gift shop's tabs, the
    // play-with-friends table modes): a menu left at the window's centre draws them half a
    // screen away.
    engine::Node* menu = Make("CRadioMenu");
    // An assertion rather than an expectation, because the next lines dereference the node.
    ASSERT_NE(menu, nullptr);
    // The exact float comparison is deliberate: an origin that was set or left at zero has no
    // rounding in it.
    EXPECT_EQ(menu->getPositionX(), 0.0f);
    EXPECT_EQ(menu->getPositionY(), 0.0f);
}

// The hooks are static function pointers. Comparing addresses shows which factory is installed
// without running it, so no popup or layer has to be built. The lobby hook is the exception: it is
// called, and the type of its result is checked.
TEST_F(RegisterLoaderTest, TheGameFactoriesAreInTheHooksAndTheOthersKeepTheirDefaults)
{
    using namespace QVTemplate;
    EXPECT_TRUE(controller::CPopupQueueController::GetInstance());
    // The AutoPtr drops its reference when the test ends, so the controller made here does not
    // have to be released by hand.
    Poco::AutoPtr<controller::CLobbyControllerAbstract> lobby = ui::CMainMenuSceneAbstract::s_fpCreateLobbyController();
    EXPECT_NE(dynamic_cast<blackjack::controller::CBJLobbyController*>(lobby.get()), nullptr);
    EXPECT_EQ(ui::CMainMenuSceneAbstract::s_fpCreateRoomSelectLayer, &blackjack::ui::CreateBJRoomSelectLayer);
    EXPECT_EQ(controller::CRoomSelectPopupControllerAbstract::s_fpRoomCellLayer, &blackjack::ui::CBJRoomCellLayer::MakeLayer);
    EXPECT_EQ(controller::CProfilePopupControllerAbstract::s_fpProfilePopupController,
              &blackjack::controller::CreateProfilePopupControllerExt);
    EXPECT_EQ(manager::CAndroidNotificationManager::s_fpCreateInvitePopupController,
              &blackjack::controller::CBJGameInvitationPopupController::CreateController);
    EXPECT_EQ(controller::CSettingsPopupControllerAbstract::s_fpSettingsPopup, &blackjack::ui::CBJSettingsPopup::MakePopup);
    EXPECT_EQ(ui::CFriendListLayerAbstract::s_fpCreateFriendListCellLayer, &blackjack::ui::CreateFriendListCellLayer);
    EXPECT_EQ(controller::COnlineFriendListControllerAbstract::s_fpCreateOnlineFriendListController,
              &blackjack::controller::CreateBJOnlineFriendListControllerExt);
    EXPECT_EQ(ui::COnlineFriendSceneAbstract::s_fpCreateOnlineFriendListLayer, &blackjack::ui::CBJOnlineFriendListLayer::MakeLayer);
    // Hooks the game leaves alone.
    EXPECT_EQ(ui::CMainMenuSceneAbstract::s_fpCreateProfileMenuLayer, &ui::CreateProfileMenuLayer);
    // An untouched hook is recognised by still holding the template's own factory; a game factory
    // registered here by mistake would change the address.
    EXPECT_EQ(ui::CMainMenuSceneAbstract::s_fpCreateMainMenuScene, &ui::CMainMenuSceneAbstract::MakeLayer);

    const auto self = controller::CChatroomControllerAbstract::s_ccSelfNameColor;
    const auto others = controller::CChatroomControllerAbstract::s_ccOthersNameColor;
    // The channels are copied into int vectors so that one comparison covers red, green and blue
    // together and a failure prints them as numbers.
    EXPECT_EQ((std::vector<int>{self.r, self.g, self.b}), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ((std::vector<int>{others.r, others.g, others.b}), (std::vector<int>{255, 186, 0}));
    const engine::Color3B vip = ui::CVIPStatusPopupCellLayerAbstract::s_ccViplColor;
    EXPECT_EQ((std::vector<int>{vip.r, vip.g, vip.b}), (std::vector<int>{47, 47, 1}));
    // The path is a static string on the template's class, so this is a comparison of text; the
    // layout itself is not loaded.
    EXPECT_EQ(ui::CGiftShopPopupAbstract::s_strCCBPath, "ccb/GiftShopPopup.ccbi");
}

} // namespace
