/*
 * Routes the lobby's events to popups, page changes and server requests. Popups go through
 * CPopupQueueController, while page changes and widget refreshes go through m_pViewHandler, which
 * is tested for null because the controller can run without a view. CAppsManager holds most of the
 * state that outlives one lobby visit: waiting popups and the flags that stop a popup from
 * repeating. OnLayerEnter sends the lobby request, OnServerCompleted receives the reply, and
 * ApplyLobbyReply spreads it over popups, managers and view. Linking Facebook is a chain of
 * callbacks: OnPopupEvent starts the login, OnActionCompleted takes the login and user-info
 * results, and OnServerCompleted closes it.
 */
#include "QVTemplate/controller/CLobbyControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CForceUpdatePopupController.h"
#include "QVTemplate/controller/popup/CDailyBonusPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CMoreGamePopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CNewsPopupControllerAbstract.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CIAPUpsellPopupController.h"
#include "QVTemplate/controller/popup/CMhourBonusPopupControllerAbstract.h"
#include "QVTemplate/controller/CFacebookConnect.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/popup/CRatingPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CSitNGoResultPopupController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CXSPopupControllerAbstract.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/manager/CXSManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPUpsellList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoNewsList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoPromoInfo.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseMhourBonusList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerDailyBonus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserMhourBonus.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/ui/CCommonMenuLayerAbstract.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/lobby/CRoomCellLayerAbstract.h"
#include "QVTemplate/utils/CWallClock.h"
#include "app/Config.h"
#include "engine/nodes/Node.h"
#include "engine/ui/MenuItem.h"

#include <iostream>

