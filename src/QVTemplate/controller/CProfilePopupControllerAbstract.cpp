/*
 * Drives a player's profile popup: Run builds the view and gives it the player, and the request
 * methods then ask the managers for stats, trophies, gifts and actions. Replies come back to
 * OnServerCompleted, where the operation code decides which tab is refreshed and whether the
 * loading overlay comes down. For the signed-in user, cached data is drawn first and the request
 * runs without the overlay; for another player the overlay stays up until the reply. The view is
 * retained from Run until OnPopupClose or the destructor, and replies can arrive after that, so
 * m_pPopup is tested before use.
 */
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CFacebookConnect.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/gift/CGiftShopPopupControllerAbstract.h"
#include "QVTemplate/controller/invite/CAddFriendPopupControllerAbstract.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/manager/CInGameManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/user/CActionUserAddFriend.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerInfo.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserGiftList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserLikeStatus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserStatList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserTrophyList.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/storage/model/user/CAccountInfo.h"
#include "QVTemplate/storage/model/user/CTpUserStat.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/ui/profile/CProfilePopupAbstract.h"
#include "QVTemplate/utils/JsonUtil.h"
#include "engine/nodes/Scene.h"

#include <Poco/Bugcheck.h>

#include <iostream>

namespace QVTemplate
{
namespace controller
{

namespace
{
const int kButtonSound = 2;
const int kChipCategory = 4;
const int kPopularCategory = 200;
const int kShopModeGive = 1;
const int kGiftListMode = 1;
const int kGACategoryFriend = 8;
const int kGAActionAddFriend = 14;
const char* const kInvalidNameTitle = "Invalid Name";
const char* const kAddFriendTitle = "Add Friend";
const char* const kAddFriendFailed = "Unable to send friend request, please try again.";

Poco::AutoPtr<manager::CCore> Core()
{
    return manager::CCore::GetInstance();
}

long long NewTaskId()
{
    return task::CAbstractTask::GenerateTaskId();
}

// Finds a reply record by name and checks its real type. Null means either that the reply has no
// such record or that it is not a T, so callers need one test. The pointer is borrowed from the
// reply and must not outlive it.
template <class T> T* Query(server::CQVServerData& data, const std::string& name)
{
    auto& map = data.GetGetInfoMap();
    auto it = map.find(name);
    return it == map.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

// Uses PopNow because an open profile keeps the queue's showing flag set: a message added with
// AddPopup would wait until the profile had closed.
void PopMessage(Poco::AutoPtr<storage::CGenericPopupInfo> info)
{
    CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<CBasePopupController>(new CGenericPopupController()), info.cast<storage::CBaseInfo>());
}

// Builds a message with a single OK button and no close button. The caller may still adjust it
// before PopMessage, as ApplyGetTable does with the button text.
Poco::AutoPtr<storage::CGenericPopupInfo> MessageInfo(const std::string& title, const std::string& message)
{
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(false);
    info->SetTitle(title);
    info->SetMessage(message);
    return info;
}
// The add-friend popup's wording for the refusals it knows; no friend code was typed here, so
// any other refusal says only that the request was not sent.
std::string AddFriendFailureText(const Poco::AutoPtr<server::CQVServerData>& data)
{
    const std::string text =
        CAddFriendPopupControllerAbstract::FailureText(data.isNull() ? std::string() : data->GetErrMsg());
    return text == CAddFriendPopupControllerAbstract::kMsgInvalid ? std::string(kAddFriendFailed) : text;
}
} // namespace

// Starts at the default creator. Pointing it at another function makes MakeController build a
// different controller, including for the profile opened by a kOpPlayerByPid reply.
CProfilePopupControllerAbstract::FactoryFn CProfilePopupControllerAbstract::s_fpProfilePopupController =
    &CreateProfilePopupController;

Poco::AutoPtr<CProfilePopupControllerAbstract>
CreateProfilePopupController(storage::CPlayerPtr player, bool liked,
                             storage::CGetInfoUserFriendStatus::EFriendStatus status,
                             const Poco::SharedPtr<storage::CInGameIdentity>& identity, bool showPlaying)
{
    return Poco::AutoPtr<CProfilePopupControllerAbstract>(
        new CProfilePopupControllerAbstract(player, liked, status, identity, showPlaying));
}

Poco::AutoPtr<CProfilePopupControllerAbstract>
CProfilePopupControllerAbstract::MakeController(storage::CPlayerPtr player, bool liked, EFriendStatus status,
                                                const Poco::SharedPtr<storage::CInGameIdentity>& identity,
                                                bool showPlaying)
{
    // A cleared hook falls back to the default creator instead of being called through a null
    // pointer.
    FactoryFn make = s_fpProfilePopupController ? s_fpProfilePopupController : &CreateProfilePopupController;
    return make(player, liked, status, identity, showPlaying);
}

CProfilePopupControllerAbstract::CProfilePopupControllerAbstract(
    storage::CPlayerPtr player, bool liked, EFriendStatus status,
    const Poco::SharedPtr<storage::CInGameIdentity>& identity, bool showPlaying)
    : m_spPlayer(player), m_bLiked(liked), m_bShowPlaying(showPlaying), m_iRoomId(0), m_iTableMode(0),
      m_jRoom(Json::nullValue), m_llTableId(0), m_iGambleId(0), m_eStatus(status), m_pPopup(nullptr),
      m_spIdentity(identity)
{
    // The identity is optional, but one that is given must already hold its in-game player.
    poco_assert(m_spIdentity.isNull() || !m_spIdentity->GetInGamePlayer().isNull());
    // The room id is taken once, here, and stays 0 without a player. GetRoomInfo and JoinTable use
    // this stored value, while they read the table and gamble ids from the player at the time of
    // the call.
    if (!m_spPlayer.isNull())
        m_iRoomId = m_spPlayer->GetPlaying().GetRoomId();
    QV_LOG_DEBUG("CProfilePopupControllerAbstract::CProfilePopupControllerAbstract room id: %d", m_iRoomId);
}

CProfilePopupControllerAbstract::~CProfilePopupControllerAbstract()
{
    // A Facebook log-in it asked for answers nobody once it has gone, not whoever comes next at
    // its address.
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    if (!core.isNull() && core->GetFbManager())
        core->GetFbManager()->UnSetImanagerHandler(this);
    if (m_pPopup)
    {
        // The view holds a raw pointer to this controller, so it is cleared before our reference
        // goes: the view may live on if something else still holds it.
        m_pPopup->SetPopupListener(nullptr);
        m_pPopup->release();
        m_pPopup = nullptr;
    }
}

// The result steers the popup queue: true means the popup is on the scene, while false makes the
// queue mark the entry closed and leaves it free to show another.
bool CProfilePopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                          const Poco::AutoPtr<storage::CBaseInfo>&)
{
    QV_LOG_DEBUG("CProfilePopupControllerAbstract::Run");
    ui::CProfilePopupAbstract* popup = ui::CProfilePopupAbstract::MakePopup(ui::ePROFILE_TAB_DETAILS, this);
    // Leaves before m_pPopup is touched, so a failed run does not disturb a view from an earlier
    // one.
    if (!popup || !scene)
        return false;
    // A repeated Run gives up the reference to the earlier view, which would otherwise never be
    // released.
    if (m_pPopup)
        m_pPopup->release();
    m_pPopup = popup;
    // This is the controller's own reference, paired with the release in OnPopupClose, in the
    // destructor or in a further Run.
    m_pPopup->retain();
    // The queue finds its entry by this id when the view reports its closing to PopupClosed, so
    // the view needs it before it goes on stage.
    popup->SetPopupId(popupId);
    popup->SetPopupListener(this);
    scene->addChild(popup);
    // By now m_pPopup is set, so if the view asks for tab data while it takes the player in,
    // RefreshStat and the other refresh steps can find it.
    popup->SetData(m_spPlayer, m_bLiked, m_eStatus, m_bShowPlaying);
    popup->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

// ---- data for the tabs ----

storage::CUserPtr CProfilePopupControllerAbstract::GetCurrentUser()
{
    Poco::AutoPtr<manager::CAccountManager> accounts = Core()->GetAccountManager();
    return accounts.isNull() ? storage::CUserPtr() : accounts->GetCurrentUser();
}

// Compares pids, since the account's user and the shown player are separate objects. With nobody
// signed in or no player the answer is false, which sends callers down the path for another
// player.
bool CProfilePopupControllerAbstract::GetIsCurrentUser()
{
    storage::CUserPtr user = GetCurrentUser();
    return !user.isNull() && !m_spPlayer.isNull() && user->GetPid() == m_spPlayer->GetPid();
}

// Gives an empty string when there is no account manager or no account record, so the caller
// cannot tell those cases from an empty passcode.
std::string CProfilePopupControllerAbstract::GetPasscode()
{
    Poco::AutoPtr<manager::CAccountManager> accounts = Core()->GetAccountManager();
    if (accounts.isNull())
        return std::string();
    storage::CAccountInfoPtr info = accounts->GetAccInfo();
    return info.isNull() ? std::string() : info->GetPasscode();
}

ui::IProfilePopupControlHandler::TrophyList CProfilePopupControllerAbstract::GetTrophyList()
{
    Poco::SharedPtr<manager::CGameInfoManager> info = Core()->GetGameInfoManager();
    return info.isNull() ? TrophyList() : info->GetTrophyList();
}

Poco::SharedPtr<storage::CGameUserStat>
CProfilePopupControllerAbstract::GetGameUserStat(const Json::Value& stats)
{
    return Poco::SharedPtr<storage::CGameUserStat>(new storage::CTpUserStat(stats));
}

// Ignores the stats and returns an empty list, so with this implementation an all-in-one app's
// stat tab gets its general figures but no per-game records.
std::vector<Poco::SharedPtr<storage::CGameUserStat>>
CProfilePopupControllerAbstract::GetAllInOneGameUserStat(const Json::Value&)
{
    return std::vector<Poco::SharedPtr<storage::CGameUserStat>>();
}

// Serves both the cached figures drawn by RequestStats and the later replies to kOpUserStat and
// kOpOwnStat. Without a popup or a stat tab the data is dropped.
void CProfilePopupControllerAbstract::RefreshStat(storage::CGeneralStat general, const Json::Value& stats)
{
    ui::CPlayerProfileStatLayerAbstract* tab = m_pPopup ? m_pPopup->GetPlayerProfileStatLayer() : nullptr;
    if (!tab)
        return;
    // The tab has one RefreshStatList for a list of records and one for a single record; the type
    // passed here selects between them.
    if (Core()->IsAllInOne())
        tab->RefreshStatList(general, GetAllInOneGameUserStat(stats));
    else
        tab->RefreshStatList(general, GetGameUserStat(stats));
}

void CProfilePopupControllerAbstract::GetUserStat()
{
    RequestStats(false);
}

void CProfilePopupControllerAbstract::GetUserProfileStat()
{
    RequestStats(true);
}

// The details tab's counterpart of RefreshStat. It passes a single game record even in an
// all-in-one app, in line with the request sent for that tab.
void CProfilePopupControllerAbstract::ShowDetailsStat(storage::CGeneralStat general, const Json::Value& stats)
{
    if (ui::CPlayerProfileDetailsLayerAbstract* tab =
            m_pPopup ? m_pPopup->GetPlayerProfileDetailsLayer() : nullptr)
        tab->UpdateStat(general, GetGameUserStat(stats));
}

// Shared body of GetUserStat and GetUserProfileStat. The tab and the player together give one of
// four operations: the details of another player go out as kOpProfileStat under the overlay, while
// the signed-in user's details are drawn from the cache and go out as kOpOwnProfileStat without
// it. The two manager methods are called through one member pointer, so their signatures must stay
// the same.
void CProfilePopupControllerAbstract::RequestStats(bool forDetails)
{
    Poco::AutoPtr<manager::CCore> core = Core();
    Poco::AutoPtr<manager::CPlayerManager> players = core->GetPlayerManager();
    Poco::AutoPtr<manager::CAccountManager> accounts = core->GetAccountManager();
    if (players.isNull() || accounts.isNull() || m_spPlayer.isNull())
        return;
    // The details tab's request never takes the all-in-one form.
    auto send =
        forDetails ? &manager::CPlayerManager::GetUserProfileStat : &manager::CPlayerManager::GetUserStatList;
    // Both pointers stay null for another player and are passed on as such; only the signed-in
    // user's request carries cached records.
    Poco::SharedPtr<storage::CGeneralStat> general;
    Poco::SharedPtr<Json::Value> json;
    int operation = forDetails ? kOpProfileStat : kOpUserStat;
    if (GetIsCurrentUser())
    {
        // Snapshots: the background refresh hands over new records, it never writes these.
        general = accounts->GetGeneralStat();
        json = accounts->GetJsonValue();
        const storage::CGeneralStat shown = general.isNull() ? storage::CGeneralStat() : *general;
        // Being static, it gives the reference below something lasting to bind to when there is no
        // cached JSON, and neither branch copies a value.
        static const Json::Value s_none;
        const Json::Value& shownJson = json.isNull() ? s_none : *json;
        if (forDetails)
            ShowDetailsStat(shown, shownJson);
        else
            RefreshStat(shown, shownJson);
        // The own-user codes tell OnServerCompleted to leave the overlay alone, since this path
        // never raised it.
        operation = forDetails ? kOpOwnProfileStat : kOpOwnStat;
    }
    else
    {
        ShowLoading();
    }
    ((*players).*send)(NewTaskId(), this, operation, core->GetSupportedGambleIdList(), m_spPlayer->GetPid(),
                       general, json);
}

void CProfilePopupControllerAbstract::GetUserTrophyList()
{
    Poco::AutoPtr<manager::CCore> core = Core();
    Poco::AutoPtr<manager::CPlayerManager> players = core->GetPlayerManager();
    Poco::AutoPtr<manager::CAccountManager> accounts = core->GetAccountManager();
    if (players.isNull() || accounts.isNull() || m_spPlayer.isNull())
        return;
    manager::CAccountManager::CTrophyIdListPtr cache = accounts->GetUserTrophyCacheList();
    std::cout << "CProfilePopupControllerAbstract::GetUserTrophyList cache size: "
              << (cache.isNull() ? 0 : cache->size()) << std::endl;
    // An empty cache counts as no cache: a signed-in user without cached trophies takes the
    // overlay path under kOpUserTrophy, like any other player. RequestStats differs, as it takes
    // the own-user path even when nothing is cached.
    if (!cache.isNull() && !cache->empty() && GetIsCurrentUser())
    {
        // Draws the cached list at once; the reply to kOpOwnTrophy then redraws the same tab
        // through the same call.
        if (m_pPopup)
            m_pPopup->RefreshTrophyList(*cache);
        players->GetUserTrophyList(NewTaskId(), this, kOpOwnTrophy, m_spPlayer->GetPid(), cache);
        return;
    }
    ShowLoading();
    players->GetUserTrophyList(NewTaskId(), this, kOpUserTrophy, m_spPlayer->GetPid(), storage::CIdListPtr());
}

void CProfilePopupControllerAbstract::GetUserGiftList()
{
    Poco::AutoPtr<manager::CCore> core = Core();
    Poco::AutoPtr<manager::CPlayerManager> players = core->GetPlayerManager();
    Poco::AutoPtr<manager::CAccountManager> accounts = core->GetAccountManager();
    if (players.isNull() || accounts.isNull() || m_spPlayer.isNull())
        return;
    const auto mode = static_cast<storage::CGetInfoUserGiftList::EUserGiftListMode>(kGiftListMode);
    storage::CUserGiftListPtr cache = accounts->GetUserGiftList();
    // Follows the same rule as the trophies: the quiet path needs a cached list with at least one
    // gift as well as the user's own profile.
    if (!cache.isNull() && !cache->empty() && GetIsCurrentUser())
    {
        if (ui::CPlayerProfileGiftsLayerAbstract* tab =
                m_pPopup ? m_pPopup->GetPlayerProfileGiftsLayer() : nullptr)
        {
            // The tab gets the item map along with the gifts, or null when there is no game info
            // manager. The reply handler passes the same pair.
            Poco::SharedPtr<manager::CGameInfoManager> info = core->GetGameInfoManager();
            tab->RefreshGiftsList(cache, info.isNull() ? nullptr : info->GetItemMap());
        }
        players->GetUserGiftList(NewTaskId(), this, kOpOwnGift, m_spPlayer->GetPid(), cache, mode);
        return;
    }
    ShowLoading();
    players->GetUserGiftList(NewTaskId(), this, kOpUserGift, m_spPlayer->GetPid(),
                             storage::CUserGiftListPtr(), mode);
}

// Looks up the player's room and also keeps its JSON in m_jRoom. When nothing matches, both output
// arguments stay as they were, so the caller must set them beforehand. With gamble id 3 and room
// id 12, it searches the array under key "3" for the entry whose "rid" is 12.
void CProfilePopupControllerAbstract::GetRoomInfo(std::string& roomName, long long& minRequirement)
{
    manager::CGeneralManager* general = Core()->GetGeneralManager();
    if (!general || m_spPlayer.isNull())
        return;
    // A copy of the list, so the loop does not depend on the manager's own list staying unchanged.
    const Json::Value rooms = general->GetRoomList();
    const std::string key = std::to_string(m_spPlayer->GetPlaying().GetGamebleId());
    // The order matters: isMember and the key lookup are valid only on a JSON object, and the loop
    // below expects an array of rooms.
    if (!rooms.isObject() || !rooms.isMember(key) || !rooms[key].isArray())
        return;
    for (const Json::Value& room : rooms[key])
    {
        bool ok = false;
        // Skips an entry whose "rid" could not be read, even if the value returned for it happens
        // to equal m_iRoomId.
        if (utils::JsonUtil::GetInt(room, "rid", ok) != m_iRoomId || !ok)
            continue;
        m_jRoom = room;
        roomName = utils::JsonUtil::GetString(room, "name", ok);
        minRequirement = utils::JsonUtil::GetInt64(room, "notice_min_req", ok);
        return;
    }
}

bool CProfilePopupControllerAbstract::CheckPlayerCanJoinGameBYBuyIn(int)
{
    return true;
}

// ---- actions ----

void CProfilePopupControllerAbstract::GiveChips(storage::CPlayerPtr player)
{
    Core()->PlaySound(kButtonSound, false);
    // On the user's own profile there is nobody else to give to, so the button opens the chip tab
    // of the store instead of the gift shop.
    if (GetIsCurrentUser())
    {
        CPopupQueueController::GetInstance()->PopNow(
            Poco::AutoPtr<CBasePopupController>(
                new CStorePopupControllerAbstract(ui::CStorePopupAbstract::eSTORE_TAB_CHIPS, std::string())),
            Poco::AutoPtr<storage::CBaseInfo>(new storage::CBaseInfo()));
        return;
    }
    QV_LOG_DEBUG("GiveChips, go open GiftsShop");
    CGiftShopPopupControllerAbstract::ReceiverList receivers(new std::vector<storage::CPlayerPtr>{player});
    Poco::SharedPtr<manager::CGiftManager> gifts = Core()->GetGiftManager();
    // Shown with PopNow so that the shop opens over this profile; a queued popup would wait for
    // the profile to close. Without a gift manager the shop is given a null item list.
    CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<CBasePopupController>(new CGiftShopPopupControllerAbstract(
            kChipCategory, gifts.isNull() ? nullptr : gifts->GetShopItemInfoByType(kChipCategory), receivers,
            kShopModeGive, m_spIdentity)),
        Poco::AutoPtr<storage::CBaseInfo>());
}

// Unlike GiveChips, this has no branch for the user's own profile: the shop opens with the given
// player as its one receiver, whoever that is.
void CProfilePopupControllerAbstract::GiveGifts(storage::CPlayerPtr player)
{
    QV_LOG_DEBUG("GiveGifts, go open GiftsShop");
    Core()->PlaySound(kButtonSound, false);
    CGiftShopPopupControllerAbstract::ReceiverList receivers(new std::vector<storage::CPlayerPtr>{player});
    Poco::SharedPtr<manager::CGiftManager> gifts = Core()->GetGiftManager();
    CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<CBasePopupController>(new CGiftShopPopupControllerAbstract(
            kPopularCategory, gifts.isNull() ? nullptr : gifts->GetShopItemInfoByType(kPopularCategory),
            receivers, kShopModeGive, m_spIdentity)),
        Poco::AutoPtr<storage::CBaseInfo>());
}

