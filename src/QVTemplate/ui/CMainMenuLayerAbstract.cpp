/*
 * Drives the page with the game mode buttons, the timed bonus and the shop promotion. Init loads
 * the layout; onAssignMember binds its named nodes to members and the resolvers turn its selector
 * names into handlers. RefreshMhourTimer and TimeIsUp set m_bBonusReady, which
 * RefreshShopPromotion reads when it decides between the promotion spot and the bonus button. Game
 * mode, reward and bonus presses go to the lobby controller of the running scene, while a
 * promotion press queues a popup or opens a link.
 */
#include "QVTemplate/ui/CMainMenuLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CForceUpdatePopupController.h"
#include "QVTemplate/controller/gift/CGiftShopPopupControllerAbstract.h"
#include "QVTemplate/controller/CLobbyControllerAbstract.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/timer/CTimerLabel.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "QVTemplate/utils/CWallClock.h"
#include "QVTemplate/utils/ISystemUtil.h"
#include "engine/base/Director.h"
#include "engine/nodes/Sprite.h"

#include <cstring>
#include <iostream>

namespace QVTemplate
{
namespace ui
{

namespace
{

const int kButtonSound = 2;
const int kGambleId = 1;
// How a promotion's url is read: with type 1 it is a name such as "@chipshop" that selects a
// popup, with type 2 it is a link handed to the system. Another type does nothing on a press.
const int kLinkTypeScreen = 1;
const int kLinkTypeOutside = 2;
// Used twice for the gift shop popup: as the controller's type and as the key that fetches the
// shop items, so the two must stay equal.
const int kGiftShopType = 200;
const int kGiftShopMode = 1;
// Analytics: category 7 "Others", action 12 "click-500-bonus".
const int kGACategoryOthers = 7;
const int kGAActionClick500Bonus = 12;

// Looks the controller up on each press instead of storing it. The result is null when there is no
// running scene, when the running scene is of another type, or when the scene has no controller,
// so callers test it first.
Poco::AutoPtr<controller::CLobbyControllerAbstract> RunningLobby()
{
    auto* scene = dynamic_cast<CMainMenuSceneAbstract*>(engine::Director::getInstance()->getRunningScene());
    return scene ? scene->GetLobbyController() : Poco::AutoPtr<controller::CLobbyControllerAbstract>();
}

void PlayButtonSound()
{
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
}

// Each AutoPtr takes over the reference that new created, so nothing here has to release the
// controller or the info object.
void QueueStore(CStorePopupAbstract::EStorePopupTab tab)
{
    controller::CPopupQueueController::GetInstance()->AddPopup(
        Poco::AutoPtr<controller::CBasePopupController>(
            new controller::CStorePopupControllerAbstract(tab, "")),
        Poco::AutoPtr<storage::CBaseInfo>(new storage::CBaseInfo()), true);
}

// Reads the tag from the sender, because the menu handlers pass no tag. A sender that is not a
// node gives 0. A tag of -1 becomes a large unsigned number, and OnGameModeBtnPressed turns it
// back into -1 with its cast to int.
unsigned int TagOf(engine::Object* sender)
{
    engine::Node* node = dynamic_cast<engine::Node*>(sender);
    return node ? static_cast<unsigned int>(node->getTag()) : 0u;
}

} // namespace

// Read by Init each time a page is built, so another path has to be set before the page is
// created.
std::string CMainMenuLayerAbstract::s_strCCBPath = "ccb/MainMenuLayer.ccbi";

CMainMenuLayerAbstract* CreateMainMenuLayer()
{
    return CBaseLayer::MakeLayer<CMainMenuLayerAbstract>();
}

// The pointers must start as null: a name absent from the layout leaves its member untouched, and
// the checks in the other methods rely on that.
CMainMenuLayerAbstract::CMainMenuLayerAbstract()
    : m_pGameMode1Btn(nullptr), m_pGameMode2Btn(nullptr), m_pMultiHrsBonusBtn(nullptr),
      m_pRewardCenterBtn(nullptr), m_pMhourBonusWaitingLayer(nullptr), m_pShopPromoLayer(nullptr),
      m_pMhourBonusCollectSprite(nullptr), m_pShopPromoSprite(nullptr), m_pShopPromoZone(nullptr),
      m_pMhourBonusTimerLabel(nullptr), m_bBonusReady(false)
{
}

CMainMenuLayerAbstract::~CMainMenuLayerAbstract()
{
    // The label was given a raw pointer to this page in Init and may live on if something else
    // holds it. It has to be cleared before the label's reference is given up below, or a later
    // timeout would call a destroyed page.
    if (m_pMhourBonusTimerLabel)
        m_pMhourBonusTimerLabel->SetTimerHandler(nullptr);
    QV_RELEASE_MEMBER(m_pGameMode1Btn);
    QV_RELEASE_MEMBER(m_pGameMode2Btn);
    QV_RELEASE_MEMBER(m_pMultiHrsBonusBtn);
    QV_RELEASE_MEMBER(m_pRewardCenterBtn);
    QV_RELEASE_MEMBER(m_pMhourBonusWaitingLayer);
    QV_RELEASE_MEMBER(m_pShopPromoLayer);
    QV_RELEASE_MEMBER(m_pMhourBonusCollectSprite);
    QV_RELEASE_MEMBER(m_pShopPromoSprite);
    QV_RELEASE_MEMBER(m_pShopPromoZone);
    QV_RELEASE_MEMBER(m_pMhourBonusTimerLabel);
}

// Fails when the base or the layout fails. The layout has to come first, since the members used
// below are null until onAssignMember binds them; a missing node just skips its step.
bool CMainMenuLayerAbstract::Init()
{
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // The tags are the game mode numbers: OnGameModeBtnPressed reads the sender's tag and passes
    // it to the lobby controller, so the first button reports 1 and the second 2.
    if (m_pGameMode1Btn)
        m_pGameMode1Btn->setTag(1);
    if (m_pGameMode2Btn)
        m_pGameMode2Btn->setTag(2);
    if (m_pMhourBonusTimerLabel)
        m_pMhourBonusTimerLabel->SetTimerHandler(this);
    // Both bonus displays stay hidden until RefreshMhourTimer knows which one applies.
    if (m_pMhourBonusWaitingLayer)
        m_pMhourBonusWaitingLayer->setVisible(false);
    if (m_pMhourBonusCollectSprite)
        m_pMhourBonusCollectSprite->setVisible(false);
    // The hit zone gets its handler here rather than through a selector name in the layout. The
    // lambda holds a raw pointer to the page, and the tag is taken from the sender, not from the
    // second argument.
    if (m_pShopPromoZone)
        m_pShopPromoZone->AddTarget(this, [this](engine::Object* sender, unsigned int)
                                    { OnShopPromoBtnPressed(sender, TagOf(sender)); });
    return true;
}

void CMainMenuLayerAbstract::onEnter()
{
    CBaseLayer::onEnter();
    manager::CCore::GetInstance()->GetGeneralManager()->SetCurGambleID(kGambleId);
}

// Shows either the waiting layer or the collect sprite, depending on whether the bonus is active.
// A null bonus counts as not ready: the waiting layer is shown, but no countdown is started.
void CMainMenuLayerAbstract::RefreshMhourTimer(Poco::SharedPtr<storage::CUserMhourBonus> bonus,
                                               long serverTime)
{
    m_bBonusReady = !bonus.isNull() && bonus->GetActive();
    if (m_pMhourBonusWaitingLayer)
        m_pMhourBonusWaitingLayer->setVisible(!m_bBonusReady);
    if (m_pMhourBonusCollectSprite)
        m_pMhourBonusCollectSprite->setVisible(m_bBonusReady);
    // The countdown is the time left on the server's clock, so the device clock plays no part:
    // available at 5000 with a server time of 4400 starts it at 600. Both values are long, so a
    // moment already past gives a negative number.
    if (!m_bBonusReady && !bonus.isNull() && m_pMhourBonusTimerLabel)
        m_pMhourBonusTimerLabel->StartTimer(
            static_cast<float>(static_cast<long>(bonus->GetAvaiTs()) - serverTime));
}

// Called through ITimerHandler, which Init registered with the label. It switches to the same
// state as an active bonus without waiting for another RefreshMhourTimer, so the next press of the
// bonus button takes the collect branch.
void CMainMenuLayerAbstract::TimeIsUp()
{
    if (m_pMhourBonusWaitingLayer)
        m_pMhourBonusWaitingLayer->setVisible(false);
    if (m_pMhourBonusCollectSprite)
        m_pMhourBonusCollectSprite->setVisible(true);
    m_bBonusReady = true;
}

bool CMainMenuLayerAbstract::IsLocalPicturePath(const std::string& path)
{
    // An empty path is refused too, so the caller has to tell "no banner" from "refused" itself.
    if (path.empty() || path.front() == '/' || path.front() == '\\')
        return false;
    // A colon anywhere refuses the path, which covers schemes as well as drive letters such as
    // "C:".
    if (path.find("://") != std::string::npos || path.find(':') != std::string::npos)
        return false;
    if (path.find('\\') != std::string::npos)
        return false;
    // No ".." segment anywhere.
    size_t start = 0;
    // Compares whole segments between slashes: "a/../b" is refused at its second segment, while
    // "a/b..c.png" passes because ".." is only part of a name. The <= lets a trailing slash yield
    // one last empty segment; start then equals the size, which compare still accepts.
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// Decides whether the promotion spot replaces the bonus button, using m_bBonusReady as it stands
// at the time of the call. A ready bonus wins over a promotion, so its button stays reachable.
void CMainMenuLayerAbstract::RefreshShopPromotion(CPromoInfoListPtr promotions, long clientTsDelay)
{
    const long now = static_cast<long>(utils::CWallClock::Now());
    // The delay is added to the device time to get the server time: 1000 on the device with a
    // delay of 30 means 1030 on the server, and a negative delay means the device is ahead.
    const long serverNow = now + clientTsDelay;
    std::cout << "[CMainMenuLayerAbstract::RefreshShopPromotion] No. of Promotion: "
              << (promotions.isNull() ? 0 : promotions->size()) << " ClientCurTs:" << now
              << " ClientDelay: " << clientTsDelay << " ServerCurTs: " << serverNow << std::endl;
    bool show = false;
    if (!promotions.isNull() && !promotions->empty())
    {
        // The first entry is the one shown; later ones are ignored. It is kept in the member
        // because OnShopPromoBtnPressed needs its link.
        m_spPromoInfo = promotions->front();
        if (!m_spPromoInfo.isNull())
        {
            // At least one whole second must be left: an end of 1031 at server time 1030 still
            // shows, an end of 1030 does not.
            const long remaining = static_cast<long>(m_spPromoInfo->GetEndTs()) - serverNow;
            show = remaining >= 1 && !m_bBonusReady;
            const std::string banner = m_spPromoInfo->GetImgPath().isNull()
                                           ? std::string()
                                           : m_spPromoInfo->GetImgPath()->GetHomeBanner();
            // A refused or empty banner leaves the sprite's picture as it was and does not change
            // show. The log gets the length, not the path itself.
            if (IsLocalPicturePath(banner))
                utils::CCommonUtil::SetSpriteTexture(m_pShopPromoSprite, banner, "");
            else if (!banner.empty())
                QV_LOG_INFO("CMainMenuLayerAbstract: banner path refused (%zu characters)", banner.size());
        }
    }
    // The two are always set to opposite states, so the spot and the bonus button do not appear
    // together.
    if (m_pShopPromoLayer)
        m_pShopPromoLayer->setVisible(show);
    if (m_pMultiHrsBonusBtn)
        m_pMultiHrsBonusBtn->setVisible(!show);
}

// Does nothing here; a subclass can override it to handle controls that the layout wires to this
// name.
void CMainMenuLayerAbstract::OnButtonPressed(engine::Object*, unsigned int) {}

void CMainMenuLayerAbstract::OnGameModeBtnPressed(engine::Object* sender, unsigned int)
{
    const int tag = static_cast<int>(TagOf(sender));
    QV_LOG_DEBUG("iTag: %d", tag);
    if (Poco::AutoPtr<controller::CLobbyControllerAbstract> lobby = RunningLobby())
        lobby->OnGameModeBtnPressed(tag);
}

void CMainMenuLayerAbstract::OnRewardCenterBtnPressed(engine::Object*, unsigned int)
{
    if (Poco::AutoPtr<controller::CLobbyControllerAbstract> lobby = RunningLobby())
        lobby->OnRewardCenterBtnPressed();
}

// One button with two meanings, chosen by what the player sees: with the collect sprite visible it
// claims the bonus, otherwise it opens the store. The store branch also sends the analytics event,
// even when no lobby controller was found.
void CMainMenuLayerAbstract::OnMultiHrsBonusBtnPressed(engine::Object*, unsigned int)
{
    PlayButtonSound();
    Poco::AutoPtr<controller::CLobbyControllerAbstract> lobby = RunningLobby();
    if (m_pMhourBonusCollectSprite && m_pMhourBonusCollectSprite->isVisible())
    {
        if (lobby)
            lobby->OnMultiHrsBonusBtnPressed();
    }
    else
    {
        if (lobby)
            lobby->ShowStorePopup();
        if (Poco::SharedPtr<manager::CGAManager> ga = manager::CCore::GetInstance()->GetGAManager())
            ga->SendEvent(kGACategoryOthers, kGAActionClick500Bonus, "");
    }
    QV_LOG_DEBUG("CMainMenuLayerAbstract::OnMultiHrsBonusBtnPressed");
}

void CMainMenuLayerAbstract::OnShopPromoBtnPressed(engine::Object*, unsigned int)
{
    QV_LOG_DEBUG("CMainMenuLayerAbstract::OnShopPromoBtnPressed");
    PlayButtonSound();
    // No promotion has arrived yet, so the press ends after the sound.
    if (m_spPromoInfo.isNull())
        return;
    const std::string url = m_spPromoInfo->GetUrl();
    if (m_spPromoInfo->GetLinkType() == kLinkTypeScreen)
    {
        // The names must match what the server sends in the url field. A name not listed here
        // opens nothing.
        if (utils::CStringUtil::IsEqual(url, "@chipshop"))
        {
            QueueStore(CStorePopupAbstract::eSTORE_TAB_CHIPS);
        }
        else if (utils::CStringUtil::IsEqual(url, "@goldshop"))
        {
            QueueStore(CStorePopupAbstract::eSTORE_TAB_GOLD);
        }
        else if (utils::CStringUtil::IsEqual(url, "@giftshop"))
        {
            Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
            controller::CGiftShopPopupControllerAbstract::ReceiverList receivers =
                new std::vector<Poco::SharedPtr<storage::CPlayer>>();
            // The current user becomes the sole receiver. The list gets its own CUser copy held as
            // a CPlayer, so it does not depend on the account's object; without a current user the
            // list stays empty.
            if (storage::CUserPtr user = core->GetAccountManager()->GetCurrentUserCopy())
                receivers->push_back(Poco::SharedPtr<storage::CPlayer>(new storage::CUser(*user)));
            controller::CPopupQueueController::GetInstance()->AddPopup(
                Poco::AutoPtr<controller::CBasePopupController>(
                    new controller::CGiftShopPopupControllerAbstract(
                        kGiftShopType, core->GetGiftManager()->GetShopItemInfoByType(kGiftShopType),
                        receivers, kGiftShopMode, Poco::SharedPtr<storage::CInGameIdentity>())),
                Poco::AutoPtr<storage::CBaseInfo>(), true);
        }
    }
    else if (m_spPromoInfo->GetLinkType() == kLinkTypeOutside)
    {
        // The link comes from the server: only a web page or a store page is opened.
        if (!controller::CForceUpdatePopupController::IsOpenableLink(url))
        {
            QV_LOG_INFO("CMainMenuLayerAbstract: promotion link refused (%zu characters)", url.size());
            return;
        }
        // The factory may return no system object, in which case the link is dropped.
        if (utils::ISystemUtil* system = utils::CSystemUtilFactory::GetSystemUtils())
            system->OpenUrl(url);
    }
}

// Matches by the exact name used in the layout, and only for selectors aimed at this page; the
// rest go to the base class. The handler captures a raw pointer, so it must not be called after
// the page is gone.
engine::ControlHandler CMainMenuLayerAbstract::onResolveControlSelector(engine::Object* target,
                                                                        const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return [this](engine::Object* sender, unsigned int) { OnButtonPressed(sender, TagOf(sender)); };
    return CBaseLayer::onResolveControlSelector(target, name);
}

// Renaming one of these strings breaks its button unless the layout changes too. The menu handler
// type has no tag argument, so each lambda fills it in through TagOf.
engine::MenuHandler CMainMenuLayerAbstract::onResolveMenuItemSelector(engine::Object* target,
                                                                      const char* name)
{
    if (target == this)
    {
        if (std::strcmp(name, "OnGameModeBtnPressed") == 0)
            return [this](engine::Object* s) { OnGameModeBtnPressed(s, TagOf(s)); };
        if (std::strcmp(name, "OnMultiHrsBonusBtnPressed") == 0)
            return [this](engine::Object* s) { OnMultiHrsBonusBtnPressed(s, TagOf(s)); };
        if (std::strcmp(name, "OnRewardCenterBtnPressed") == 0)
            return [this](engine::Object* s) { OnRewardCenterBtnPressed(s, TagOf(s)); };
    }
    return CBaseLayer::onResolveMenuItemSelector(target, name);
}

// Ties layout names to members. The node's type has to fit the member's type as well as the name;
// names not listed here are passed to the base class.
bool CMainMenuLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "GameMode1Btn", CMenuItemImage, m_pGameMode1Btn);
    ENGINE_BIND_MEMBER(target, name, node, "GameMode2Btn", CMenuItemImage, m_pGameMode2Btn);
    ENGINE_BIND_MEMBER(target, name, node, "MultiHrsBonusBtn", CMenuItemImage, m_pMultiHrsBonusBtn);
    ENGINE_BIND_MEMBER(target, name, node, "RewardCenterBtn", CMenuItemImage, m_pRewardCenterBtn);
    ENGINE_BIND_MEMBER(target, name, node, "MhourBonusWaitingLayer", engine::Layer,
                       m_pMhourBonusWaitingLayer);
    ENGINE_BIND_MEMBER(target, name, node, "ShopPromoLayer", engine::Layer, m_pShopPromoLayer);
    ENGINE_BIND_MEMBER(target, name, node, "MhourBonusCollectSprite", engine::Sprite,
                       m_pMhourBonusCollectSprite);
    ENGINE_BIND_MEMBER(target, name, node, "ShopPromoSprite", engine::Sprite, m_pShopPromoSprite);
    ENGINE_BIND_MEMBER(target, name, node, "ShopPromoZone", CHitZone, m_pShopPromoZone);
    ENGINE_BIND_MEMBER(target, name, node, "MhourBonusTimerLabel", CTimerLabel, m_pMhourBonusTimerLabel);
    return CBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace QVTemplate
