#include "QVTemplate/ui/society/CFriendRequestCellPopupAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/society/IFriendRequestPopupControlHandler.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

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

CFriendRequestCellPopupAbstract::~CFriendRequestCellPopupAbstract()
{
    QV_RELEASE_MEMBER(m_pProfilePic);
    QV_RELEASE_MEMBER(m_pLabelPlayerName);
    QV_RELEASE_MEMBER(m_pVIPStatus);
    QV_RELEASE_MEMBER(m_pLabelUserChip);
    QV_RELEASE_MEMBER(m_pLabelUserGold);
    QV_RELEASE_MEMBER(m_pLabelUserLv);
    QV_RELEASE_MEMBER(m_pLabelUserRank);
    QV_RELEASE_MEMBER(m_pUserRankBg);
}

bool CFriendRequestCellPopupAbstract::Init(const storage::CPlayer& record,
                                           controller::IFriendRequestPopupControlHandler* handler)
{
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    m_pHandler = handler;
    RefreshItem(record);
    return true;
}

void CFriendRequestCellPopupAbstract::RefreshItem(const storage::CPlayer& record)
{
    m_ullPid = static_cast<unsigned long long>(record.GetPid());
    if (m_pLabelPlayerName)
        m_pLabelPlayerName->setString(record.GetName());
    if (m_pProfilePic)
        m_pProfilePic->LoadFbPicImage(record.GetPicFbid());
    if (record.GetVip() > 1 && m_pVIPStatus)
        m_pVIPStatus->setVisible(true);
    if (m_pLabelUserChip)
        m_pLabelUserChip->setString(utils::CStringUtil::FormatNumber(
            record.GetChip(), utils::eFORMAT_NUMBER_ABBREVIATED, 1, 10, 1000));
    if (m_pLabelUserGold)
        m_pLabelUserGold->setString(
            utils::CStringUtil::FormatNumber(record.GetGold(), utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));
}

void CFriendRequestCellPopupAbstract::OnAcceptBtnPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnAcceptBtnPressed pid: %llu", m_ullPid);
    if (m_pHandler)
        m_pHandler->OnAcceptBtnPressed(m_ullPid);
}

void CFriendRequestCellPopupAbstract::OnDeclineBtnPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnDeclineBtnPressed pid: %llu", m_ullPid);
    if (m_pHandler)
        m_pHandler->OnDeclineBtnPressed(m_ullPid);
}

bool CFriendRequestCellPopupAbstract::onAssignMember(engine::Object* target, const char* name,
                                                     engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "ProfilePic", CProfilePicSprite, m_pProfilePic);
    ENGINE_BIND_MEMBER(target, name, node, "LabelPlayerName", engine::Label, m_pLabelPlayerName);
    ENGINE_BIND_MEMBER(target, name, node, "VIPStatus", engine::Sprite, m_pVIPStatus);
    ENGINE_BIND_MEMBER(target, name, node, "LabelUserChip", engine::Label, m_pLabelUserChip);
    ENGINE_BIND_MEMBER(target, name, node, "LabelUserGold", engine::Label, m_pLabelUserGold);
    ENGINE_BIND_MEMBER(target, name, node, "LabelUserLv", engine::Label, m_pLabelUserLv);
    ENGINE_BIND_MEMBER(target, name, node, "LabelUserRank", engine::Label, m_pLabelUserRank);
    ENGINE_BIND_MEMBER(target, name, node, "UserRankBg", engine::Sprite, m_pUserRankBg);
    return CBaseLayer::onAssignMember(target, name, node);
}

engine::MenuHandler CFriendRequestCellPopupAbstract::onResolveMenuItemSelector(engine::Object* target,
                                                                               const char* name)
{
    if (target == this && std::strcmp(name, "OnAcceptBtnPressed") == 0)
        return [this](engine::Object* s) { OnAcceptBtnPressed(s); };
    if (target == this && std::strcmp(name, "OnDeclineBtnPressed") == 0)
        return [this](engine::Object* s) { OnDeclineBtnPressed(s); };
    return CBaseLayer::onResolveMenuItemSelector(target, name);
}

} // namespace ui
} // namespace QVTemplate
