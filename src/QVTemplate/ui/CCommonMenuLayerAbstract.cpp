/*
 * Runs the lobby's menu bar, from loading its layout to acting on each press. During loading,
 * names in the layout are matched to member pointers and to handlers; Init then fills the two
 * badges from the player manager. A press plays a sound and logs the handler's name, after which
 * most handlers either replace the running scene or put a popup controller on the popup queue. The
 * small helpers at the top accept null, so a layout without some button or badge still works.
 */
#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/popup/CMoreGamePopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CVIPStatusPopupControllerAbstract.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/CSocietySceneAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "QVTemplate/ui/scene/CFbSendRecGiftsSceneAbstract.h"
#include "QVTemplate/ui/scene/COnlineFriendSceneAbstract.h"
#include "engine/base/Director.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace QVTemplate
{
namespace ui
{

namespace
{

const int kButtonSound = 2;
const int kYes = 301;

// Common first step of the eight button handlers. It comes before the scene or popup work, so the
// click is heard even when no scene follows.
void Press(const char* name)
{
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    QV_LOG_DEBUG("%s", name);
}

// A null scene is ignored and the current one keeps running.
void ReplaceScene(engine::Scene* scene)
{
    if (scene)
        engine::Director::getInstance()->replaceScene(scene);
}

// Takes ownership of both raw pointers: each AutoPtr adopts the reference a new object starts
// with, so callers pass fresh objects and must not delete them. A null info is allowed and becomes
// an empty AutoPtr.
void Queue(controller::CBasePopupController* popup, storage::CBaseInfo* info)
{
    controller::CPopupQueueController::GetInstance()->AddPopup(
        Poco::AutoPtr<controller::CBasePopupController>(popup), Poco::AutoPtr<storage::CBaseInfo>(info),
        true);
}

// A button that the layout did not name is null, and the request is then dropped.
void Enable(CMenuItemImage* item, bool enabled)
{
    if (item)
        item->setEnabled(enabled);
}

} // namespace

// Read when Init runs, so assigning another path affects bars made afterwards, not those already
// built.
std::string CCommonMenuLayerAbstract::s_strCCBPath = "ccb/CommonMenuLayer.ccbi";

CCommonMenuLayerAbstract* CreateCommonMenuLayer()
{
    return CBaseLayer::MakeLayer<CCommonMenuLayerAbstract>();
}

// Every pointer must start null: loading sets only the nodes the layout names, and the later null
// tests rely on the rest staying null.
CCommonMenuLayerAbstract::CCommonMenuLayerAbstract()
    : m_pHomeBtn(nullptr), m_pFriendBtn(nullptr), m_pGiftBtn(nullptr), m_pRankingBtn(nullptr),
      m_pSettingBtn(nullptr), m_pMoreGameBtn(nullptr), m_pOnlineFriendBtn(nullptr), m_pVIPStatusBtn(nullptr),
      m_pUserFriendRequestCntSprite(nullptr), m_pUserFriendRequestCntLabel(nullptr),
      m_pUserFriendOnlineCntSprite(nullptr), m_pUserFriendOnlineCntLabel(nullptr)
{
}

// Gives back the references held on the bound nodes. A member added to onAssignMember needs its
// own line here too.
CCommonMenuLayerAbstract::~CCommonMenuLayerAbstract()
{
    QV_RELEASE_MEMBER(m_pHomeBtn);
    QV_RELEASE_MEMBER(m_pFriendBtn);
    QV_RELEASE_MEMBER(m_pGiftBtn);
    QV_RELEASE_MEMBER(m_pRankingBtn);
    QV_RELEASE_MEMBER(m_pSettingBtn);
    QV_RELEASE_MEMBER(m_pMoreGameBtn);
    QV_RELEASE_MEMBER(m_pOnlineFriendBtn);
    QV_RELEASE_MEMBER(m_pVIPStatusBtn);
    QV_RELEASE_MEMBER(m_pUserFriendRequestCntSprite);
    QV_RELEASE_MEMBER(m_pUserFriendRequestCntLabel);
    QV_RELEASE_MEMBER(m_pUserFriendOnlineCntSprite);
    QV_RELEASE_MEMBER(m_pUserFriendOnlineCntLabel);
}

bool CCommonMenuLayerAbstract::Init()
{
    // A failed base setup skips the layout. Loading must come before the refreshes below, because
    // it binds the badge sprites and labels they write to.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    RefreshUserFriendRequestCnt();
    RefreshUserFriendOnlineCnt();
    return true;
}

// The text is written for every count, but the badge shows only above zero: 3 writes "3" and shows
// the badge, 0 writes "0" and hides it. The label's own visibility is not changed, and either
// pointer may be null without affecting the other.
void CCommonMenuLayerAbstract::ShowCount(int count, engine::Sprite* badge, CLabel* label)
{
    if (label)
        label->setString(std::to_string(count));
    if (badge)
        badge->setVisible(count > 0);
}

// Reads the count once, at the time of the call. Nothing here watches for changes, so it has to be
// called again when the number of requests changes.
void CCommonMenuLayerAbstract::RefreshUserFriendRequestCnt()
{
    ShowCount(manager::CCore::GetInstance()->GetPlayerManager()->GetUserFriendRequestCnt(),
              m_pUserFriendRequestCntSprite, m_pUserFriendRequestCntLabel);
}

void CCommonMenuLayerAbstract::RefreshUserFriendOnlineCnt()
{
    // The number shown is that of friends playing, although the badge is named for friends online.
    ShowCount(manager::CCore::GetInstance()->GetPlayerManager()->GetUserFriendPlayingCnt(),
              m_pUserFriendOnlineCntSprite, m_pUserFriendOnlineCntLabel);
}

// This setter and the seven after it keep no state of their own: the flag lives in the button
// node. A call made before the layout has loaded is therefore lost, not applied later.
void CCommonMenuLayerAbstract::SetHomeBtnEnabled(bool enabled)
{
    Enable(m_pHomeBtn, enabled);
}
void CCommonMenuLayerAbstract::SetFriendBtnEnabled(bool enabled)
{
    Enable(m_pFriendBtn, enabled);
}
void CCommonMenuLayerAbstract::SetGiftBtnEnabled(bool enabled)
{
    Enable(m_pGiftBtn, enabled);
}
void CCommonMenuLayerAbstract::SetRankingBtnEnabled(bool enabled)
{
    Enable(m_pRankingBtn, enabled);
}
void CCommonMenuLayerAbstract::SetSettingBtnEnabled(bool enabled)
{
    Enable(m_pSettingBtn, enabled);
}
void CCommonMenuLayerAbstract::SetMoreGameBtnEnabled(bool enabled)
{
    Enable(m_pMoreGameBtn, enabled);
}
void CCommonMenuLayerAbstract::SetOnlineFriendBtnEnabled(bool enabled)
{
    Enable(m_pOnlineFriendBtn, enabled);
}
void CCommonMenuLayerAbstract::SetVIPStatusBtnEnabled(bool enabled)
{
    Enable(m_pVIPStatusBtn, enabled);
}

// The sender and tag go unused in these handlers, since each button has a handler to itself.
void CCommonMenuLayerAbstract::OnHomeBtnPressed(engine::Object*, unsigned int)
{
    Press("CCommonMenuLayerAbstract::OnHomeBtnPressed");
    ReplaceScene(CMainMenuSceneAbstract::scene());
}

void CCommonMenuLayerAbstract::OnFriendBtnPressed(engine::Object*, unsigned int)
{
    Press("CCommonMenuLayerAbstract::OnFriendBtnPressed");
    ReplaceScene(CSocietySceneAbstract::scene());
}

void CCommonMenuLayerAbstract::OnGiftBtnPressed(engine::Object*, unsigned int)
{
    Press("CCommonMenuLayerAbstract::OnGiftBtnPressed");
    ReplaceScene(CFbSendRecGiftsSceneAbstract::scene());
}

void CCommonMenuLayerAbstract::OnRankingBtnPressed(engine::Object*, unsigned int)
{
    Press("CCommonMenuLayerAbstract::OnRankingBtnPressed");
}

void CCommonMenuLayerAbstract::OnSettingBtnPressed(engine::Object*, unsigned int)
{
    Press("CCommonMenuLayerAbstract::OnSettingBtnPressed");
    // Both objects pass to the queue and the bar keeps no pointer to them, so it cannot reach the
    // popup afterwards.
    Queue(new controller::CSettingsPopupControllerAbstract(), new storage::CBaseInfo());
}

void CCommonMenuLayerAbstract::OnMoreGameBtnPressed(engine::Object*, unsigned int)
{
    Press("CCommonMenuLayerAbstract::OnMoreGameBtnPressed");
    Queue(new controller::CMoreGamePopupControllerAbstract(), new storage::CBaseInfo());
}

void CCommonMenuLayerAbstract::OnOnlineFriendBtnPressed(engine::Object*, unsigned int)
{
    Press("CCommonMenuLayerAbstract::OnOnlineFriendBtnPressed");
    ReplaceScene(COnlineFriendSceneAbstract::scene());
}

void CCommonMenuLayerAbstract::OnVIPStatusBtnPressed(engine::Object*, unsigned int)
{
    Press("CCommonMenuLayerAbstract::OnVIPStatusBtnPressed");
    // Unlike the settings and more-game popups, this one is queued without an info object, so its
    // controller has to accept a null info.
    Queue(new controller::CVIPStatusPopupControllerAbstract(), nullptr);
}

// Only logs the answer, with a second line when the button is 301; the bar's state does not
// change.
void CCommonMenuLayerAbstract::OnPopupEvent(std::string popupTag, int button)
{
    QV_LOG_DEBUG("PopupTag = %s, ButtonType= %d", popupTag.c_str(), button);
    if (button == kYes)
        QV_LOG_DEBUG("YES");
}

engine::MenuHandler CCommonMenuLayerAbstract::onResolveMenuItemSelector(engine::Object* target,
                                                                        const char* name)
{
    // Pointers to virtual methods still dispatch virtually, so an override in a derived bar is
    // called without any change to the table.
    typedef void (CCommonMenuLayerAbstract::*Action)(engine::Object*, unsigned int);
    // Built once and shared by all bars, which works because an entry holds no object; the bar
    // itself is added when the handler is made.
    static const struct
    {
        const char* name;
        Action action;
    } kActions[] = {
        {"OnHomeBtnPressed", &CCommonMenuLayerAbstract::OnHomeBtnPressed},
        {"OnFriendBtnPressed", &CCommonMenuLayerAbstract::OnFriendBtnPressed},
        {"OnGiftBtnPressed", &CCommonMenuLayerAbstract::OnGiftBtnPressed},
        {"OnRankingBtnPressed", &CCommonMenuLayerAbstract::OnRankingBtnPressed},
        {"OnSettingBtnPressed", &CCommonMenuLayerAbstract::OnSettingBtnPressed},
        {"OnMoreGameBtnPressed", &CCommonMenuLayerAbstract::OnMoreGameBtnPressed},
        {"OnOnlineFriendBtnPressed", &CCommonMenuLayerAbstract::OnOnlineFriendBtnPressed},
        {"OnVIPStatusBtnPressed", &CCommonMenuLayerAbstract::OnVIPStatusBtnPressed},
    };
    // The table applies only when this bar is the target. A different target or an unlisted name
    // goes on to the base class.
    if (target == this)
        for (const auto& entry : kActions)
            if (std::strcmp(name, entry.name) == 0)
                return MenuTagHandler<CCommonMenuLayerAbstract>(this, entry.action);
    return CBaseLayer::onResolveMenuItemSelector(target, name);
}

bool CCommonMenuLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // The quoted names are the link to the layout file: renaming one on either side leaves its
    // member null, and the button or badge then stops responding to the methods above without an
    // error.
    ENGINE_BIND_MEMBER(target, name, node, "HomeBtn", CMenuItemImage, m_pHomeBtn);
    ENGINE_BIND_MEMBER(target, name, node, "FriendBtn", CMenuItemImage, m_pFriendBtn);
    ENGINE_BIND_MEMBER(target, name, node, "GiftBtn", CMenuItemImage, m_pGiftBtn);
    ENGINE_BIND_MEMBER(target, name, node, "RankingBtn", CMenuItemImage, m_pRankingBtn);
    ENGINE_BIND_MEMBER(target, name, node, "SettingBtn", CMenuItemImage, m_pSettingBtn);
    ENGINE_BIND_MEMBER(target, name, node, "MoreGameBtn", CMenuItemImage, m_pMoreGameBtn);
    ENGINE_BIND_MEMBER(target, name, node, "OnlineFriendBtn", CMenuItemImage, m_pOnlineFriendBtn);
    ENGINE_BIND_MEMBER(target, name, node, "VIPStatusBtn", CMenuItemImage, m_pVIPStatusBtn);
    ENGINE_BIND_MEMBER(target, name, node, "UserFriendRequestCntSprite", engine::Sprite,
                       m_pUserFriendRequestCntSprite);
    ENGINE_BIND_MEMBER(target, name, node, "UserFriendRequestCntLabel", CLabel, m_pUserFriendRequestCntLabel);
    ENGINE_BIND_MEMBER(target, name, node, "UserFriendOnlineCntSprite", engine::Sprite,
                       m_pUserFriendOnlineCntSprite);
    ENGINE_BIND_MEMBER(target, name, node, "UserFriendOnlineCntLabel", CLabel, m_pUserFriendOnlineCntLabel);
    return CBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace QVTemplate