namespace QVTemplate
{
namespace controller
{

namespace
{

const int kButtonSound = 2;
const int kGiftListModeLobby = 1;
// OnPopupEvent compares the popup's tag with this text, so a popup that should start the Facebook
// login has to carry exactly the same string.
const char* const kFacebookConnectTag = "FacebookConnect";
const char* const kOutOfChipsReason = "You don't have enough chips!";
// Analytics numbers: category 8 "In-game" / action 3 "Click-Buy-Chips"; category 1 "Upsell" /
// action 5 "Open-upsell-pop".
const int kGACategoryInGame = 8;
const int kGAActionClickBuyChips = 3;
const int kGACategoryUpsell = 1;
const int kGAActionOpenUpsellPop = 5;

// Builds a new object on each call, so no two popups share one info object.
Poco::AutoPtr<storage::CBaseInfo> EmptyInfo()
{
    return Poco::AutoPtr<storage::CBaseInfo>(new storage::CBaseInfo());
}

// Takes over a freshly created controller: the AutoPtr adopts the reference the object is born
// with and adds none. Pass a new object here, not a pointer that another AutoPtr already owns, or
// the count drops once too often.
void Queue(CBasePopupController* controller)
{
    CPopupQueueController::GetInstance()->AddPopup(Poco::AutoPtr<CBasePopupController>(controller),
                                                   EmptyInfo(), true);
}

void PlayButtonSound()
{
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
}

// Looks up one part of a server reply by its type's NAME. The result is null both when the reply
// lacks the part and when the entry under that name has another type, so callers need a single
// test. The pointer is borrowed from the reply's map: use it while the reply is alive and never
// delete it.
template <class Q> Q* FindQuery(server::CQVServerData& data)
{
    auto& queries = data.GetGetInfoMap();
    auto found = queries.find(Q::NAME);
    return found == queries.end() ? nullptr : dynamic_cast<Q*>(found->second.get());
}

} // namespace

// Initialised with a function's address, which is fixed before dynamic initialisers run, so
// start-up code elsewhere can replace the hook without depending on the order of source files.
// OnFriendBtnPressed calls it untested, so a replacement must not be null.
CLobbyControllerAbstract::FpCreateRoomSelectCont CLobbyControllerAbstract::s_fpCreateRoomSelectCont =
    &CreateRoomSelectPopupController;

Poco::AutoPtr<CLobbyControllerAbstract> CreateLobbyController()
{
    return Poco::AutoPtr<CLobbyControllerAbstract>(new CLobbyControllerAbstract());
}

Poco::AutoPtr<CBasePopupController>
CreateRoomSelectPopupController(CLobbyControllerAbstract::CGameRoomListPtr rooms)
{
    return Poco::AutoPtr<CBasePopupController>(new CRoomSelectPopupControllerAbstract(rooms));
}

// The settings manager is fetched once and kept, because OnButtonPressed uses it for both toggles.
// The core must therefore have its settings manager ready before a lobby controller is built. The
// view handler starts as null and arrives later through SetViewHandler.
CLobbyControllerAbstract::CLobbyControllerAbstract()
    : m_pViewHandler(nullptr), m_iNumber(0), m_bIsShowPopup(false), m_bIsBackFromInGame(false),
      m_bIsSliding(false), m_bIsShowOutOfChipsPopup(false), m_bOutOfChipsEventPending(false), m_lServerTime(0)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    core->ResumeBgMusic();
    m_spSettingsManager = core->GetSettingsManager();
}

CLobbyControllerAbstract::~CLobbyControllerAbstract()
{
    // A Facebook link started from the lobby must not report to a controller that is gone.
    if (Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting())
        if (manager::CFbManager* fb = core->GetFbManager())
            fb->UnSetImanagerHandler(this);
}

// Runs the entry steps in a fixed order, which is also the order in which their popups are handed
// to the queue: optional update, invitation, rating, gift. The lobby request goes out early, but
// its reply is handled separately in OnServerCompleted. The out-of-chips store comes last and uses
// PopNow instead of AddPopup.
void CLobbyControllerAbstract::OnLayerEnter()
{
    QV_LOG_DEBUG("CLobbyControllerAbstract::OnLayerEnter BEGIN");
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    Poco::SharedPtr<manager::CAppsManager> apps = core->GetAppsManager();

    PopOptionalUpdate();
    // Passing this as the handler brings the reply back to OnServerCompleted as operation 44,
    // where the upsell, news, bonus and promotion parts are read.
    core->GetGeneralManager()->GetLobbyPopupDetails(task::CAbstractTask::GenerateTaskId(), this);
    if (Poco::SharedPtr<manager::CXSManager> xs = core->GetXSManager())
    {
        xs->GetXSPopup();
        xs->Redeem();
    }

    QV_LOG_DEBUG("CLobbyControllerAbstract::OnLayerEnter; Game Invitation Popup");
    Poco::AutoPtr<CGameInvitationPopupControllerAbstract> invitation = apps->GetGameInvitationPopup();
    if (!invitation.isNull())
    {
        // An invitation to a room the user cannot afford is dropped.
        if (CheckPlayerCanJoinGameBYBuyIn(invitation->GetRoomId()))
            CPopupQueueController::GetInstance()->AddPopup(invitation.cast<CBasePopupController>(),
                                                           EmptyInfo(), true);
        // The slot is emptied whether the invitation was queued or dropped; otherwise the same
        // invitation would be considered again on the next entry.
        apps->SetGameInvitationPopup(Poco::AutoPtr<CGameInvitationPopupControllerAbstract>());
    }

    QV_LOG_DEBUG("CLobbyControllerAbstract::OnLayerEnter; APN Claim Reward");
    if (apps->GetCanApnClaimReward())
    {
        QV_LOG_DEBUG("CLobbyControllerAbstract::GetCanApnClaimReward: true");
        apps->ApnClaimReward();
        // Clearing the flag right after the claim keeps the next lobby entry from claiming the
        // same reward again.
        apps->SetCanApnClaimReward(false);
    }
    else
    {
        QV_LOG_DEBUG("CLobbyControllerAbstract::GetCanApnClaimReward: false");
    }

    QV_LOG_WARNING("No APPublisher in android on this moment");
    int rateStatus = 0;
    // A missing store or a failed read both leave the status at 0, so the rating prompt needs a
    // stored value of 1 or 2 to appear.
    if (Poco::SharedPtr<QVFramework::IQVUserDefault> store = core->GetUserDefault())
        if (!store->GetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, rateStatus))
            rateStatus = 0;
    if (rateStatus == 1 || rateStatus == 2)
        Queue(new CRatingPopupControllerAbstract());

    core->GetAccountManager()->SetFrozenChipAmt(0);

    if (apps->GetCanPushNotifyClaimReward())
    {
        QV_LOG_DEBUG("CLobbyControllerAbstract::GetCanPushNotifyClaimReward: true");
        apps->DailyNotificationClaimReward();
    }
    else
    {
        QV_LOG_DEBUG("CLobbyControllerAbstract::GetCanPushNotifyClaimReward: false");
    }

