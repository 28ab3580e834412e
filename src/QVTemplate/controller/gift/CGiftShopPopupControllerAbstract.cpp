/*
 * Shows the gift shop popup in a scene and answers what it asks for: item lists, the player, VIP
 * data and single items. Run holds one reference on the popup and makes this object its listener;
 * OnPopupClose gives both up, and code that touches the popup tests m_pPopup first. Sending a gift
 * is left to the base controller, and after a server reply the popup is given a fresh copy of the
 * player. Lookups go through the managers that CCore holds, with a blank, null or zero result when
 * the manager is missing.
 */
#include "QVTemplate/controller/gift/CGiftShopPopupControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/ui/gift/CGiftShopPopupAbstract.h"
#include "engine/nodes/Scene.h"

namespace QVTemplate
{
namespace controller
{

CGiftShopPopupControllerAbstract::CGiftShopPopupControllerAbstract(
    int startCategory, Poco::SharedPtr<storage::CShopItemInfo> category, ReceiverList receivers, int shopMode,
    const Poco::SharedPtr<storage::CInGameIdentity>& identity)
    : CBaseGiftShopPopupController(receivers, identity),
      m_iStartCategory(startCategory),
      m_spCategory(category),
      m_iShopMode(shopMode),
      m_pPopup(nullptr)
{
}

CGiftShopPopupControllerAbstract::~CGiftShopPopupControllerAbstract()
{
    // The popup may still be in the scene, so its pointers back to this object must go before the
    // object does.
    OnPopupClose();
}

bool CGiftShopPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                           const Poco::AutoPtr<storage::CBaseInfo>&)
{
    if (!scene)
        return false;
    ui::CGiftShopPopupAbstract* popup = ui::CGiftShopPopupAbstract::MakePopup(
        this, m_spCategory, m_spReceivers, static_cast<ui::CGiftShopPopupAbstract::EShopMode>(m_iShopMode),
        m_iStartCategory);
    if (!popup)
        return false;
    // A popup held from an earlier Run is let go only once the new one exists, so a failed
    // MakePopup leaves the old one in place.
    OnPopupClose();
    // This reference keeps m_pPopup valid even if the scene drops the popup; the release in
    // OnPopupClose pairs with it.
    popup->retain();
    m_pPopup = popup;
    popup->SetPopupId(popupId);
    popup->SetPopupListener(this);
    scene->addChild(popup);
    popup->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

void CGiftShopPopupControllerAbstract::OnPopupClose()
{
    // Both a closing popup and the destructor can lead here, so a second call must find null and
    // do nothing.
    if (!m_pPopup)
        return;
    // Listener and handler are cleared before the release because the popup can outlive this
    // reference.
    m_pPopup->SetPopupListener(nullptr);
    m_pPopup->SetControlHandler(nullptr);
    m_pPopup->release();
    m_pPopup = nullptr;
}

void CGiftShopPopupControllerAbstract::SendGiftAction(int itemId, const std::vector<long long>& receiverIds)
{
    CBaseGiftShopPopupController::SendGiftAction(itemId, receiverIds);
}

void CGiftShopPopupControllerAbstract::OnActionCompleted(int code, int operation,
                                                         Poco::AutoPtr<storage::CAbstractManagerData>)
{
    QV_LOG_DEBUG("CGiftShopPopupControllerAbstract::OnActionCompleted code %d operation %d", code, operation);
}

void CGiftShopPopupControllerAbstract::OnServerCompleted(int code, int operation,
                                                         Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                         Poco::AutoPtr<server::CQVServerData> data)
{
    // The base may drop its last hold on this controller only through the success popup.
    Poco::AutoPtr<CGiftShopPopupControllerAbstract> keep(this, true);
    CBaseGiftShopPopupController::OnServerCompleted(code, operation, communicator, data);
    // Tested after the base call, since m_pPopup is null by now if that call led to OnPopupClose.
    if (m_pPopup)
        m_pPopup->UpdateUserInfo(GetCurrentUser());
}

void CGiftShopPopupControllerAbstract::GetGiftItemListByType(int type)
{
    Poco::SharedPtr<manager::CGiftManager> gifts = manager::CCore::GetInstance()->GetGiftManager();
    if (gifts.isNull() || !m_pPopup)
        return;
    m_pPopup->InitTableView(gifts->GetShopItemInfoByType(type));
}

Poco::SharedPtr<storage::CVip> CGiftShopPopupControllerAbstract::GetCurrentUserVipInfo()
{
    Poco::SharedPtr<manager::CGameInfoManager> info = manager::CCore::GetInstance()->GetGameInfoManager();
    Poco::SharedPtr<storage::CPlayer> user = GetCurrentUser();
    if (info.isNull())
        return Poco::SharedPtr<storage::CVip>(new storage::CVip);
    // With no current user, the VIP entry for level 0 is asked for.
    return info->GetVip(user ? user->GetVip() : 0);
}

Poco::SharedPtr<storage::CItem> CGiftShopPopupControllerAbstract::GetItemByItemId(int itemId)
{
    Poco::SharedPtr<manager::CGameInfoManager> info = manager::CCore::GetInstance()->GetGameInfoManager();
    return info.isNull() ? Poco::SharedPtr<storage::CItem>(new storage::CItem) : info->GetItemByItemId(itemId);
}

Poco::SharedPtr<storage::CPlayer> CGiftShopPopupControllerAbstract::GetCurrentUser()
{
    Poco::AutoPtr<manager::CAccountManager> accounts = manager::CCore::GetInstance()->GetAccountManager();
    // Null here means there is no account manager, so callers test the result before using it, as
    // GetCurrentUserVipInfo does.
    if (accounts.isNull())
        return Poco::SharedPtr<storage::CPlayer>();
    // A copy: replies on the workers write the shared record under its lock.
    return accounts->GetCurrentUserCopy();
}

long long CGiftShopPopupControllerAbstract::GetFrozenChipAmt()
{
    Poco::AutoPtr<manager::CAccountManager> accounts = manager::CCore::GetInstance()->GetAccountManager();
    // Zero can mean no frozen chips or no account manager; the caller cannot tell which.
    return accounts.isNull() ? 0 : accounts->GetFrozenChipAmt();
}

} // namespace controller
} // namespace QVTemplate