void CProfilePopupControllerAbstract::GiveLike()
{
    Core()->PlaySound(kButtonSound, false);
    // Dims the button before the request goes out, as a like has no overlay to show that it is
    // pending. A failed reply brings it back through SetLikeButtonToNormal.
    if (ui::CPlayerProfileDetailsLayerAbstract* tab =
            m_pPopup ? m_pPopup->GetPlayerProfileDetailsLayer() : nullptr)
        tab->SetLikeButtonToDim();
    Poco::AutoPtr<manager::CPlayerManager> players = Core()->GetPlayerManager();
    if (!players.isNull() && !m_spPlayer.isNull())
        players->SetUserLikeFriend(NewTaskId(), this, std::vector<long long>{m_spPlayer->GetPid()});
    QV_LOG_DEBUG("Give like to this player(s)");
}

void CProfilePopupControllerAbstract::AddFriend()
{
    Poco::AutoPtr<manager::CCore> core = Core();
    core->PlaySound(kButtonSound, false);
    // Stays up until the kOpAddFriend reply, which takes it down on success and on failure alike.
    ShowLoading();
    Poco::AutoPtr<manager::CPlayerManager> players = core->GetPlayerManager();
    if (!players.isNull() && !m_spPlayer.isNull())
        players->SetUserAddFriend(NewTaskId(), this, m_spPlayer->GetPid());
    // Records the press, not the outcome: the event is sent before any reply is known.
    if (Poco::SharedPtr<manager::CGAManager> ga = core->GetGAManager())
        ga->SendEvent(kGACategoryFriend, kGAActionAddFriend, "");
}

