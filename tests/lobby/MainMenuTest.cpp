// The main menu scene, its pages container, the main menu page and the common menu bar, driven
// by taps and swipes on the engine clock.
#include "LobbyFixture.h"

#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/CMainMenuCointainerLayerAbstract.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"

using namespace lobbytest;
using QVTemplate::ui::CMainMenuSceneAbstract;

namespace {

class MainMenu : public LobbyTest
{
};

TEST_F(MainMenu, BuildingTheScenePlaysOneSoundAndLeavesHomeDisabled)
{
    engine::Scene* built = CMainMenuSceneAbstract::scene();
    auto* scene = dynamic_cast<CMainMenuSceneAbstract*>(built);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(ButtonSounds(), 1);
    ASSERT_NE(scene->GetCommonMenuLayer(), nullptr) << "the layout file embeds the bar";
    ASSERT_NE(scene->GetCommonMenuLayer()->GetHomeBtn(), nullptr);
    EXPECT_FALSE(scene->GetCommonMenuLayer()->GetHomeBtn()->isEnabled());
    ASSERT_NE(scene->GetMainMenuCointainerLayer(), nullptr);
    EXPECT_EQ(scene->GetMainMenuCointainerLayer()->getParent(), scene->GetContentLayer());
    ASSERT_FALSE(scene->GetLobbyController().isNull());
    EXPECT_EQ(scene->GetLobbyController()->GetViewHandler(), scene);
    EXPECT_FALSE(scene->GetProfileController().isNull());
    EXPECT_FALSE(scene->GetSocietyController().isNull());
}

} // namespace
