/*
 * Joins the blackjack game to the shared template in two ways: class names from the layout files
 * are filed in the node loader library, and static hooks and values of template classes are
 * assigned. RegisterLoader runs the whole sequence: the popup queue, the template's loaders, the
 * game's loaders, then the three steps that write the statics. The hooks receive addresses of
 * factory functions, so installing them builds no screen; an object appears when the template
 * calls through a hook. The effect is process-wide, because the library is shared and the rest is
 * static state.
 */
#include "app/RegisterLoader.h"

#include "QVTemplate/controller/CChatroomControllerAbstract.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/popup/CVIPStatusPopupCellLayerAbstract.h"
#include "QVTemplate/ui/gift/CGiftShopPopupAbstract.h"
#include "QVTemplate/controller/popup/CRoomSelectPopupControllerAbstract.h"
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"
#include "QVTemplate/manager/CAndroidNotificationManager.h"
#include "blackjack/controller/CBJGameInvitationPopupController.h"
#include "blackjack/controller/CBJLobbyController.h"
#include "blackjack/controller/CBJProfilePopupController.h"
#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameGoldenGoalPopupControllerAbstract.h"
#include "QVTemplate/controller/COnlineFriendListControllerAbstract.h"
#include "QVTemplate/ui/scene/COnlineFriendSceneAbstract.h"
#include "QVTemplate/ui/society/CFriendListLayerAbstract.h"
#include "blackjack/controller/BJCOnlineFriendListController.h"
#include "QVTemplate/controller/popup/CMhourBonusPopupControllerAbstract.h"
#include "QVTemplate/ui/popup/CDailyBonusPopupAbstract.h"
#include "blackjack/ui/bonus/CBJMhourBonusPopup.h"
#include "blackjack/ui/bonus/CDailyBonusCellLayer.h"
#include "QVTemplate/ui/profile/CPlayerProfileGiftsLayerAbstract.h"
#include "QVTemplate/ui/profile/CPlayerProfileTrophyLayerAbstract.h"
#include "QVTemplate/ui/profile/CProfilePopupAbstract.h"
#include "QVTemplate/ui/profile/CPlayerProfileDetailsLayerAbstract.h"
#include "blackjack/ui/lobby/CBJRoomCellLayer.h"
#include "blackjack/ui/profile/CBJPlayerProfileDetailsLayer.h"
#include "blackjack/ui/profile/CBJPlayerProfileGiftsCellLayer.h"
#include "blackjack/ui/profile/CBJPlayerProfileStatLayer.h"
#include "blackjack/ui/profile/CBJPlayerProfileTrophyCellLayer.h"
#include "blackjack/ui/society/CBJFriendListCellLayer.h"
#include "blackjack/ui/society/CBJOnlineFriendListLayer.h"
#include "blackjack/ui/minigame/CBJMiniGameGoldenGoalPopup.h"
#include "blackjack/ui/popup/CBJSettingsPopup.h"
#include "blackjack/ui/lobby/CBJRoomSelectLayer.h"
#include "QVTemplate/ui/base/RegisterTemplateLoaders.h"
#include "QVTemplate/ui/base/TNodeBindableLoader.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"
#include "blackjack/ui/label/CBJ28MenuItemLabel.h"
#include "blackjack/ui/layer/CBJPlayerLayer.h"
#include "blackjack/ui/layer/CBJTableLayer.h"
#include "blackjack/ui/label/CBJ30ButtonLabel.h"
#include "blackjack/ui/label/CBJDefaultFontLabel.h"
#include "blackjack/ui/label/CBJDisableMenuItemLabel.h"
#include "blackjack/ui/label/CBJGreyLabel.h"
#include "blackjack/ui/label/CBJNormalMenuItemLabel.h"
#include "blackjack/ui/label/CBJSelected28MenuItemLabel.h"
#include "blackjack/ui/label/CBJSelected30ButtonLabel.h"
#include "blackjack/ui/label/CBJSelectedMenuItemLabel.h"
#include "blackjack/ui/label/CBJTranslucentLabel.h"
#include "blackjack/ui/label/CBJYellowFontLabel.h"
#include "blackjack/ui/widget/CBJButtonBlocker.h"
#include "blackjack/ui/widget/CBJCountDownButtonLoader.h"
#include "blackjack/ui/widget/CBJProfilePicSprite.h"
#include "blackjack/ui/widget/CBJProgressTimerLoader.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"

namespace
{

// Files a label class T under the given layout name, with CLabelLoader wrapped in the bindable
// loader. The name is passed separately from the type, so one class can be registered under two
// names. The library pointer is used unchecked and must not be null.
template <class T> void RegisterLabel(engine::NodeLoaderLibrary* library, const char* name)
{
    library->registerNodeLoader(
        name, QVTemplate::ui::TNodeBindableLoader<T, QVTemplate::ui::CLabelLoader>::loader());
}

} // namespace

