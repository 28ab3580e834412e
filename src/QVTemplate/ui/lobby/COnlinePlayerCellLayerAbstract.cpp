/*
 * Fills a row of the online players list from one society entry. The layout is loaded first, which
 * binds the picture, name and badge, and RefreshItem then writes the entry into them. The entry
 * itself is not kept, so showing another player means passing a new one to RefreshItem.
 */
#include "QVTemplate/ui/lobby/COnlinePlayerCellLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

#include <cstring>

namespace QVTemplate
{
namespace ui
{

const std::string COnlinePlayerCellLayerAbstract::s_strCCBPath = "ccb/OnlinePlayerCell.ccbi";

// Has the signature of the list layer's s_fpCreateOnlinePlayerCellLayer pointer and is its default
// value.
COnlinePlayerCellLayerAbstract* CreateOnlinePlayerCellLayer(storage::CSociety society)
{
    return COnlinePlayerCellLayerAbstract::MakeLayer(society);
}

COnlinePlayerCellLayerAbstract* COnlinePlayerCellLayerAbstract::MakeLayer(storage::CSociety society)
{
    return MakeRow<COnlinePlayerCellLayerAbstract>(society);
}

COnlinePlayerCellLayerAbstract::~COnlinePlayerCellLayerAbstract()
{
    QV_RELEASE_MEMBER(m_pProfilePic);
    QV_RELEASE_MEMBER(m_pUserName);
    QV_RELEASE_MEMBER(m_pVipSprite);
}

bool COnlinePlayerCellLayerAbstract::Init(storage::CSociety society)
{
    // A layout that fails to load makes the whole row fail. RefreshItem has to come after it
    // because the widgets are null until then.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    RefreshItem(society);
    return true;
}

void COnlinePlayerCellLayerAbstract::RefreshItem(storage::CSociety society)
{
    if (m_pUserName)
        m_pUserName->setString(society.GetName());
    // An entry without a picture id leaves the present picture in place instead of starting a
    // load.
    if (m_pProfilePic && !society.GetPicFbid().empty())
        m_pProfilePic->LoadFbPicImage(society.GetPicFbid());
    // Tier 1 and below hide the badge; tier 2 and above leave it as the layout has it.
    if (m_pVipSprite && society.GetVipTier() <= 1)
        m_pVipSprite->setVisible(false);
}

void COnlinePlayerCellLayerAbstract::OnUserBtnPressed(engine::Object*, unsigned)
{
    // Does no more than log. The profile is opened by the list layer's tableCellTouched, from the
    // index of the touched cell.
    QV_LOG_DEBUG("COnlinePlayerCellLayerAbstract::OnUserBtnPressed");
}

bool COnlinePlayerCellLayerAbstract::onAssignMember(engine::Object* target, const char* name,
                                                    engine::Node* node)
{
    // The row takes a reference to each bound node, given back in the destructor.
    ENGINE_BIND_MEMBER(target, name, node, "ProfilePic", CProfilePicSprite, m_pProfilePic);
    ENGINE_BIND_MEMBER(target, name, node, "UserName", engine::Label, m_pUserName);
    ENGINE_BIND_MEMBER(target, name, node, "VipSprite", engine::Sprite, m_pVipSprite);
    return CBaseLayer::onAssignMember(target, name, node);
}

engine::ControlHandler COnlinePlayerCellLayerAbstract::onResolveControlSelector(engine::Object* target,
                                                                                const char* name)
{
    if (target == this && std::strcmp(name, "OnUserBtnPressed") == 0)
        return [this](engine::Object* s, unsigned events) { OnUserBtnPressed(s, events); };
    return CBaseLayer::onResolveControlSelector(target, name);
}

} // namespace ui
} // namespace QVTemplate