    Poco::AutoPtr<CGiftReceivedPopupControllerAbstract> gift = apps->GetGiftReceivedPopup();
    if (!gift.isNull())
    {
        CPopupQueueController::GetInstance()->AddPopup(gift.cast<CBasePopupController>(), EmptyInfo(), true);
        // The queue was handed its own AutoPtr above, so emptying the slot does not take the popup
        // away from it; it stops the gift from being shown on every later entry.
        apps->SetGiftReceivedPopup(Poco::AutoPtr<CGiftReceivedPopupControllerAbstract>());
    }

    Poco::AutoPtr<manager::CAccountManager> account = core->GetAccountManager();
    storage::CUserPtr user = account->GetCurrentUserCopy();
    // The user is a copy and can be null, in which case player id 0 is sent. The cache lists,
    // statistics and JSON value come from the account manager and are passed along for the call to
    // work with.
    core->GetPlayerManager()->GetProfileCacheListWithOutput(
        task::CAbstractTask::GenerateTaskId(), nullptr, user.isNull() ? 0 : user->GetPid(),
        account->GetUserTrophyCacheList(), account->GetUserGiftList(),
        static_cast<storage::CGetInfoUserGiftList::EUserGiftListMode>(kGiftListModeLobby),
        core->GetSupportedGambleIdList(), account->GetGeneralStat(), account->GetJsonValue());

    // Arms the analytics event for this entry and must come before PopOutOfChips, which sends the
    // event and disarms it. With the two lines swapped, the event would go out one entry late or
    // not at all.
    m_bOutOfChipsEventPending = GetIsShowOutOfChipsPopup();
    PopOutOfChips();
    QV_LOG_DEBUG("CLobbyControllerAbstract::OnLayerEnter END");
}

// Queues the update prompt when the apps manager asks for it, then clears the request, so later
// entries stay silent until the flag is set again.
void CLobbyControllerAbstract::PopOptionalUpdate()
{
    Poco::SharedPtr<manager::CAppsManager> apps = manager::CCore::GetInstance()->GetAppsManager();
    if (!apps->GetPopOptionalUpdate())
        return;
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(true);
    info->SetTitle("Update Available");
    info->SetMessage("Please install the latest version to continue.");
    info->SetOkButtonText("Update Now");
    CPopupQueueController::GetInstance()->AddPopup(
        Poco::AutoPtr<CBasePopupController>(new CForceUpdatePopupController(apps->GetAppStoreLink())),
        info.cast<storage::CBaseInfo>(), true);
    apps->SetPopOptionalUpdate(false);
}

// Opens the chip tab of the store with the out-of-chips text, provided the flag from
// SetIsShowOutOfChipsPopup is set. That flag is left as it is, so a second call opens the store
// again, but the pending mark limits the analytics event to one per lobby entry.
void CLobbyControllerAbstract::PopOutOfChips()
{
    if (!GetIsShowOutOfChipsPopup())
        return;
    if (m_bOutOfChipsEventPending)
    {
        // Disarmed before the analytics manager is looked up, so the event is dropped, not
        // postponed, when there is no such manager.
        m_bOutOfChipsEventPending = false;
        if (Poco::SharedPtr<manager::CGAManager> ga = manager::CCore::GetInstance()->GetGAManager())
            ga->SendEvent(kGACategoryInGame, kGAActionClickBuyChips, "open-chips-shop");
    }
    CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<CBasePopupController>(
            new CStorePopupControllerAbstract(ui::CStorePopupAbstract::eSTORE_TAB_CHIPS, kOutOfChipsReason)),
        EmptyInfo());
}

// Extension point for a buy-in rule. OnLayerEnter passes the room id of a waiting invitation, and
// returning false drops that invitation.
bool CLobbyControllerAbstract::CheckPlayerCanJoinGameBYBuyIn(int)
{
    return true;
}

void CLobbyControllerAbstract::ChangeToMainMenuLayer()
{
    if (m_pViewHandler)
        m_pViewHandler->ChangeToMainMenuLayer();
}

void CLobbyControllerAbstract::ChangeToLobbyLayer(int gameMode)
{
    if (m_pViewHandler)
        m_pViewHandler->ChangeToLobbyLayer(gameMode);
}

