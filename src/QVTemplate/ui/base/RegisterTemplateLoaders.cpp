/*
 * Fills a node loader library with the loaders for the template's own node classes, keyed by the
 * class name a layout file gives. Most entries are a TNodeBindableLoader pairing a node class with
 * the loader that applies its properties: when the reader meets the name, the loader makes the
 * node, runs its init() and then lets the base loader apply the file's values. Labels go through
 * one helper, as they share CLabelLoader. The keys are plain strings tied to the layout files, so
 * a C++ class can be renamed freely but its key cannot.
 */
#include "QVTemplate/ui/base/RegisterTemplateLoaders.h"

#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/CMainMenuCointainerLayerAbstract.h"
#include "QVTemplate/ui/base/TNodeBindableLoader.h"
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"
#include "QVTemplate/ui/base/clip/CClipNode.h"
#include "QVTemplate/ui/base/edit/CEditBoxLoader.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/base/timer/CProgressBarSpriteLoader.h"
#include "QVTemplate/ui/base/timer/CTimerLabel.h"
#include "QVTemplate/ui/base/label/CBoldFontLabel.h"
#include "QVTemplate/ui/base/label/CDefaultFontLabel.h"
#include "QVTemplate/ui/base/label/CDefaultMenuItemLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"
#include "QVTemplate/ui/base/label/CMediumFontLabel.h"
#include "QVTemplate/ui/base/label/CMediumMenuItemLabel.h"
#include "QVTemplate/ui/base/label/CRegularFontLabel.h"
#include "QVTemplate/ui/base/label/CSmallBlackMenuItemLabel.h"
#include "QVTemplate/ui/base/label/CSmallMenuItemLabel.h"
#include "QVTemplate/ui/base/menu/CButton.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/base/menu/CMenuItemImageLoader.h"
#include "QVTemplate/ui/base/menu/CRadioMenu.h"
#include "QVTemplate/ui/chat/CCommonChatFooterLayerAbstract.h"
#include "QVTemplate/ui/store/CDynamicPromoteBannerLayerAbstract.h"
#include "QVTemplate/ui/popup/CVIPStatusPopupCellLayerAbstract.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/ControlButtonLoader.h"
#include "engine/layout/ControlLoader.h"
#include "engine/layout/MenuLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"

namespace QVTemplate { namespace ui {

namespace {
// Registers a CLabel subclass T: the node is made as a T, whose constructor may set defaults, and
// CLabelLoader's property handlers then leave those defaults in place. T must derive from CLabel
// for those handlers to recognise it.
template <class T> void RegisterLabel(engine::NodeLoaderLibrary* library, const char* name)
{
    library->registerNodeLoader(name, TNodeBindableLoader<T, CLabelLoader>::loader());
}
} // namespace

void RegisterTemplateLoaders(engine::NodeLoaderLibrary* library)
{
    if (!library)
        library = engine::NodeLoaderLibrary::getShared();
    // The base class needs no wrapper: CLabelLoader's own createNode() already makes a plain
    // CLabel.
    library->registerNodeLoader("CLabel", CLabelLoader::loader());
    RegisterLabel<CDefaultMenuItemLabel>(library, "CDefaultMenuItemLabel");
    RegisterLabel<CDefaultFontLabel>(library, "CDefaultFontLabel");
    RegisterLabel<CRegularFontLabel>(library, "CRegularFontLabel");
    RegisterLabel<CMediumFontLabel>(library, "CMediumFontLabel");
    RegisterLabel<CBoldFontLabel>(library, "CBoldFontLabel");
    RegisterLabel<CMediumMenuItemLabel>(library, "CMediumMenuItemLabel");
    RegisterLabel<CSmallMenuItemLabel>(library, "CSmallMenuItemLabel");
    RegisterLabel<CSmallBlackMenuItemLabel>(library, "CSmallBlackMenuItemLabel");
    library->registerNodeLoader("CMenuItemImage", CMenuItemImageLoader::loader());
    // No property handling is added here: the engine's sprite loader applies the file's values,
    // and the wrapper only swaps the class created.
    library->registerNodeLoader("CUrlSprite", TNodeBindableLoader<CUrlSprite, engine::SpriteLoader>::loader());
    library->registerNodeLoader("CProfilePicSprite",
                                TNodeBindableLoader<CProfilePicSprite, engine::SpriteLoader>::loader());
    RegisterLabel<CTimerLabel>(library, "CTimerLabel");
    library->registerNodeLoader("CClipNode", TNodeBindableLoader<CClipNode, engine::NodeLoader>::loader());
    library->registerNodeLoader("CProgressBarSprite", CProgressBarSpriteLoader::loader());
    // Its loader creates the box and handles three properties itself, so it is registered
    // directly, without the wrapper.
    library->registerNodeLoader("CEditBox", CEditBoxLoader::loader());
    library->registerNodeLoader("CButton", TNodeBindableLoader<CButton, engine::ControlButtonLoader>::loader());
    library->registerNodeLoader("CHitZone", TNodeBindableLoader<CHitZone, engine::ControlLoader>::loader());
    // PlaceAsLoaded() is chosen at compile time from T, so a T derived from engine::Menu is moved
    // to (0, 0) after init(), and a file without a position leaves it there.
    library->registerNodeLoader("CRadioMenu", TNodeBindableLoader<CRadioMenu, engine::MenuLoader>::loader());
    // The lobby's chat footer, under the class name the lobby layouts use.
    library->registerNodeLoader(
        "CCommonChatFoooterLayer",
        TNodeBindableLoader<CCommonChatFooterLayerAbstract, engine::LayerLoader>::loader());
    // The lobby's own parts, which the main menu scene's layout file embeds.
    library->registerNodeLoader(
        "CMainMenuContainer", TNodeBindableLoader<CMainMenuCointainerLayerAbstract, engine::LayerLoader>::loader());
    // The key lacks the class's Abstract suffix; the layout files' spelling counts, not the C++
    // name.
    library->registerNodeLoader("CCommonMenuLayer",
                                TNodeBindableLoader<CCommonMenuLayerAbstract, engine::LayerLoader>::loader());
    library->registerNodeLoader("CProfileMenuLayer",
                                TNodeBindableLoader<CProfileMenuLayerAbstract, engine::LayerLoader>::loader());
    // The rows of the VIP status popup, nodes of its own layout.
    library->registerNodeLoader(
        "CVIPStatusPopupCellLayerAbstract",
        TNodeBindableLoader<CVIPStatusPopupCellLayerAbstract, engine::LayerLoader>::loader());
    // The promotion banner above the store tabs' and the gift shop's lists.
    library->registerNodeLoader(
        "CDynamicPromoteBannerLayerAbstract",
        TNodeBindableLoader<CDynamicPromoteBannerLayerAbstract, engine::LayerLoader>::loader());
}

}} // namespace QVTemplate::ui