void CProfilePopupControllerAbstract::UpdateUserName(std::string name)
{
    // Only an empty name is refused here, without a request or an overlay. Any other name, even a
    // single space, goes to the server to be judged.
    if (name.empty())
    {
        // The title says what went wrong; a network title here would send the user looking
        // for a connection fault.
        PopMessage(MessageInfo(kInvalidNameTitle, "Invalid username, please choose another."));
        return;
    }
    ShowLoading();
    Poco::AutoPtr<manager::CPlayerManager> players = Core()->GetPlayerManager();
    if (!players.isNull())
        players->SetUserName(NewTaskId(), this, name);
}

void CProfilePopupControllerAbstract::UpdateUserProfilePic()
{
    QV_LOG_DEBUG("UpdateUserProfilePic");
}

// Opens the way to another player's profile: the kOpPlayerByPid reply queues a new popup for that
// player and closes this one.
void CProfilePopupControllerAbstract::GetPlayerByPid(unsigned long long pid)
{
    ShowLoading();
    Poco::AutoPtr<manager::CPlayerManager> players = Core()->GetPlayerManager();
    if (!players.isNull())
        players->GetPlayerByPid(NewTaskId(), this, static_cast<long long>(pid));
}

void CProfilePopupControllerAbstract::ConnectFB()
{
    Poco::AutoPtr<manager::CCore> core = Core();
    core->PlaySound(kButtonSound, false);
    // The log-in runs on after this returns and continues in OnActionCompleted, so this object
    // must withdraw as handler when it is destroyed.
    CFacebookConnect::Connect(this, this);
}