// Does nothing without a view or without its menu bar, and a bar with no home button just gets its
// enabled state set. The page-changing handlers call it after the change, so the bar it fetches is
// the one the view offers at that point.
void CLobbyControllerAbstract::EnableHomeToMainMenu()
{
    if (!m_pViewHandler)
        return;
    ui::CCommonMenuLayerAbstract* bar = m_pViewHandler->GetCommonMenuLayer();
    if (!bar)
        return;
    bar->SetHomeBtnEnabled(true);
    if (engine::MenuItem* home = bar->GetHomeBtn())
    {
        // The lambda captures the view pointer by value instead of this, so a press does not go
        // through the controller. The view itself must still exist for as long as the button can
        // be pressed.
        ILobbyViewHandler* view = m_pViewHandler;
        home->setCallback([view](engine::Object*) { view->ChangeToMainMenuLayer(); });
    }
}

// The tag of the pressed button is passed on unchanged as the game mode, so button tags and modes
// have to use the same numbers. Presses during a slide are dropped before the sound plays.
void CLobbyControllerAbstract::OnGameModeBtnPressed(int tag)
{
    if (GetIsSliding())
        return;
    QV_LOG_DEBUG("CLobbyControllerAbstract::OnGameModeBtnPressed");
    QV_LOG_DEBUG("CLobbyControllerAbstract::iTag: %d", tag);
    PlayButtonSound();
    ChangeToLobbyLayer(tag);
    EnableHomeToMainMenu();
}

void CLobbyControllerAbstract::OnRewardCenterBtnPressed()
{
    if (GetIsSliding())
        return;
    QV_LOG_DEBUG("CLobbyControllerAbstract::OnRewardCenterBtnPressed");
    PlayButtonSound();
    if (m_pViewHandler)
        m_pViewHandler->ChangeToRewardCenterScene();
    EnableHomeToMainMenu();
}

// Hands the popup the bonus state last stored by SetMhourBonusInfo. Both pointers are null until
// that has run, which normally happens with the first successful lobby reply.
void CLobbyControllerAbstract::OnMultiHrsBonusBtnPressed()
{
    if (GetIsSliding())
        return;
    QV_LOG_DEBUG("CLobbyControllerAbstract::OnMultiHrsBonusBtnPressed");
    Queue(new CMhourBonusPopupControllerAbstract(m_spMhourBonus, m_spMhourBonusList));
}

void CLobbyControllerAbstract::MoreGamePopup()
{
    Queue(new CMoreGamePopupControllerAbstract());
}

// Opens the same store tab as PopOutOfChips, but without the reason text, the flag check or the
// analytics event.
void CLobbyControllerAbstract::ShowStorePopup()
{
    CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<CBasePopupController>(
            new CStorePopupControllerAbstract(ui::CStorePopupAbstract::eSTORE_TAB_CHIPS, std::string())),
        EmptyInfo());
}

void CLobbyControllerAbstract::ShowSitNGoRulePopup()
{
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_CCB);
    info->SetCcbFile("ccb/SitNGoRulePopup.ccbi");
    CPopupQueueController::GetInstance()->AddPopup(
        Poco::AutoPtr<CBasePopupController>(new CGenericPopupController()), info.cast<storage::CBaseInfo>(),
        true);
}

void CLobbyControllerAbstract::ShowSitNGoResultPopup(int place, long long amount)
{
    // The amount stays 64-bit: chip amounts pass 2^31.
    Queue(new CSitNGoResultPopupController(place, amount));
}

// Goes through the replaceable hook, so a game can supply its own room popup without overriding
// this method.
void CLobbyControllerAbstract::OnFriendBtnPressed(CGameRoomListPtr rooms)
{
    CPopupQueueController::GetInstance()->AddPopup(s_fpCreateRoomSelectCont(rooms), EmptyInfo(), true);
}

// The argument is ignored: each call wraps the general manager's room list in a new CGameRoomList.
// A subclass that needs a list per mode has to override it.
Poco::SharedPtr<storage::CGameRoomList> CLobbyControllerAbstract::GetRoomList(int)
{
    Poco::SharedPtr<storage::CGameRoomList> list = new storage::CGameRoomList();
    list->SetResponse(manager::CCore::GetInstance()->GetGeneralManager()->GetRoomList());
    return list;
}

