/*
 * Builds one group cell from its layout and puts a picture and a title into it. Loading the layout
 * binds the icon and title nodes through onAssignMember, so it has to come before RefreshItem,
 * which skips nodes that are not bound. A press on the cell's own button is just logged; the group
 * is opened by the grid layer when the cell is touched.
 */
#include "QVTemplate/ui/profile/CPlayerProfileTrophyAllInOneLayerCellAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

#include <cstring>

namespace QVTemplate
{
namespace ui
{

const std::string CPlayerProfileTrophyAllInOneLayerCellAbstract::s_strCCBPath =
    "ccb/PlayerProfileTrophyAllInOneLayerCell.ccbi";

CPlayerProfileTrophyAllInOneLayerCellAbstract*
CreatePlayerProfileTrophyAllInOneLayerCellLayer(const std::string& picture, const std::string& title)
{
    return CPlayerProfileTrophyAllInOneLayerCellAbstract::MakeLayer(picture, title);
}

CPlayerProfileTrophyAllInOneLayerCellAbstract*
CPlayerProfileTrophyAllInOneLayerCellAbstract::MakeLayer(const std::string& picture, const std::string& title)
{
    auto* layer = new CPlayerProfileTrophyAllInOneLayerCellAbstract();
    // A failed Init gives the caller null instead of a half-built cell.
    return AutoreleasedIf(layer, layer->Init(picture, title));
}

CPlayerProfileTrophyAllInOneLayerCellAbstract::~CPlayerProfileTrophyAllInOneLayerCellAbstract()
{
    // Gives up the references held on the nodes bound from the layout.
    QV_RELEASE_MEMBER(m_pIcon);
    QV_RELEASE_MEMBER(m_pTitle);
}

bool CPlayerProfileTrophyAllInOneLayerCellAbstract::Init(const std::string& picture, const std::string& title)
{
    // The layout is loaded only after the base layer has started; if either fails, RefreshItem is
    // not reached.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    RefreshItem(picture, title);
    return true;
}

void CPlayerProfileTrophyAllInOneLayerCellAbstract::RefreshItem(const std::string& picture,
                                                                const std::string& title)
{
    // An empty title keeps the text already shown. Picture and title are checked separately, so
    // one can be changed without the other.
    if (!title.empty() && m_pTitle)
        m_pTitle->setString(title);
    if (picture.empty() || !m_pIcon)
        return;
    // When the picture cannot be loaded, the icon keeps its present texture.
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture))
    {
        m_pIcon->setTexture(texture);
        const engine::Size size = texture->getContentSize();
        // The visible area is set to the whole new texture; a 128 by 64 picture gets the rectangle
        // 0, 0, 128, 64. Without this the area of the previous picture could crop the new one.
        m_pIcon->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    }
}

void CPlayerProfileTrophyAllInOneLayerCellAbstract::OnTrophyBtnPressed(engine::Object*, unsigned)
{
    QV_LOG_DEBUG("OnTrophyBtnPressed");
}

bool CPlayerProfileTrophyAllInOneLayerCellAbstract::onAssignMember(engine::Object* target, const char* name,
                                                                   engine::Node* node)
{
    // These strings must equal the node names in the layout. A node renamed there leaves its
    // member null, and RefreshItem then passes over it.
    ENGINE_BIND_MEMBER(target, name, node, "Icon", engine::Sprite, m_pIcon);
    ENGINE_BIND_MEMBER(target, name, node, "Title", engine::Label, m_pTitle);
    return CBaseLayer::onAssignMember(target, name, node);
}

engine::ControlHandler
CPlayerProfileTrophyAllInOneLayerCellAbstract::onResolveControlSelector(engine::Object* target,
                                                                        const char* name)
{
    // Other targets and names go to the base layer, so its own controls keep working.
    if (target == this && std::strcmp(name, "OnTrophyBtnPressed") == 0)
        return [this](engine::Object* s, unsigned events) { OnTrophyBtnPressed(s, events); };
    return CBaseLayer::onResolveControlSelector(target, name);
}

} // namespace ui
} // namespace QVTemplate