// The strings are the keys that layout files use, so renaming a C++ class must leave its string
// alone or the layouts no longer find it. Layers are wrapped around LayerLoader, labels go through
// RegisterLabel, and three widgets bring loaders of their own. The caller passes a live library;
// it is used without a null check.
void RegisterGameLoaders(engine::NodeLoaderLibrary* library)
{
    using namespace blackjack::ui;
    library->registerNodeLoader("CBJPlayerLayer",
                                QVTemplate::ui::TNodeBindableLoader<CBJPlayerLayer, engine::LayerLoader>::loader());
    library->registerNodeLoader("CBJTableLayer",
                                QVTemplate::ui::TNodeBindableLoader<CBJTableLayer, engine::LayerLoader>::loader());
    RegisterLabel<CBJDefaultFontLabel>(library, "CBJDefaultFontLabel");
    RegisterLabel<CBJGreyLabel>(library, "CBJGreyLabel");
    RegisterLabel<CBJYellowFontLabel>(library, "CBJYellowFontLabel");
    RegisterLabel<CBJTranslucentLabel>(library, "CBJTranslucentLabel");
    // The layout files' old name for the normal menu item label.
    RegisterLabel<CBJNormalMenuItemLabel>(library, "CBJDefaultMenuItemLabel");
    // The same class again under its present name. Layouts may use either name, so neither entry
    // can go while a layout still mentions it.
    RegisterLabel<CBJNormalMenuItemLabel>(library, "CBJNormalMenuItemLabel");
    RegisterLabel<CBJSelectedMenuItemLabel>(library, "CBJSelectedMenuItemLabel");
    RegisterLabel<CBJDisableMenuItemLabel>(library, "CBJDisableMenuItemLabel");
    // This sprite has its own loader class, so it bypasses the bindable template used for layers
    // and labels.
    library->registerNodeLoader("CBJProfilePicSprite", CBJProfilePicSpriteLoader::loader());
    RegisterLabel<CBJ28MenuItemLabel>(library, "CBJ28MenuItemLabel");
    RegisterLabel<CBJSelected28MenuItemLabel>(library, "CBJSelected28MenuItemLabel");
    RegisterLabel<CBJ30ButtonLabel>(library, "CBJ30ButtonLabel");
    RegisterLabel<CBJSelected30ButtonLabel>(library, "CBJSelected30ButtonLabel");
    library->registerNodeLoader(
        "CBJMiniGameGoldenGoalPopup",
        QVTemplate::ui::TNodeBindableLoader<CBJMiniGameGoldenGoalPopup, engine::LayerLoader>::loader());
    library->registerNodeLoader(
        "CBJPlayerProfileDetailsLayer",
        QVTemplate::ui::TNodeBindableLoader<CBJPlayerProfileDetailsLayer, engine::LayerLoader>::loader());
    // The layout name drops the Loader ending of the C++ class, as does the timer on the next
    // line; search for the string when tracing a layout.
    library->registerNodeLoader("CBJCountDownButton", CBJCountDownButtonLoader::loader());
    library->registerNodeLoader("CBJProgressTimer", CBJProgressTimerLoader::loader());
    library->registerNodeLoader(
        "CBJButtonBlocker",
        QVTemplate::ui::TNodeBindableLoader<CBJButtonBlocker, engine::LayerLoader>::loader());
}

namespace
{

// Fills the chat colour struct field by field so that a colour fits in one expression. Channels
// run from 0 to 255; a larger number would wrap in the unsigned char, 256 arriving as 0.
QVTemplate::storage::CChatMessageInfo::SColor MakeChatColor(unsigned char r, unsigned char g, unsigned char b)
{
    QVTemplate::storage::CChatMessageInfo::SColor color;
    color.r = r;
    color.g = g;
    color.b = b;
    return color;
}

} // namespace