// Logs the table mode and leaves the room unused; entering a table is left to subclasses.
// OnButtonPressed ends here when a room cell is pressed.
void CLobbyControllerAbstract::OnRoomBtnPressed(Poco::AutoPtr<storage::CGameRoom>,
                                                CRoomSelectPopupControllerAbstract::ETableMode mode)
{
    QV_LOG_DEBUG("CLobbyControllerAbstract::OnRoomBtnPressed %d", static_cast<int>(mode));
}

// Stores the three values together because they describe one server answer. Null pointers are
// accepted and replace what was there before.
void CLobbyControllerAbstract::SetMhourBonusInfo(Poco::SharedPtr<storage::CUserMhourBonus> bonus,
                                                 storage::CBonusListPtr list, long serverTime)
{
    m_spMhourBonus = bonus;
    m_spMhourBonusList = list;
    m_lServerTime = serverTime;
}

// Stores first and refreshes second, so the new state is kept even with no view attached and the
// next bonus popup is built from it.
void CLobbyControllerAbstract::UpdateMhourTimer(Poco::SharedPtr<storage::CUserMhourBonus> bonus,
                                                storage::CBonusListPtr list, long serverTime)
{
    SetMhourBonusInfo(bonus, list, serverTime);
    if (m_pViewHandler)
        m_pViewHandler->RefreshMhourTimer(bonus, serverTime);
}

// Chooses the action from the sender's own tag and ignores the tag argument. The two toggle tags
// are tested before the room cell cast, so a room cell must not carry tag 601 or 602, or its press
// would flip a setting instead of choosing the room. A sender that is not a node gets the sound
// and nothing more.
void CLobbyControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    QV_LOG_DEBUG("CLobbyControllerAbstract::OnButtonPressed");
    PlayButtonSound();
    engine::Node* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    if (node->getTag() == kAutoBuyInTag)
    {
        QV_LOG_DEBUG("CLobbyControllerAbstract::OnButtonPressed Auto-Refill Buy In");
        m_spSettingsManager->ToggleAutoBuyIn();
        // The room list is redrawn after the toggle because the setting has to be changed before
        // the view reads it.
        if (m_pViewHandler)
            m_pViewHandler->RefreshRoomList();
    }
    else if (node->getTag() == kFastTableTag)
    {
        QV_LOG_DEBUG("CLobbyControllerAbstract::OnButtonPressed Fast Table");
        m_spSettingsManager->ToggleGameSpeed();
        if (m_pViewHandler)
            m_pViewHandler->RefreshRoomList();
    }
    else if (ui::CRoomCellLayerAbstract* cell = dynamic_cast<ui::CRoomCellLayerAbstract*>(sender))
    {
        OnRoomBtnPressed(cell->GetGameRoom(), CRoomSelectPopupControllerAbstract::eTABLE_MODE_NORMAL);
    }
}

// Reacts to the OK button of the Facebook popup alone; other tags and buttons are ignored.
void CLobbyControllerAbstract::OnPopupEvent(std::string popupTag, int button)
{
    if (popupTag != kFacebookConnectTag || button != CGenericPopupController::kOk)
        return;
    manager::CFbManager* fb = manager::CCore::GetInstance()->GetFbManager();
    if (!fb)
        return;
    // Registered before Login so that its result can reach OnActionCompleted. The destructor
    // removes the registration again.
    fb->SetIManagerHandle(this);
    fb->Login(false);
}

// Handles the two client-side steps of the Facebook link. A successful login raises the loading
// screen and reads the user; the user-info result then sends the stored id and token to the
// server. The loading screen stays up between the steps and comes down on a failed user-info or
// when operation 18 is answered.
void CLobbyControllerAbstract::OnActionCompleted(int code, int operation,
                                                 Poco::AutoPtr<storage::CAbstractManagerData>)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (operation == kOpFbLogin)
    {
        QV_LOG_DEBUG("eOP_FBLOGIN: %d", code);
        // The loading screen has not been raised by this chain yet, so a failed login can return
        // without removing it.
        if (code != 0)
            return;
        ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
        CFacebookConnect::ReadUser();
    }
    else if (operation == kOpFbUserInfo)
    {
        QV_LOG_DEBUG("eOP_FBGET_USER_INFO: %d", code);
        // A failed user-info leaves stale or empty keys behind: linking with them would attach
        // the wrong account, so the link stops here.
        if (code != 0)
        {
            RemoveLoading();
            return;
        }
        std::string fbId;
        std::string fbToken;
        if (Poco::SharedPtr<QVFramework::IQVUserDefault> store = core->GetUserDefault())
        {
            store->GetString(QVFramework::eUSERDEFAULT_FB_ID, fbId);
            store->GetString(QVFramework::eUSERDEFAULT_FB_TOKEN, fbToken);
        }
        std::cout << "GetUserDefault Fbid: " << fbId << std::endl;
        core->GetPlayerManager()->SetUserAddFbFriend(task::CAbstractTask::GenerateTaskId(), this, fbId,
                                                     fbToken);
        UpdateCurrentSenceUserInfo();
    }
}

