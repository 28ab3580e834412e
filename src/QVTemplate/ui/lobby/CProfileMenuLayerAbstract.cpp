/*
 * Shows the user's name, level, balances, picture and badge on the main menu, and opens the
 * profile and store popups from two touch zones. OnUpdated rewrites the figures from a user
 * record, while OnShopPromoUpdated decides between the sale display and the plain buy-chips
 * display. A running sale starts a countdown whose end comes back through TimeIsUp. Init has to
 * run first, as it loads the widgets and connects the zones and the timer to this layer.
 */
#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/base/clip/CClipNode.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/base/timer/CProgressBarSprite.h"
#include "QVTemplate/ui/base/timer/CTimerLabel.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "QVTemplate/utils/CWallClock.h"
#include "app/Config.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Sprite.h"

#include <iostream>

namespace QVTemplate
{
namespace ui
{

namespace
{
// Sound number handed to PlaySound when the shop button is pressed.
const int kButtonSound = 2;
// Category and action numbers sent with the event that records the opening of the shop.
const int kGACategoryShop = 9;
const int kGAActionOpenShop = 1;
} // namespace

const std::string CProfileMenuLayerAbstract::s_strCCBPath = "ccb/ProfileMenuLayer.ccbi";

CProfileMenuLayerAbstract* CreateProfileMenuLayer()
{
    return CBaseLayer::MakeLayer<CProfileMenuLayerAbstract>();
}

CProfileMenuLayerAbstract::~CProfileMenuLayerAbstract()
{
    // The label may outlive this layer under another holder, so it must forget the layer before
    // the reference is dropped; otherwise the end of the countdown would call a destroyed object.
    if (m_pOnSaleTimerLabel)
        m_pOnSaleTimerLabel->SetTimerHandler(nullptr);
    QV_RELEASE_MEMBER(m_pNameNTitleLabel);
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pNameLabel);
    QV_RELEASE_MEMBER(m_pLevelLabel);
    QV_RELEASE_MEMBER(m_pChipLabel);
    QV_RELEASE_MEMBER(m_pGoldLabel);
    QV_RELEASE_MEMBER(m_pLikeLabel);
    QV_RELEASE_MEMBER(m_pLevelProgressBar);
    QV_RELEASE_MEMBER(m_pProfileMenuZone);
    QV_RELEASE_MEMBER(m_pProfilePicSprite);
    QV_RELEASE_MEMBER(m_pVipSprite);
    QV_RELEASE_MEMBER(m_pOnSaleTimerLabel);
    QV_RELEASE_MEMBER(m_pOpenShopZone);
    QV_RELEASE_MEMBER(m_pBuyChipLayer);
    QV_RELEASE_MEMBER(m_pOnSaleLayer);
    QV_RELEASE_MEMBER(m_pOnSaleTimerBg);
}

bool CProfileMenuLayerAbstract::Init()
{
    // Everything below works on widgets bound by the layout, so a failed load ends here.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // The zones are connected in code and not by selector names in the layout. The event bits are
    // dropped, and the handlers get 0 in their place.
    if (m_pProfileMenuZone)
        m_pProfileMenuZone->AddTarget(this, [this](engine::Object* sender, unsigned)
                                      { OnProfileMenuAreaPressed(sender, 0); });
    if (m_pOpenShopZone)
        m_pOpenShopZone->AddTarget(this, [this](engine::Object* sender, unsigned)
                                   { OnBuyChipsBtnPressed(sender, 0); });
    // Must be set before a countdown starts, or its end would not reach TimeIsUp.
    if (m_pOnSaleTimerLabel)
        m_pOnSaleTimerLabel->SetTimerHandler(this);
    // Clipping is switched on once here; later only the visibility of the two layers changes.
    if (m_pOnSaleLayer)
        m_pOnSaleLayer->Clip();
    if (m_pBuyChipLayer)
        m_pBuyChipLayer->Clip();
    return true;
}

void CProfileMenuLayerAbstract::OnUpdated(storage::CUserPtr user)
{
    QV_LOG_DEBUG("CUserProfileLayerAbstract::OnUpdated");
    // Without a user the figures already on screen stay as they are.
    if (user.isNull())
        return;
    using utils::CStringUtil;
    // Skips labels that the layout does not have, so a layout may show the name and title apart,
    // joined, or both. The joined form puts the title first: title "Rookie" and name "Sam" give
    // "Rookie - Sam".
    auto set = [](engine::Label* label, const std::string& text)
    {
        if (label)
            label->setString(text);
    };
    set(m_pNameNTitleLabel, user->GetTitle() + " - " + user->GetName());
    set(m_pNameLabel, user->GetName());
    set(m_pTitleLabel, user->GetTitle());
    set(m_pLevelLabel, CStringUtil::IntToString(user->GetLvl()));
    set(m_pChipLabel, CStringUtil::FormatNumber(user->GetChip(), utils::eFORMAT_NUMBER_ABBREVIATED, 1, 10,
                                                Config::s_iChipBase));
    set(m_pGoldLabel, CStringUtil::FormatNumber(user->GetGold(), utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));
    set(m_pLikeLabel, CStringUtil::FormatNumber(user->GetLike(), utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));

    // Stays 0 when the manager or the level is missing, which empties the bar instead of leaving
    // an old value in it.
    float percent = 0;
    Poco::SharedPtr<manager::CGameInfoManager> info = manager::CCore::GetInstance()->GetGameInfoManager();
    Poco::SharedPtr<storage::CLevel> level = info.isNull() ? nullptr : info->GetLevelByLvl(user->GetLvl());
    // The test for a positive level value prevents a division by zero. The cast comes before the
    // multiplication, so the sum is done in floating point and keeps its fraction: 250 of 1000
    // gives 250 * 100 / 1000 = 25 percent, and 1 of 8 gives 12.5.
    if (!level.isNull() && level->GetExp() > 0)
        percent = static_cast<float>(user->GetExp()) * 100 / static_cast<float>(level->GetExp());
    if (m_pLevelProgressBar)
        m_pLevelProgressBar->SetPercentage(percent);
    if (m_pProfilePicSprite)
        m_pProfilePicSprite->LoadFbPicImage(user->GetPicFbid());
    // Set in both directions, so the badge follows the user through later updates: 1 hides it, 2
    // shows it.
    if (m_pVipSprite)
        m_pVipSprite->setVisible(user->GetVip() > 1);
}

void CProfileMenuLayerAbstract::ShowSale(bool onSale)
{
    // The sale layer and its timer background always change together and opposite to the buy-chips
    // layer, so one call switches the whole display. Each is tested because a layout may lack it.
    if (m_pOnSaleLayer)
        m_pOnSaleLayer->setVisible(onSale);
    if (m_pOnSaleTimerBg)
        m_pOnSaleTimerBg->setVisible(onSale);
    if (m_pBuyChipLayer)
        m_pBuyChipLayer->setVisible(!onSale);
}

void CProfileMenuLayerAbstract::OnShopPromoUpdated(CPromoInfoListPtr promotions)
{
    QV_LOG_DEBUG("CUserProfileLayerAbstract::OnShopPromoUpdated");
    Poco::SharedPtr<manager::CAppsManager> apps = manager::CCore::GetInstance()->GetAppsManager();
    // The device clock is shifted by the delay from the apps manager before it is compared with
    // the promotion's end. Without that manager the bare clock is used.
    const long long now = utils::CWallClock::Now() + (apps.isNull() ? 0 : apps->GetClientTsDelay());
    long long secondsLeft = 0;
    bool onSale = false;
    // Only the first promotion counts. A null list, an empty list or a null first entry leaves the
    // sale off.
    if (!promotions.isNull() && !promotions->empty() && !promotions->front().isNull())
    {
        // With an end of 1000, a clock of 900 and a delay of 10, now is 910 and 90 seconds are
        // left, so the sale shows and the timer starts at 90. An end of 910 leaves 0, which counts
        // as over.
        secondsLeft = promotions->front()->GetEndTs() - now;
        onSale = secondsLeft > 0;
        std::cout << " iCountDownSec: " << secondsLeft << std::endl;
        if (onSale && m_pOnSaleTimerLabel)
            m_pOnSaleTimerLabel->StartTimer(static_cast<float>(secondsLeft));
    }
    ShowSale(onSale);
}

void CProfileMenuLayerAbstract::TimeIsUp()
{
    // The sale display goes at once, before the lobby is told, so it disappears even if the
    // manager is missing or another scene is showing.
    ShowSale(false);
    Poco::SharedPtr<manager::CAppsManager> apps = manager::CCore::GetInstance()->GetAppsManager();
    if (apps.isNull())
        return;
    // The cast gives null when the current scene is not the main menu, and then there is nothing
    // to refresh. The lobby receives the promotion list together with the clock delay it needs to
    // judge the end times.
    if (auto* lobby = dynamic_cast<CMainMenuSceneAbstract*>(GetCurrentScene()))
        lobby->RefreshShopPromotion(apps->GetShopPromoInfoList(), apps->GetClientTsDelay());
}

void CProfileMenuLayerAbstract::OnBuyChipsBtnPressed(engine::Object*, unsigned)
{
    QV_LOG_DEBUG("CProfileMenuLayerAbstract::OnBuyChipsBtnPressed");
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    core->PlaySound(kButtonSound, false);
    // The queue receives the store's controller, opened on the chips tab, along with an empty info
    // object. Both are wrapped in AutoPtr as soon as they are created, so the pointer takes over
    // the first reference and no release is needed here.
    controller::CPopupQueueController::GetInstance()->AddPopup(
        Poco::AutoPtr<controller::CBasePopupController>(new controller::CStorePopupControllerAbstract(
            CStorePopupAbstract::eSTORE_TAB_CHIPS, std::string())),
        Poco::AutoPtr<storage::CBaseInfo>(new storage::CBaseInfo()), true);
    // The event is sent after the popup is queued and is optional: without a manager the store
    // still opens.
    if (Poco::SharedPtr<manager::CGAManager> ga = core->GetGAManager())
        ga->SendEvent(kGACategoryShop, kGAActionOpenShop, "top-right-icon");
}

void CProfileMenuLayerAbstract::OnProfileMenuAreaPressed(engine::Object*, unsigned)
{
    QV_LOG_DEBUG("CProfileMenuLayerAbstract::OnProfileMenuAreaPressed");
    Poco::AutoPtr<manager::CAccountManager> accounts = manager::CCore::GetInstance()->GetAccountManager();
    // The user is looked up at the moment of the press and not kept from the last OnUpdated, so
    // the popup gets the account's current user. With nobody there, the press does nothing.
    storage::CUserPtr user = accounts.isNull() ? nullptr : accounts->GetCurrentUser();
    if (user.isNull())
        return;
    // The profile controller comes from its own factory, not from new, and joins the same queue as
    // the store. The in-game identity is passed as null and the friend status as unknown.
    controller::CPopupQueueController::GetInstance()->AddPopup(
        Poco::AutoPtr<controller::CBasePopupController>(
            controller::CProfilePopupControllerAbstract::MakeController(
                user, false, storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN,
                Poco::SharedPtr<storage::CInGameIdentity>(), true)),
        Poco::AutoPtr<storage::CBaseInfo>(new storage::CBaseInfo()), true);
}

bool CProfileMenuLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // The names are the contract with the layout. A node that is absent leaves its member null,
    // which the rest of the class tests for, and each reference taken is given back in the
    // destructor.
    ENGINE_BIND_MEMBER(target, name, node, "NameNTitleLabel", engine::Label, m_pNameNTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", engine::Label, m_pTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "NameLabel", engine::Label, m_pNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "LevelLabel", engine::Label, m_pLevelLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ChipLabel", engine::Label, m_pChipLabel);
    ENGINE_BIND_MEMBER(target, name, node, "GoldLabel", engine::Label, m_pGoldLabel);
    ENGINE_BIND_MEMBER(target, name, node, "LikeLabel", engine::Label, m_pLikeLabel);
    ENGINE_BIND_MEMBER(target, name, node, "LevelProgressBar", CProgressBarSprite, m_pLevelProgressBar);
    ENGINE_BIND_MEMBER(target, name, node, "ProfileMenuZone", CHitZone, m_pProfileMenuZone);
    ENGINE_BIND_MEMBER(target, name, node, "ProfilePicSprite", CProfilePicSprite, m_pProfilePicSprite);
    ENGINE_BIND_MEMBER(target, name, node, "VipSprite", engine::Sprite, m_pVipSprite);
    ENGINE_BIND_MEMBER(target, name, node, "OnSaleTimerLabel", CTimerLabel, m_pOnSaleTimerLabel);
    ENGINE_BIND_MEMBER(target, name, node, "OpenShopZone", CHitZone, m_pOpenShopZone);
    ENGINE_BIND_MEMBER(target, name, node, "BuyChipLayer", CClipNode, m_pBuyChipLayer);
    ENGINE_BIND_MEMBER(target, name, node, "OnSaleLayer", CClipNode, m_pOnSaleLayer);
    ENGINE_BIND_MEMBER(target, name, node, "OnSaleTimerBg", engine::Sprite, m_pOnSaleTimerBg);
    // A name outside this list is reported as not taken, without asking the base class.
    return false;
}

engine::ControlHandler CProfileMenuLayerAbstract::onResolveControlSelector(engine::Object*, const char*)
{
    // No selector is resolved, whatever its name. Touches arrive through the targets that Init
    // adds to the two zones.
    return engine::ControlHandler();
}

} // namespace ui
} // namespace QVTemplate
