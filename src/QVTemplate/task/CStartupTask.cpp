/*
 * Takes the app from launch to a signed-in player in a fixed chain of blocking steps, stopping at
 * the first one that fails. Run asks the server for client info, prepares the local tables, fills
 * them from the server, registers the device if it has no token, sends the push token and finally
 * loads the user's data. The steps hand results on through members and the user defaults: the data
 * versions and the open static store go from InitGame to UpdateStaticData, and the player id goes
 * from Register to GetUserInfo. A failing step leaves its reason in m_iErrCode and, for server
 * failures, the communicator in m_spErrSC.
 */
#include "QVTemplate/task/CStartupTask.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/shop/IQVShop.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/storage/model/user/CAccountInfo.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoItemList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoLvlList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame1Info.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame2Info.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame3Info.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoRoomList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoShopItemList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoSuggestGiftList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoTrophyList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoVipList.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "app/Config.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/action/user/CActionUserLogin.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoClientInfo.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoFreeGiftList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPUpsellList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIncentiveInfo.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserPasscode.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserStatList.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"

#include <Poco/Mutex.h>

#include <ctime>
#include <sstream>
#include <iostream>

using QVFramework::IQVUserDefault;

namespace QVTemplate { namespace task {

namespace {

const int eOP_STARTUP_TASK = 3;
const int eOP_UPDATE_GCMDT_USER_STARTUP = 30;

// Guards the two variables below, which all startup tasks share.
Poco::FastMutex s_gambleMutex;
std::vector<int> s_gambleIds;
// Tells a list that was never set from one that was set to empty; an empty list that was set is
// returned as it is.
bool s_gambleIdsSet = false;

QVFramework::IQVShop* Shop()
{
    return QVFramework::CQVShopFactory::GetInstance(static_cast<QVFramework::CQVShopFactory::EQVShop>(Config::s_eQVShop));
}

// Poco's cast keeps the release policy of the pointer it starts from, so a query cast from the
// base type has this type and not a plain SharedPtr<Q>.
template <class Q>
using QueryPtr = Poco::SharedPtr<Q, Poco::ReferenceCounter, Poco::ReleasePolicy<server::CQVServerDataGetInfo>>;

// Looks a query up by its NAME in the reply and casts it to its own type. The result is null when
// there is no reply, no such entry, or an entry of another type, so callers test one pointer for
// all three.
template <class Q>
QueryPtr<Q> FindQuery(server::CQVServerDataPtr data)
{
    if (data.isNull())
        return QueryPtr<Q>();
    auto& queries = data->GetGetInfoMap();
    auto found = queries.find(Q::NAME);
    return found == queries.end() ? QueryPtr<Q>() : found->second.template cast<Q>();
}

// One store call on a query's result; a missing result counts as a failed store.
template <class Q, class F>
int Store(QueryPtr<Q> query, F insert)
{
    return query.isNull() ? -1 : insert(*query);
}

void Print(const char* line)
{
    std::cout << line << std::endl;
}

} // namespace

// The update flag and incentive start at 0 and stay there when the server sends nothing for them,
// which later reads as no update and no reward.
CStartupTask::CStartupTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                           ITaskHandler* handler)
    : CBaseTask(taskId, group, eOP_STARTUP_TASK, handler),
      m_iErrCode(eERR_NONE),
      m_iUpdateFlag(0),
      m_llLinkFbIncentive(0),
      m_bIsActNew(false),
      m_iServerDataVer(0),
      m_iServerItemVer(0),
      m_bUpdateStaticData(true),
      m_bUpdateItemData(true),
      m_iResult(0)
{
}

CStartupTask::~CStartupTask() {}

// The list and its flag change under one lock, so a reader never sees the flag raised with the old
// list.
void CStartupTask::SetSupportedGambleIds(const std::vector<int>& ids)
{
    Poco::FastMutex::ScopedLock lock(s_gambleMutex);
    s_gambleIds = ids;
    s_gambleIdsSet = true;
}

// Falls back in three steps: the list set explicitly, then the list of a running core, then the
// one configured id. UpdateStaticData and GetUserInfo both use it to name the games they ask
// about.
std::vector<int> CStartupTask::GetSupportedGambleIds()
{
    {
        // The inner block ends the lock before the core is asked, so the mutex is not held during
        // that call.
        Poco::FastMutex::ScopedLock lock(s_gambleMutex);
        if (s_gambleIdsSet)
            return s_gambleIds;
    }
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    return core.isNull() ? std::vector<int>{Config::s_iGambleId} : core->GetSupportedGambleIdList();
}

int CStartupTask::Run()
{
    // The order matters: the tables must exist before they are filled, and GetUserInfo reads the
    // player id that Register stores. The && skips the remaining steps after a failure, so
    // m_iErrCode still names the first one.
    const bool started = InitGame() && CreateGameDB() && UpdateStaticData() && Register() && SendAPN() && GetUserInfo();
    // Normally empty by now. If CreateGameDB or the static data request failed, the store opened
    // by InitDB is still held, and this releases it.
    m_spStaticData = nullptr;
    if (started)
    {
        // Only a complete start moves the timestamp and resets the popup flags; a failed one
        // leaves both as they were.
        Poco::SharedPtr<manager::CAppsManager> apps = m_spCoreManagerGroup->GetAppsManager();
        apps->SetLastStartUpTs(static_cast<int>(::time(nullptr)));
        apps->ResetPopupFlags();
        return m_iResult;
    }
    return -1;
}

// Posts and judges a request that startup can't do without. A negative retries leaves the
// communicator's own retry count alone, while 0 or more replaces it. True also guarantees a
// non-null reply, which is why callers read GetServerData afterwards without testing it.
bool CStartupTask::PostOrFail(server::CQVServerCommunicatorPtr communicator, int retries)
{
    if (retries >= 0)
        communicator->SetRetryCount(retries);
    communicator->Post();
    server::CQVServerDataPtr data = communicator->GetServerData();
    // A reply with a salt refuses the request, whatever its "suc" says (a session the server no
    // longer knows): the controller's error policy then forgets the log-in and offers the restart.
    if (!data.isNull() && data->GetSuc() && data->GetSalt().empty())
        return true;
    m_iErrCode = eERR_SERVER;
    // Kept so that whoever handles the error can look at the request and reply that caused it.
    m_spErrSC = communicator;
    return false;
}

// Decides whether this app version may go on, before any table is touched or the user is
// registered. On success it ends by opening the static store through InitDB.
bool CStartupTask::InitGame()
{
    Print("CStartupTask::InitGame");
    Poco::SharedPtr<manager::CAppsManager> apps = m_spCoreManagerGroup->GetAppsManager();
    apps->SendInstallTrack();
    apps->SendLaunchTrack();

    server::CQVServerCommunicatorPtr communicator =
        m_spCoreManagerGroup->GetGeneralAPI()->GetClientInfo(0, apps->GetAppsVersion());
    if (!PostOrFail(communicator, 0))
        return false;
    server::CQVServerDataPtr data = communicator->GetServerData();
    auto clientInfo = FindQuery<storage::CGetInfoClientInfo>(data);
    // A reply without client info is not an error: m_iUpdateFlag keeps its 0 and the start
    // continues as if no update were offered.
    if (!clientInfo.isNull())
    {
        m_iUpdateFlag = clientInfo->GetUpdateFlag();
        m_strAppStoreLink = clientInfo->GetAppStoreLink();
    }
    // Flag 1 ends the start here with eERR_UPDATE_REQUIRED, the store link already being in
    // m_strAppStoreLink.
    if (m_iUpdateFlag == 1)
    {
        Print("Need Force Update . ");
        m_iErrCode = eERR_UPDATE_REQUIRED;
        return false;
    }
    // Flag 2 only leaves a note and the link with the apps manager; the start carries on.
    if (m_iUpdateFlag == 2)
    {
        apps->SetPopOptionalUpdate(true);
        apps->SetAppStoreLink(m_strAppStoreLink);
    }
    // Held in members for now. UpdateStaticData writes them to the user defaults once the matching
    // tables are filled.
    m_iServerDataVer = data->GetDataVer();
    m_iServerItemVer = data->GetItemVer();
    apps->SetServerDataVer(m_iServerDataVer);
    return InitDB(true);
}

// Creates the tables for the sets whose update flags are on. With force both flags are raised
// first, so UpdateStaticData will request and store both sets; without it they keep their values.
bool CStartupTask::InitDB(bool force)
{
    if (force)
    {
        m_bUpdateStaticData = true;
        m_bUpdateItemData = true;
    }
    // The same store object fills the tables afterwards: the file is opened once per start.
    m_spStaticData = new storage::CStaticDataProcessor();
    if (m_spStaticData->CreateTables(m_bUpdateStaticData, m_bUpdateItemData) < 0)
    {
        // Let go at once, so a store whose tables could not be made is not used for filling.
        m_spStaticData = nullptr;
        Print("Create Static Data Table Fail!");
        m_iErrCode = eERR_LOCAL_DB;
        return false;
    }
    return true;
}

// Creates the local game tables once per installation's user defaults; later starts see the flag
// and return early.
bool CStartupTask::CreateGameDB()
{
    Poco::SharedPtr<IQVUserDefault> store = m_spCoreManagerGroup->GetUserDefault();
    bool created = false;
    store->GetBool(QVFramework::eUSERDEFAULT_GAME_DB_CREATED, created);
    if (created)
        return true;
    Poco::SharedPtr<storage::CGameDataProcessor> gameData = m_spCoreManagerGroup->GetGameDataProcessor();
    if (gameData.isNull() || gameData->CreateTables() < 0)
    {
        Print("Create Game DB Table Fail!");
        m_iErrCode = eERR_LOCAL_DB;
        return false;
    }
    // Written only after the tables exist, so a failed creation is tried again at the next start.
    store->SetBool(QVFramework::eUSERDEFAULT_GAME_DB_CREATED, true);
    return true;
}

// Downloads the static and item sets in one request and stores them as two separate blocks. Each
// block has its own sum and version, so an item failure ends the start but leaves the static
// version already recorded.
bool CStartupTask::UpdateStaticData()
{
    Print("CStartupTask::UpdateStaticData");
    server::CQVServerCommunicatorPtr communicator = m_spCoreManagerGroup->GetGeneralAPI()->GetStaticData(
        0, m_bUpdateStaticData, m_bUpdateItemData, GetSupportedGambleIds());
    if (!PostOrFail(communicator, 0))
        return false;
    Poco::SharedPtr<IQVUserDefault> store = m_spCoreManagerGroup->GetUserDefault();
    server::CQVServerDataPtr data = communicator->GetServerData();
    Poco::SharedPtr<storage::CStaticDataProcessor> held;
    // After the swap the member is null and the local pointer owns the store, so the early returns
    // below release it too.
    held.swap(m_spStaticData); // closed when the fill ends
    // Covers a call made without a store left by InitDB.
    if (held.isNull())
        held = new storage::CStaticDataProcessor();
    storage::CStaticDataProcessor& staticData = *held;
    if (m_bUpdateStaticData)
    {
        // Adds up the store results instead of stopping at the first bad one, so the remaining
        // lists are still inserted. For example, a reply lacking only the VIP list, with the other
        // inserts returning 0, gives -1 and fails the step.
        int sum = 0;
        auto rooms = FindQuery<storage::CGetInfoRoomList>(data);
        if (rooms.isNull())
            sum += -1;
        else
        {
            // The room list is stored as the text of its whole response, so it can't go through
            // Store with a parsed list like the others.
            std::ostringstream text;
            text << rooms->GetResponse();
            sum += staticData.InsertRoomList(text.str());
        }
        sum += Store(FindQuery<storage::CGetInfoMiniGame1Info>(data), [&](storage::CGetInfoMiniGame1Info& q) { return staticData.InsertMiniGame(q.GetMiniGameList()); });
        sum += Store(FindQuery<storage::CGetInfoMiniGame2Info>(data), [&](storage::CGetInfoMiniGame2Info& q) { return staticData.InsertMiniGame(q.GetMiniGameList()); });
        sum += Store(FindQuery<storage::CGetInfoMiniGame3Info>(data), [&](storage::CGetInfoMiniGame3Info& q) { return staticData.InsertMiniGame(q.GetMiniGameList()); });
        sum += Store(FindQuery<storage::CGetInfoLvlList>(data), [&](storage::CGetInfoLvlList& q) { return staticData.InsertLevelList(q.GetLevelList()); });
        sum += Store(FindQuery<storage::CGetInfoVipList>(data), [&](storage::CGetInfoVipList& q) { return staticData.InsertVipList(q.GetVipList()); });
        sum += Store(FindQuery<storage::CGetInfoTrophyList>(data), [&](storage::CGetInfoTrophyList& q) { return staticData.InsertTrophyList(q.GetTrophyList()); });
        if (sum < 0)
        {
            Print("Insert Data Fail! Return code < Success");
            m_iErrCode = eERR_LOCAL_DB;
            return false;
        }
        // Comes after the check on purpose: a version saved before a failed fill would claim data
        // the tables don't hold.
        store->SetInt(QVFramework::eUSERDEFAULT_STATIC_DATA_VERSION, m_iServerDataVer);
    }
    if (m_bUpdateItemData)
    {
        int sum = 0;
        // The lambda captures by reference, which is fine because Store runs it before returning.
        sum += Store(FindQuery<storage::CGetInfoItemList>(data), [&](storage::CGetInfoItemList& q) { return staticData.InsertItemList(q.GetItemList()); });
        sum += Store(FindQuery<storage::CGetInfoShopItemList>(data), [&](storage::CGetInfoShopItemList& q) { return staticData.InsertShopItemList(q.GetItemCateList()); });
        sum += Store(FindQuery<storage::CGetInfoSuggestGiftList>(data), [&](storage::CGetInfoSuggestGiftList& q) { return staticData.InsertSuggestGiftList(q.GetSuggestGiftList()); });
        if (sum < 0)
        {
            Print("Insert Item Fail! Return code < Success");
            m_iErrCode = eERR_LOCAL_DB;
            return false;
        }
        store->SetInt(QVFramework::eUSERDEFAULT_ITEM_DATA_VERSION, m_iServerItemVer);
    }
    return true;
}

// Makes sure the device has a player id and token, and gives both to the shop. A stored token
// alone decides that the device is registered; the server is not asked here whether it still
// accepts it, so a refusal first shows in a later request such as GetUserInfo.
bool CStartupTask::Register()
{
    Print("CStartupTask::Login");
    Poco::SharedPtr<IQVUserDefault> store = m_spCoreManagerGroup->GetUserDefault();
    std::string token;
    store->GetString(QVFramework::eUSERDEFAULT_TOKEN, token);
    if (!token.empty())
    {
        long long pid = 0;
        store->GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, pid);
        QV_LOG_DEBUG("CStartupTask::Register; pid=%s", std::to_string(pid).c_str());
        Shop()->SetToken(token);
        // The shop takes the id as decimal text, so 42 becomes "42".
        Shop()->SetUserId(std::to_string(pid));
        Print("User Already Registered. Skip Register");
        return true;
    }

