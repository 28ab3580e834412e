/*
 * Shows one friend request with its accept and decline buttons. MakeLayer passes the player record
 * and a handler to Init, which loads the layout and fills the row through RefreshItem. The row
 * keeps just the player's id from the record, and a press reports that id to the handler, which
 * decides what happens next.
 */
#include "QVTemplate/ui/society/CFriendRequestCellPopupAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/society/IFriendRequestPopupControlHandler.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace QVTemplate
{
namespace ui
{

const std::string CFriendRequestCellPopupAbstract::s_strCCBPath = "ccb/FriendRequestListPopupCell.ccbi";

CFriendRequestCellPopupAbstract*
CreateFriendRequestCellPopup(const storage::CPlayer& record,
                             controller::IFriendRequestPopupControlHandler* handler)
{
    return CFriendRequestCellPopupAbstract::MakeLayer(record, handler);
}

CFriendRequestCellPopupAbstract*
CFriendRequestCellPopupAbstract::MakeLayer(const storage::CPlayer& record,
                                           controller::IFriendRequestPopupControlHandler* handler)
{
    return MakeRow<CFriendRequestCellPopupAbstract>(record, handler);
}

bool CFriendRequestCellPopupAbstract::Init(const storage::CPlayer& record,
                                           controller::IFriendRequestPopupControlHandler* handler)
{
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // Kept as a plain pointer, so the handler must outlive the row or at least its last button
    // press. Null is accepted and makes both buttons do nothing.
    m_pHandler = handler;
    RefreshItem(record);
    return true;
}

void CFriendRequestCellPopupAbstract::RefreshItem(const storage::CPlayer& record)
{
    // The id changes together with the figures shown, so after a refresh the buttons act on the
    // new player.
    m_ullPid = static_cast<unsigned long long>(record.GetPid());
    ShowPlayerFigures(record);
    // Otherwise the layout's own visibility stays.
    if (record.GetVip() > 1 && m_pVIPStatus)
        m_pVIPStatus->setVisible(true);
}

void CFriendRequestCellPopupAbstract::OnAcceptBtnPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnAcceptBtnPressed pid: %llu", m_ullPid);
    // Nothing in the row is touched after this call, so no step here depends on what the handler
    // does to the list.
    if (m_pHandler)
        m_pHandler->OnAcceptBtnPressed(m_ullPid);
}

void CFriendRequestCellPopupAbstract::OnDeclineBtnPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnDeclineBtnPressed pid: %llu", m_ullPid);
    if (m_pHandler)
        m_pHandler->OnDeclineBtnPressed(m_ullPid);
}

engine::MenuHandler CFriendRequestCellPopupAbstract::onResolveMenuItemSelector(engine::Object* target,
                                                                               const char* name)
{
    // The names must match the callback names in the layout. Each callback goes through the
    // virtual resolve only once and then calls the row directly through a plain pointer.
    if (target == this && std::strcmp(name, "OnAcceptBtnPressed") == 0)
        return [this](engine::Object* s) { OnAcceptBtnPressed(s); };
    if (target == this && std::strcmp(name, "OnDeclineBtnPressed") == 0)
        return [this](engine::Object* s) { OnDeclineBtnPressed(s); };
    // Other names and targets are left to the base class.
    return CBaseLayer::onResolveMenuItemSelector(target, name);
}

} // namespace ui
} // namespace QVTemplate