void CProfilePopupControllerAbstract::OnPopupEvent(std::string popupTag, int button)
{
    std::cout << "CProfilePopupControllerAbstract::OnPopupEvent. PopupTag = " << popupTag
              << " ButtonType = " << button << std::endl;
    // The tag is logged but not checked, so a Yes from whichever popup reports here changes the
    // account. A second kind of question with this listener would have to be told apart by its tag
    // first.
    if (button == CGenericPopupController::kYes)
        CFacebookConnect::ChangeAccount(this);
}

void CProfilePopupControllerAbstract::JoinTable()
{
    ShowLoading();
    Core()->PlaySound(kButtonSound, false);
    Poco::SharedPtr<manager::CInGameManager> game = Core()->GetInGameManager();
    // Only asks for the table; nothing is entered yet. The kOpGetTable reply brings the table
    // mode, and ApplyGetTable decides from it whether the user may go in.
    if (!game.isNull() && !m_spPlayer.isNull())
        game->GetTable(NewTaskId(), this, m_iRoomId, 0, m_spPlayer->GetPlaying().GetTableId(),
                       m_spPlayer->GetPlaying().GetGamebleId());
    QV_LOG_DEBUG("JoinTable, join player table");
}

// Does nothing here. When ApplyGetTable calls it, the table mode, table id and gamble id members
// have already been filled from the reply.
void CProfilePopupControllerAbstract::GoToGame() {}