    server::CQVServerCommunicatorPtr communicator = m_spCoreManagerGroup->GetUserAPI()->Register(0, false);
    if (!PostOrFail(communicator, 0))
    {
        QV_LOG_DEBUG("Login Fail");
        return false;
    }
    // Null when the reply's action is missing or of another type; the next test treats that like
    // an empty token.
    Poco::SharedPtr<storage::CActionUserLogin> login =
        communicator->GetServerData()->GetAction().cast<storage::CActionUserLogin>();
    if (login.isNull() || login->GetToken().empty())
    {
        // A success without a token would leave the device signed in as nobody.
        QV_LOG_DEBUG("Login Fail");
        m_iErrCode = eERR_SERVER;
        m_spErrSC = communicator;
        return false;
    }
    m_bIsActNew = login->GetNew();
    // Player ids are 64-bit end to end.
    store->SetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, login->GetPid());
    store->SetString(QVFramework::eUSERDEFAULT_TOKEN, login->GetToken());
    // The account in memory gets the token as well, since the user defaults alone would not update
    // it. The account manager may be absent.
    if (!m_spCoreManagerGroup->GetAccountManager().isNull())
        m_spCoreManagerGroup->GetAccountManager()->GetAccInfo()->SetToken(login->GetToken());
    m_spCoreManagerGroup->GetAppsManager()->UpdateAndroidNotificationToken(false);
    QV_LOG_DEBUG("CStartupTask::Register; pid=%s", std::to_string(login->GetPid()).c_str());
    QV_LOG_DEBUG("CStartupTask::Register; OpenUDID=%s", login->GetOpenUDID().c_str());
    const std::string openUdid = utils::CSystemUtilFactory::GetSystemUtils()->GetOpenUDID();
    Shop()->SetToken(login->GetToken());
    Shop()->SetUserId(std::to_string(login->GetPid()));
    Shop()->SetOpenUdid(openUdid);
    QV_LOG_DEBUG("CStartupTask::Register; strOpenUDID=%s", openUdid.c_str());
    QV_LOG_DEBUG("Login Success");
    return true;
}