// Serves the lobby request and the Facebook link; other operations fall through untouched.
void CLobbyControllerAbstract::OnServerCompleted(int code, int operation,
                                                 Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                 Poco::AutoPtr<server::CQVServerData> data)
{
    if (operation == kOpLobbyPopup)
    {
        QV_LOG_DEBUG("CLobbyControllerAbstract::OnServerCompleted");
        if (code == 0 && !data.isNull())
            ApplyLobbyReply(*data);
        // Runs even when the lobby request failed, since the campaigns come from the cross-sell
        // manager and not from this reply.
        PopCrossSell();
    }
    else if (operation == kOpAddFbFriend)
    {
        // A true result means the general handler has dealt with an error, so the success message
        // is reserved for false. RemoveLoading sits after the block because the loading screen has
        // to go in both cases.
        if (!HandleGeneralServerErr(code, communicator, data))
        {
            Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
            info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
            info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
            info->SetWithCloseButton(false);
            info->SetTitle("Facebook");
            info->SetMessage("Connect Success.");
            CPopupQueueController::GetInstance()->PopNow(
                Poco::AutoPtr<CBasePopupController>(new CGenericPopupController()),
                info.cast<storage::CBaseInfo>());
        }
        RemoveLoading();
    }
}

// Works through the reply part by part, and each part may be absent without stopping the others.
// The order of the blocks is the order in which popups reach the queue: upsell, news, daily bonus,
// with cross-sell following from OnServerCompleted.
void CLobbyControllerAbstract::ApplyLobbyReply(server::CQVServerData& data)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    Poco::SharedPtr<manager::CAppsManager> apps = core->GetAppsManager();
    Poco::SharedPtr<iap::CIAPManager> iap = core->GetIAPManager();
    const long serverTime = data.GetSrvTs();

    UpdateCurrentSenceUserInfo();

    storage::CUserPtr user = core->GetAccountManager()->GetCurrentUserCopy();
    // Without a current user the balance counts as 0, which is below any positive threshold. The
    // comparison is strict: with a threshold of 500, a balance of 499 qualifies and 500 does not.
    const long long chips = user.isNull() ? 0 : user->GetChip();
    if (apps->GetCanPopUpsell() && chips < static_cast<long long>(Config::s_iOutOfChipThreshold) &&
        iap->HasProduct())
    {
        if (storage::CGetInfoIAPUpsellList* upsell = FindQuery<storage::CGetInfoIAPUpsellList>(data))
        {
            iap->UpdateIAPUpsellList(upsell->GetType(), upsell->GetIAPUpsellList());
            // The popup sells two packages, taken from elements 0 and 1, so a list of one product
            // is still passed to the purchase manager but opens nothing. The flag is cleared
            // inside this block, so such a short list leaves the upsell available for a later
            // reply.
            if (!upsell->GetIAPUpsellList().isNull() && upsell->GetIAPUpsellList()->size() > 1)
            {
                Queue(new CIAPUpsellPopupController(upsell->GetIAPUpsellList()));
                apps->SetCanPopUpsell(false);
                if (Poco::SharedPtr<manager::CGAManager> ga = core->GetGAManager())
                    ga->SendEvent(kGACategoryUpsell, kGAActionOpenUpsellPop, "");
            }
        }
    }

    if (apps->GetCanPopNews())
    {
        storage::CGetInfoNewsList* news = FindQuery<storage::CGetInfoNewsList>(data);
        // An empty or missing news list leaves the flag set, so a later reply can still show news.
        if (news && !news->GetNewsList().isNull() && !news->GetNewsList()->empty())
        {
            Queue(new CNewsPopupControllerAbstract(news->GetNewsList()));
            apps->SetCanPopNews(false);
        }
    }

    storage::CGetInfoBaseDailyBonusList* dailyTable = FindQuery<storage::CGetInfoBaseDailyBonusList>(data);
    storage::CBonusListPtr dailyList = dailyTable ? dailyTable->GetBonusList() : storage::CBonusListPtr();
    QV_LOG_DEBUG("CLobbyControllerAbstract spBonusList size: %d",
                 dailyList.isNull() ? 0 : static_cast<int>(dailyList->size()));
    // No client flag guards this popup: the active mark in the reply decides. The bonus table is
    // looked up separately and may be null when it is handed over.
    if (storage::CGetInfoPlayerDailyBonus* daily = FindQuery<storage::CGetInfoPlayerDailyBonus>(data))
        if (!daily->GetUserBonus().isNull() && daily->GetUserBonus()->GetActive())
            Queue(new CDailyBonusPopupControllerAbstract(daily->GetUserBonus(), dailyList));

    if (m_pViewHandler)
    {
        storage::CGetInfoBaseMhourBonusList* table = FindQuery<storage::CGetInfoBaseMhourBonusList>(data);
        storage::CGetInfoUserMhourBonus* bonus = FindQuery<storage::CGetInfoUserMhourBonus>(data);
        // A part missing from the reply is stored as null and overwrites the older state. The call
        // must precede the refresh, which reads m_spMhourBonus. Without a view the whole block is
        // skipped and the stored values stay as they were.
        SetMhourBonusInfo(bonus ? bonus->GetUserMhourBonus() : Poco::SharedPtr<storage::CUserMhourBonus>(),
                          table ? table->GetBonusList() : storage::CBonusListPtr(), serverTime);
        m_pViewHandler->RefreshMhourTimer(m_spMhourBonus, serverTime);
    }

    storage::CGetInfoPromoInfo* promo = FindQuery<storage::CGetInfoPromoInfo>(data);
    storage::CGetInfoPromoInfo::ListPtr promotions =
        promo ? promo->GetPromoInfoList() : storage::CGetInfoPromoInfo::ListPtr();
    QV_LOG_DEBUG("CLobbyControllerAbstract spPromoInfoList size: %d",
                 promotions.isNull() ? 0 : static_cast<int>(promotions->size()));
    // With no promotions in the reply, the stored promotions and the clock delay are left alone.
    if (!promotions.isNull() && !promotions->empty())
    {
        // Server time minus local time: with the server at 1000 and the device at 940 the delay is
        // 60, and it is negative when the device clock runs ahead. Adding it to local time gives
        // server time.
        const long delay = serverTime - static_cast<long>(utils::CWallClock::Now());
        apps->SetShopPromoInfoList(promotions);
        apps->SetClientTsDelay(static_cast<int>(delay));
        iap->UpdateProductList(task::CAbstractTask::GenerateTaskId(), nullptr);
        if (m_pViewHandler)
            m_pViewHandler->RefreshShopPromotion(promotions, delay);
    }

    Poco::AutoPtr<manager::CPlayerManager> players = core->GetPlayerManager();
    if (storage::CGetInfoUserFriendRequestCnt* requests =
            FindQuery<storage::CGetInfoUserFriendRequestCnt>(data))
        players->SetUserFriendRequestCnt(requests->GetFriendRequestCnt());
    if (storage::CGetInfoUserFriendCnt* friends = FindQuery<storage::CGetInfoUserFriendCnt>(data))
        players->SetUserFriendPlayingCnt(friends->GetFriendPlayingCnt());
    // Comes after both counts are stored, so the view can read the new values. It runs even if the
    // reply had neither count.
    if (m_pViewHandler)
        m_pViewHandler->RefreshUserFriendCnt();
}

// Queues the first campaign in the list and ignores the rest. The flag is cleared after a popup
// was really queued, so an empty campaign list does not use up the chance.
void CLobbyControllerAbstract::PopCrossSell()
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    Poco::SharedPtr<manager::CAppsManager> apps = core->GetAppsManager();
    Poco::SharedPtr<manager::CXSManager> xs = core->GetXSManager();
    if (!apps->GetCanPopXS() || xs.isNull())
        return;
    manager::CXSManager::CampaignList campaigns = xs->GetXSPopupCampaigns();
    if (campaigns.empty())
        return;
    Queue(new CXSPopupControllerAbstract(campaigns.front()));
    apps->SetCanPopXS(false);
}

} // namespace controller
} // namespace QVTemplate