// ---- replies ----

void CProfilePopupControllerAbstract::OnActionCompleted(int code, int operation,
                                                        Poco::AutoPtr<storage::CAbstractManagerData>)
{
    Poco::AutoPtr<manager::CCore> core = Core();
    // Connecting takes two steps: a successful log-in starts reading the Facebook user, and the
    // completed read then links the account.
    if (operation == kOpFbLogin)
    {
        // A log-in that did not succeed ends the chain here, before the overlay is raised, so
        // there is nothing to take down.
        if (code != 0)
            return;
        ShowLoading();
        CFacebookConnect::ReadUser();
    }
    else if (operation == kOpFbUserInfo)
    {
        CFacebookConnect::LinkAccount(this);
        UpdateCurrentSenceUserInfo();
    }
}

// Stores the table from the reply and either enters it or explains why not. Mode 0 is open to
// everybody. Mode 1 turns away only a player whose status is exactly NOT_FRIEND, so an unknown
// status still gets in. Mode 2 leads to the message whatever the status.
void CProfilePopupControllerAbstract::ApplyGetTable(Poco::AutoPtr<server::CQVServerData> data)
{
    auto* action =
        data.isNull() ? nullptr : dynamic_cast<storage::CActionGameGetTable*>(data->GetAction().get());
    if (!action)
        return;
    Poco::SharedPtr<storage::CTable> table = action->GetTable();
    // These members are set before the access check because GoToGame takes no arguments and has to
    // find the table in them.
    m_iTableMode = table.isNull() ? 0 : table->GetTableMode();
    m_llTableId = table.isNull() ? 0 : static_cast<long long>(table->GetTableId());
    m_iGambleId = action->GetGambleId();
    const bool notFriend = m_eStatus == storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_NOT_FRIEND;
    if (m_iTableMode == 0 || (m_iTableMode == 1 && !notFriend))
    {
        GoToGame();
        return;
    }
    // Reached with mode 1 and no friendship, or with another nonzero mode. For instance, mode 3
    // shows nothing to a friend, but shows the message to somebody who is not a friend.
    if (!notFriend && m_iTableMode != 2)
        return;
    const std::string name = m_spPlayer.isNull() ? std::string() : m_spPlayer->GetName();
    Poco::AutoPtr<storage::CGenericPopupInfo> info =
        MessageInfo("", "This is a private table for " + name + "'s friends only. Add " + name +
                            " as your friend in order to join the table.");
    info->SetOkButtonText("Close");
    PopMessage(info);
}