// Tells the server the push token, if there is one. It returns true whatever happens, because a
// start must not fail over notifications.
bool CStartupTask::SendAPN()
{
    Print("CStartupTask::SendAPN");
    std::string pushToken;
    m_spCoreManagerGroup->GetUserDefault()->GetString(QVFramework::eUSERDEFAULT_PUSH_TOKEN, pushToken);
    if (pushToken.empty())
        return true;
    server::CQVServerCommunicatorPtr communicator = m_spCoreManagerGroup->GetUserAPI()->UpdateGcmdt(
        eOP_UPDATE_GCMDT_USER_STARTUP, pushToken, 1, Config::s_bIsAmazon, false);
    // Posts directly instead of through PostOrFail, so a failure leaves m_iErrCode and m_spErrSC
    // untouched and the communicator keeps its own retry count.
    communicator->Post();
    server::CQVServerDataPtr data = communicator->GetServerData();
    if (!data.isNull() && data->GetSuc())
        QV_LOG_DEBUG("SendAPN Success");
    else
        QV_LOG_DEBUG("SendAPN Fail");
    return true;
}

// Loads the user's data with several extra queries riding on one user info request, then spreads
// the results over the managers. Register must have run before, as the player id comes from the
// user defaults.
bool CStartupTask::GetUserInfo()
{
    Print("CStartupTask::GetUserInfo");
    Poco::SharedPtr<IQVUserDefault> store = m_spCoreManagerGroup->GetUserDefault();
    long long pid = 0;
    store->GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, pid);

    server::CQVServerCommunicatorPtr communicator = m_spCoreManagerGroup->GetUserAPI()->UpdateUserInfo(0, false);
    server::CQVServerDataPtr data = communicator->GetServerData();
    // Held as base pointers because AddGetInfo takes that type. The reply object and these locals
    // share the same queries, so the results are read back through the locals after the post, with
    // no lookup by name.
    Poco::SharedPtr<server::CQVServerDataGetInfo> passcode(new storage::CGetInfoUserPasscode());
    Poco::SharedPtr<server::CQVServerDataGetInfo> upsell(new storage::CGetInfoIAPUpsellList(1));
    Poco::SharedPtr<server::CQVServerDataGetInfo> stats(new storage::CGetInfoUserStatList(GetSupportedGambleIds(), pid));
    Poco::SharedPtr<server::CQVServerDataGetInfo> incentive(
        new storage::CGetInfoIncentiveInfo(storage::CGetInfoIncentiveInfo::eTYPE_FB_LINK));
    Poco::SharedPtr<server::CQVServerDataGetInfo> freeGifts(new storage::CGetInfoFreeGiftList());
    // The queries have to be attached before the post, or the request would go out without them.
    data->AddGetInfo(passcode);
    data->AddGetInfo(upsell);
    data->AddGetInfo(stats);
    data->AddGetInfo(incentive);
    data->AddGetInfo(freeGifts);
    // Only a refused or failed request ends the step. A query whose cast yields null is just
    // skipped below.
    if (!PostOrFail(communicator, 0))
    {
        Print("GetUserInfo Fail");
        return false;
    }

    if (auto code = passcode.cast<storage::CGetInfoUserPasscode>())
    {
        if (!m_spCoreManagerGroup->GetAccountManager().isNull())
            m_spCoreManagerGroup->GetAccountManager()->GetAccInfo()->SetPasscode(code->GetUserPasscode());
    }
    if (auto upsellList = upsell.cast<storage::CGetInfoIAPUpsellList>())
        m_spCoreManagerGroup->GetIAPManager()->UpdateIAPUpsellList(upsellList->GetType(), upsellList->GetIAPUpsellList());
    if (auto statList = stats.cast<storage::CGetInfoUserStatList>())
        m_spCoreManagerGroup->GetPlayerManager()->UpdateLocalUserStatList(statList->GetJResponse());
    if (auto info = incentive.cast<storage::CGetInfoIncentiveInfo>())
    {
        // Info and reward may each be missing, and then m_llLinkFbIncentive keeps its 0.
        if (!info->GetIncentiveInfo().isNull() && !info->GetIncentiveInfo()->GetReward().isNull())
            m_llLinkFbIncentive = info->GetIncentiveInfo()->GetReward()->GetChip();
    }
    // These two run on each successful load, whatever the single queries brought back.
    m_spCoreManagerGroup->GetPlayerManager()->UpdateClaimBigMoneyData(0, 0);
    m_spCoreManagerGroup->GetPlayerManager()->UpdateMainMenuAP(0, false);
    if (auto gifts = freeGifts.cast<storage::CGetInfoFreeGiftList>())
        m_spCoreManagerGroup->GetAppsManager()->SetFreeGiftIdList(gifts->GetFreeGiftList());
    Print("GetUserInfo Success");
    return true;
}

}} // namespace QVTemplate::task