// Overwrites static function pointers in template classes, so a later assignment to the same hook
// replaces this one. It has to run before the template first calls through a hook, which would
// otherwise still hold its earlier value. The compiler checks that each factory's signature fits
// its hook, so a changed factory signature shows up here.
void UpdateCreateLayerFuncPtr()
{
    using namespace QVTemplate;
    controller::CRoomSelectPopupControllerAbstract::s_fpRoomCellLayer = &blackjack::ui::CBJRoomCellLayer::MakeLayer;
    ui::CMainMenuSceneAbstract::s_fpCreateRoomSelectLayer = &blackjack::ui::CreateBJRoomSelectLayer;
    // The lobby controller's hook sits on the scene class beside the layer hook above, so the main
    // menu scene finds both factories in one place.
    ui::CMainMenuSceneAbstract::s_fpCreateLobbyController = &blackjack::controller::CBJLobbyController::CreateController;
    controller::CSettingsPopupControllerAbstract::s_fpSettingsPopup = &blackjack::ui::CBJSettingsPopup::MakePopup;
    // MakePopup is the route from code to this popup. RegisterGameLoaders also files the class
    // under its layout name, and the two entries serve different callers.
    controller::CMiniGameGoldenGoalPopupControllerAbstract::s_fpCreateMiniGamePopup =
        &blackjack::ui::CBJMiniGameGoldenGoalPopup::MakePopup;
    ui::CFriendListLayerAbstract::s_fpCreateFriendListCellLayer = &blackjack::ui::CreateFriendListCellLayer;
    ui::CProfilePopupAbstract::s_fpCreatePlayerProfileDetailsLayer =
        &blackjack::ui::CBJPlayerProfileDetailsLayer::MakeLayerWithData;
    // The details and stat layers hang on the profile popup itself, while the gift and trophy
    // hooks below belong to their own layers and supply cell layers.
    ui::CProfilePopupAbstract::s_fpCreatePlayerProfileStatLayer = &blackjack::ui::CBJPlayerProfileStatLayer::MakeLayerWithData;
    ui::CPlayerProfileGiftsLayerAbstract::s_fpCreatePlayerProfileGiftsCellLayer =
        &blackjack::ui::CBJPlayerProfileGiftsCellLayer::MakeLayerWithData;
    ui::CPlayerProfileTrophyLayerAbstract::s_fpCreatePlayerProfileTrophyCellLayer =
        &blackjack::ui::CBJPlayerProfileTrophyCellLayer::MakeLayerWithData;
    ui::CDailyBonusPopupAbstract::s_fpCreateDailyBonusCellLayer = &blackjack::ui::CreateBJDailyBonusCell;
    controller::CMhourBonusPopupControllerAbstract::s_fpCreateMhourPopup = &blackjack::ui::CBJMhourBonusPopup::MakePopup;
    controller::CProfilePopupControllerAbstract::s_fpProfilePopupController =
        &blackjack::controller::CreateProfilePopupControllerExt;
    // This hook belongs to a manager rather than to a screen or popup class, so it is easily
    // missed when looking through the ui and controller hooks.
    manager::CAndroidNotificationManager::s_fpCreateInvitePopupController =
        &blackjack::controller::CBJGameInvitationPopupController::CreateController;
}

// Replaces static values by plain assignment, so code that copied a value earlier would keep the
// old one; hence it runs before the first scene. The two paths are relative names of layout files,
// which must keep these names and places.
void UpdateStaticVariables()
{
    using namespace QVTemplate;
    // The user's own name is white (255, 255, 255), and other players' names are an orange yellow
    // (255, 186, 0), so the two can be told apart in the chat.
    controller::CChatroomControllerAbstract::s_ccSelfNameColor = MakeChatColor(255, 255, 255);
    controller::CChatroomControllerAbstract::s_ccOthersNameColor = MakeChatColor(255, 186, 0);
    // A very dark olive. This static is set from the engine's colour type, not the chat struct, so
    // MakeChatColor does not serve here.
    ui::CVIPStatusPopupCellLayerAbstract::s_ccViplColor = engine::Color3B(47, 47, 1);
    ui::CGiftShopPopupAbstract::s_strCCBPath = "ccb/GiftShopPopup.ccbi";
    // Replaces the layout for another player's details; the path for the user's own details is not
    // touched here.
    ui::CPlayerProfileDetailsLayerAbstract::s_strOtherPlayerCCBPath =
        "ccb/PlayerProfileOtherDetailsLayer.ccbi";
}

// Installs the pair of hooks for the online friends screen: the controller that enters a friend's
// table and the layer that shows the list. They are not set in UpdateCreateLayerFuncPtr, so both
// functions must run to have the full set of hooks.
void CustomizeController()
{
    using namespace QVTemplate;
    controller::COnlineFriendListControllerAbstract::s_fpCreateOnlineFriendListController =
        &blackjack::controller::CreateBJOnlineFriendListControllerExt;
    ui::COnlineFriendSceneAbstract::s_fpCreateOnlineFriendListLayer = &blackjack::ui::CBJOnlineFriendListLayer::MakeLayer;
}

void RegisterLoader()
{
    // One shared library takes both the template's and the game's loaders, so a layout can mix
    // classes of the two.
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getShared();
    // The popup queue exists before any screen.
    QVTemplate::controller::CPopupQueueController::GetInstance();
    // The template's classes first: the game's layouts use them too.
    QVTemplate::ui::RegisterTemplateLoaders(library);
    RegisterGameLoaders(library);
    // This step and the two after it write separate statics and do not use the library, so none of
    // them reads a result of another.
    UpdateCreateLayerFuncPtr();
    UpdateStaticVariables();
    CustomizeController();
}