// Compares the pid in the reply's record with the shown player's. For a profile of pid 7, a stat
// reply with pid 9 is refused, while one without a stat record is accepted: an error reply may
// lack the record, yet must still be handled and clear the overlay.
bool CProfilePopupControllerAbstract::IsAboutThisPlayer(int operation, server::CQVServerData& reply) const
{
    if (m_spPlayer.isNull())
        return true;
    const long long pid = m_spPlayer->GetPid();
    // Generic because the record types are unrelated here; each one only needs a GetPid.
    auto about = [pid](const auto* record) { return !record || record->GetPid() == pid; };
    switch (operation)
    {
    case kOpPlayerInfo:
        return about(Query<storage::CGetInfoPlayerInfo>(reply, storage::CGetInfoPlayerInfo::NAME));
    case kOpUserStat:
    case kOpOwnStat:
    case kOpProfileStat:
    case kOpOwnProfileStat:
        return about(Query<storage::CGetInfoUserStatList>(reply, storage::CGetInfoUserStatList::NAME));
    case kOpUserTrophy:
    case kOpOwnTrophy:
        return about(Query<storage::CGetInfoUserTrophyList>(reply, storage::CGetInfoUserTrophyList::NAME));
    case kOpUserGift:
    case kOpOwnGift:
        return about(Query<storage::CGetInfoUserGiftList>(reply, storage::CGetInfoUserGiftList::NAME));
    case kOpAddFriend:
    {
        // A friend request is found in the reply's action, not in the map that Query searches, and
        // its target is read with GetTpid.
        const auto* request = dynamic_cast<const storage::CActionUserAddFriend*>(reply.GetAction().get());
        return !request || request->GetTpid() == pid;
    }
    // The remaining operations are not compared. For kOpPlayerByPid that is essential: its reply
    // normally describes somebody other than the player shown here.
    default:
        return true;
    }
}

// Handles replies in a fixed order: drop those about another player, settle the table request,
// choose what happens to the overlay, run the shared error handling, then refresh the view or undo
// the press. A new operation needs a case in both switches, since the first one returns on codes
// it does not list.
void CProfilePopupControllerAbstract::OnServerCompleted(
    int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
    Poco::AutoPtr<server::CQVServerData> data)
{
    // The requests name the player they ask about: a reply about anybody else answers another
    // profile's request, and nothing of it (data, error, overlay) belongs to this one.
    if (!data.isNull() && !IsAboutThisPlayer(operation, *data))
    {
        QV_LOG_DEBUG("CProfilePopupControllerAbstract: a reply of operation %d about another player is ignored",
                     operation);
        return;
    }
    // Handled apart because the overlay must be gone before the game is entered or the
    // private-table message appears; the operations below remove it last.
    if (operation == kOpGetTable)
    {
        RemoveLoading();
        if (!HandleGeneralServerErr(code, communicator, data))
            ApplyGetTable(data);
        return;
    }

    // Must mirror the request methods: those that call ShowLoading keep this true, while the
    // own-user refreshes and the like turn it off. Otherwise a quiet reply could take down an
    // overlay raised for another request.
    bool removeLoading = true;
    switch (operation)
    {
    case kOpPlayerInfo:
    case kOpUserStat:
    case kOpUserTrophy:
    case kOpUserGift:
    case kOpProfileStat:
    case kOpAddFriend:
    case kOpAddFbFriend:
    case kOpPlayerByPid:
    case kOpRename:
        break;
    case kOpOwnStat:
    case kOpOwnTrophy:
    case kOpOwnGift:
    case kOpOwnProfileStat:
    case kOpLike:
        removeLoading = false;
        break;
    // Unlisted operations leave before the error handling, so a failure among them shows no
    // message from here.
    default:
        return;
    }
    // Keep this controller alive through a reply that closes its popup.
    Poco::AutoPtr<CProfilePopupControllerAbstract> self(this, true);
    // Tells the friend-request branch whether the shared handling already showed a message, so
    // that the user does not get two for one refusal.
    bool policyShown = false;
    // The error handling runs first, even without data. Missing data then also counts as failure,
    // which is what allows the success branch to dereference it.
    const bool failed = HandleGeneralServerErr(code, communicator, data, policyShown) || data.isNull();
    if (!failed)
    {
        server::CQVServerData& reply = *data;
        switch (operation)
        {
        case kOpPlayerInfo:
            if (m_pPopup && m_pPopup->GetPlayerProfileDetailsLayer())
                if (auto* info = Query<storage::CGetInfoPlayerInfo>(reply, storage::CGetInfoPlayerInfo::NAME))
                    m_pPopup->GetPlayerProfileDetailsLayer()->RefreshUserInfo(info->GetPlayer());
            break;
        // The user's own reply and another player's share one path; for the own profile it
        // replaces the cached figures drawn when the request was sent.
        case kOpUserStat:
        case kOpOwnStat:
            if (auto* stats =
                    Query<storage::CGetInfoUserStatList>(reply, storage::CGetInfoUserStatList::NAME))
                RefreshStat(stats->GetGeneralStat(), stats->GetJResponse());
            break;
        case kOpUserTrophy:
        case kOpOwnTrophy:
            if (m_pPopup)
                if (auto* list =
                        Query<storage::CGetInfoUserTrophyList>(reply, storage::CGetInfoUserTrophyList::NAME))
                    m_pPopup->RefreshTrophyList(list->GetUserTrophyList());
            break;
        case kOpUserGift:
        case kOpOwnGift:
            if (ui::CPlayerProfileGiftsLayerAbstract* tab =
                    m_pPopup ? m_pPopup->GetPlayerProfileGiftsLayer() : nullptr)
                if (auto* list =
                        Query<storage::CGetInfoUserGiftList>(reply, storage::CGetInfoUserGiftList::NAME))
                {
                    Poco::SharedPtr<manager::CGameInfoManager> info = Core()->GetGameInfoManager();
                    tab->RefreshGiftsList(list->GetUserGiftList(),
                                          info.isNull() ? nullptr : info->GetItemMap());
                }
            break;
        case kOpProfileStat:
        case kOpOwnProfileStat:
            if (ui::CPlayerProfileDetailsLayerAbstract* tab =
                    m_pPopup ? m_pPopup->GetPlayerProfileDetailsLayer() : nullptr)
                if (auto* stats =
                        Query<storage::CGetInfoUserStatList>(reply, storage::CGetInfoUserStatList::NAME))
                    tab->UpdateStat(stats->GetGeneralStat(), GetGameUserStat(stats->GetJResponse()));
            break;
        case kOpAddFriend:
            // Once the request is accepted the button goes for good, whereas a refusal only
            // enables it again.
            if (m_pPopup && m_pPopup->GetPlayerProfileDetailsLayer())
                m_pPopup->GetPlayerProfileDetailsLayer()->RemoveAddFriendButton();
            break;
        case kOpLike:
            UpdateCurrentSenceUserInfo();
            break;
        case kOpAddFbFriend:
            PopMessage(MessageInfo("Facebook", "Connect Success."));
            if (m_pPopup && m_pPopup->GetPlayerProfileDetailsLayer())
                m_pPopup->GetPlayerProfileDetailsLayer()->UpdateDataAfterConnectFB();
            break;
        case kOpPlayerByPid:
            if (m_pPopup)
            {
                // Only the player record is required. Without a like record the new profile starts
                // as not liked, and without a status record its friendship is unknown.
                auto* info = Query<storage::CGetInfoPlayerInfo>(reply, storage::CGetInfoPlayerInfo::NAME);
                auto* like = Query<storage::CGetInfoUserLikeStatus>(reply, "user_like_status");
                auto* status = Query<storage::CGetInfoUserFriendStatus>(reply, "user_friend_status");
                if (info && !info->GetPlayer().isNull())
                {
                    // Goes through MakeController so that a replaced factory also applies here.
                    // The in-game identity of this profile is not passed on.
                    Poco::AutoPtr<CBasePopupController> next(
                        MakeController(info->GetPlayer(), like ? like->GetIsLiked() : false,
                                       status ? status->GetStatus()
                                              : storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN,
                                       Poco::SharedPtr<storage::CInGameIdentity>(), true));
                    // Queued before this popup closes. While this profile is up, AddPopup only
                    // stores the entry; the close then moves the queue on at the next frame, after
                    // any popups already waiting.
                    CPopupQueueController::GetInstance()->AddPopup(
                        next, Poco::AutoPtr<storage::CBaseInfo>(new storage::CBaseInfo()), true);
                    // Closing can lead to OnPopupClose, which clears m_pPopup, so the view must
                    // not be used after this call. It can also drop the queue's hold on this
                    // controller, and the self reference then keeps it alive.
                    m_pPopup->ClosePopup();
                }
            }
            break;
        case kOpRename:
            UpdateCurrentSenceUserInfo();
            break;
        default:
            break;
        }
    }
    else if (operation == kOpLike)
    {
        // The like did not count: give the button and the count back.
        if (m_pPopup && m_pPopup->GetPlayerProfileDetailsLayer())
            m_pPopup->GetPlayerProfileDetailsLayer()->SetLikeButtonToNormal();
    }
    else if (operation == kOpAddFriend)
    {
        // The tab disabled the button on the press; a refused request may be asked again.
        if (m_pPopup && m_pPopup->GetPlayerProfileDetailsLayer())
            m_pPopup->GetPlayerProfileDetailsLayer()->SetAddFriendButtonToNormal();
        // Most refusals (a player without an account, friends already) get no popup from the
        // shared policy: say here that the request did not go through.
        if (!policyShown)
            PopMessage(MessageInfo(kAddFriendTitle, AddFriendFailureText(data)));
    }
    // Comes last, after the view has been refreshed or the press undone, and on failure as well,
    // so that an error does not leave the overlay up.
    if (removeLoading)
        RemoveLoading();
}

// Undoes what Run set up. Clearing m_pPopup makes later replies skip the view and keeps the
// destructor from releasing it a second time; a repeated call finds null and returns.
void CProfilePopupControllerAbstract::OnPopupClose()
{
    if (!m_pPopup)
        return;
    m_pPopup->SetPopupListener(nullptr);
    m_pPopup->release();
    m_pPopup = nullptr;
}

} // namespace controller
} // namespace QVTemplate
