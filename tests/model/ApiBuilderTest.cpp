// The nine request builders: what each request carries, the golden getinfo texts of the
// composite requests, and the lobby and static-data bundles against the test server.
#include <gtest/gtest.h>
#include <functional>
#include <set>

#include "model/ModelTestUtil.h"
#include "proto/ProtoSupport.h"
#include "QVTemplate/server/api/CChatAPI.h"
#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/server/api/CInGameAPI.h"
#include "QVTemplate/server/api/CItemAPI.h"
#include "QVTemplate/server/api/CMiniGameAPI.h"
#include "QVTemplate/server/api/CNoticeAPI.h"
#include "QVTemplate/server/api/CPaymentAPI.h"
#include "QVTemplate/server/api/CSocietyAPI.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/action/user/CActionUserLogin.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseMhourBonusList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoChatroomInfo.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPUpsellList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoItemList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoLvlList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame1Info.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame2Info.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame3Info.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoNewsList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerDailyBonus.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoPromoInfo.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoRoomList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoShopItemList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoSuggestGiftList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoTrophyList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserMhourBonus.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoClientInfo.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoFreeGiftList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoGiftList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPProductList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIncentiveInfo.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoSocietyList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserLikeStatus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserPasscode.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserStatList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserTrophyList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserVIPPoint.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoVipList.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/TestServer.h"

using namespace QVTemplate::server;
using namespace QVTemplate::storage;

namespace {

// Checks the request builders first without a network and then against a live test server. The
// table builds each listed request and compares its operation, action and query names. The
// composite tests go one step further and compare the serialized getinfo text or the objects
// behind the queries. ServerBundles posts requests to a server run by the suite and reads the
// parsed records back through the queries held in the request's CQVServerData. The stored token is
// shared by all of this, so each server test signs in before it asks for anything.
struct BuilderCase
{
    const char* name;
    std::function<CQVServerCommunicatorPtr()> build;
    int operation;
    std::string command; // "controller/action", "" without an action
    std::string queries; // names in envelope order
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a test.
// It has to stay in the namespace of BuilderCase, or the case is printed as raw bytes.
void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.name; }

// The lambdas in kBuilders capture nothing, so the builders they call must have static storage.
CUserAPI userApi;
CGeneralAPI generalApi;
CInGameAPI inGameApi;
CItemAPI itemApi;
CMiniGameAPI miniGameApi;
CNoticeAPI noticeApi;
CPaymentAPI paymentApi;
CChatAPI chatApi;
CSocietyAPI societyApi;

// The third value is 2^32 + 5, too large for 32 bits. The player pointer is null, which is enough
// for requests that are built but not sent.
Poco::SharedPtr<CInGameIdentity> Identity()
{
    return Poco::SharedPtr<CInGameIdentity>(new CInGameIdentity(2, 1, 4294967301LL, 6, Poco::SharedPtr<CInGamePlayer>()));
}

// In each row the query names stand in alphabetical order, as the info map yields them, so a new
// query goes in by its name and not at the end. Rows for the same method with another flag pin the
// action it selects: UpdateGcmdt gives update_gcmdt for false and update_admdt for true, and
// LeaveGame gives leave_game or leave_after_game.
const BuilderCase kBuilders[] = {
    {"register", [] { return userApi.Register(0); }, 0, "user/login", ""},
    {"log in", [] { return userApi.Login(0, 4294967297ull, "123456"); }, 0, "user/login", ""},
    {"log in with Facebook", [] { return userApi.LoginWithFb(0, "fb", "tok"); }, 0, "user/login", ""},
    {"link Facebook", [] { return userApi.LinkFB(0, "fb", "name", "tok"); }, 0, "user/fb_link", ""},
    {"update user info", [] { return userApi.UpdateUserInfo(0); }, 0, "", "user_info"},
    {"friend list", [] { return userApi.GetFriendList(7, 1); }, 7, "", "user_friend_list"},
    {"friend requests", [] { return userApi.GetFriendRequestList(15); }, 15, "", "user_friend_request_list"},
    {"statistics", [] { return userApi.GetUserStatList(5, {2}, 9, new CGeneralStat, new Json::Value); }, 5, "", "user_stats"},
    {"trophies", [] { return userApi.GetUserTrophyList(5, 9, new std::vector<int>); }, 5, "", "user_trophy_list"},
    {"profile caches", [] { return userApi.GetProfileCacheListWithOutput(60, 9, new std::vector<int>, new CUserGiftList, CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED, {2}, new CGeneralStat, new Json::Value); },
     60, "", "user_gift_list,user_stats,user_trophy_list"},
    {"gifts", [] { return userApi.GetUserGiftList(5, 9, new CUserGiftList, CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED); }, 5, "", "user_gift_list"},
    {"vip data", [] { return userApi.GetUserVIPData(54); }, 54, "", "user_vip_point,vip_list"},
    {"add friend", [] { return userApi.SetUserAddFriend(12, 4294967297LL); }, 12, "user/add_friend", "user_friend_request_cnt"},
    {"remove friend request", [] { return userApi.SetUserRemoveFriend(22, 4294967297LL); }, 22, "user/remove_friend_request", "user_friend_request_cnt"},
    {"new user name", [] { return userApi.SetNewUserName(50, "Ann"); }, 50, "user/update_name", "user_info"},
    {"add Facebook friend", [] { return userApi.SetUserAddFbFriend(18, "fb", "tok"); }, 18, "user/add_fb_friend", ""},
    {"player by id", [] { return userApi.GetPlayerByPid(21, 9); }, 21, "", "user_friend_status,user_info,user_like_status"},
    {"daily bonus", [] { return userApi.ClaimDailyBonus(28); }, 28, "user/claim_daily_bonus", "user_info"},
    {"multi-hour bonus", [] { return userApi.ClaimMhourBonus(33); }, 33, "user/claim_mhour_bonus", "base_mhour_bonus_list,user_info,user_mhour_bonus"},
    {"like", [] { return userApi.SetUserLikeFriend(13, {1, 2}); }, 13, "user/like", ""},
    {"like at a table", [] { return userApi.SetUserLikeFriendInGame(23, {1}, 2, 3, 4, 5); }, 23, "user/like", ""},
    {"apple push token", [] { return userApi.UpdateApndt(30, "t", 1); }, 30, "user/update_apndt", ""},
    {"google push token", [] { return userApi.UpdateGcmdt(30, "t", 1, false); }, 30, "user/update_gcmdt", ""},
    {"amazon push token", [] { return userApi.UpdateGcmdt(56, "t", 1, true); }, 56, "user/update_admdt", ""},
    {"static data, nothing asked", [] { return generalApi.GetStaticData(0, false, false, {2}); }, 0, "", ""},
    {"static data, game data", [] { return generalApi.GetStaticData(0, true, false, {2}); }, 0, "",
     "lvl_list,minigame_1_info,minigame_2_info,minigame_3_info,room_list,trophy_list,vip_list"},
    {"static data, item data", [] { return generalApi.GetStaticData(0, false, true, {2}); }, 0, "", "item_list,shop_item_list,suggest_gift_list"},
    {"client info", [] { return generalApi.GetClientInfo(0, "1.0"); }, 0, "", "client_info"},
    {"invite to a table", [] { return generalApi.SetInviteFriendToJoinGame(40, {1}, 3, 4, 2); }, 40, "game/invite_game", ""},
    {"lobby popups", [] { return generalApi.GetLobbyPopupDetails(44); }, 44, "",
     "base_daily_bonus_list,base_mhour_bonus_list,iap_upsell_product,news_list,promo_info,user_daily_bonus,user_friend_cnt,"
     "user_friend_request_cnt,user_info,user_mhour_bonus,user_pend_trophy_list"},
    {"cross-sell redeem", [] { return generalApi.CrossSellRedeem(0, "r", "c"); }, 0, "cross_sell/redeem", ""},
    {"track launch", [] { return generalApi.TrackLaunch(0, "udid"); }, 0, "track/add", ""},
    {"track install", [] { return generalApi.TrackInstall(0, "udid"); }, 0, "track/add", ""},
    {"daily notification reward", [] { return generalApi.DailyNotificaitonClaimReward(52, 0); }, 52, "promote/act_redeem", "user_info"},
    {"get table", [] { return inGameApi.GetTable(49, 2, 1, 0, 5); }, 49, "game/get_table", ""},
    {"join", [] { return inGameApi.JoinGame(0, 2, 1, 5, 1000, true); }, 0, "game/join_game", ""},
    {"start", [] { return inGameApi.StartGame(0, 2, 1, 5, 6); }, 0, "game/start_game", ""},
    {"leave", [] { return inGameApi.LeaveGame(0, 2, 1, 5, 6, 7, false); }, 0, "game/leave_game", ""},
    {"leave after the game", [] { return inGameApi.LeaveGame(0, 2, 1, 5, 6, 7, true); }, 0, "game/leave_after_game", ""},
    {"become viewer", [] { return inGameApi.BecomeViewer(0, 2, 1, 5, 6, 7); }, 0, "game/become_viewer", ""},
    {"become player", [] { return inGameApi.BecomePlayer(0, 2, 1, 5, 6, 7); }, 0, "game/become_player", ""},
    {"game status", [] { return inGameApi.GetGameStatus(41, Identity(), true); }, 41, "game/get_game_status", ""},
    {"claim reward", [] { return inGameApi.ClaimReward(42, 2, 1, 5, 6, 7, 100, 10, 1); }, 42, "game/claim_reward", "user_info"},
    {"list transactions", [] { return inGameApi.ListTrans(48, CActionGameListTrans::eLIST_GAME_TXN, Identity(), 0); }, 48, "game/list_game_txn", ""},
    {"send gift", [] { return itemApi.SendGiftAction(26, 4, {1, 2}, Poco::SharedPtr<CInGameIdentity>()); }, 26, "item/gift", "user_info"},
    {"use gift", [] { return itemApi.UseGift(39, 7, new CUserGift, Poco::SharedPtr<CInGameIdentity>()); }, 39, "item/use_gift", ""},
    {"claim gift", [] { return itemApi.ClaimGift(58, "req", 7, 4); }, 58, "item/claim_gift", "user_info"},
    {"mini-game reward", [] { return miniGameApi.ClaimMiniGameReward(20, 1, 2, 1, 0, 0, 100, 0, 0, 1); }, 20, "game/claim_mini_reward", "user_info"},
    {"notice apple token", [] { return noticeApi.UpdateApndt(29, "t"); }, 29, "notice/update_apndt", ""},
    {"notice google token", [] { return noticeApi.UpdateGcmdt(55, "t", false); }, 55, "notice/update_gcmdt", ""},
    {"notice amazon token", [] { return noticeApi.UpdateGcmdt(55, "t", true); }, 55, "notice/update_admdt", ""},
    {"notice opened", [] { return noticeApi.NoticeOpen(37, 1, 2); }, 37, "track/add", ""},
    {"notice reward", [] { return noticeApi.ApnClaimReward(51, 1, 2, 3); }, 51, "notice/open", "user_info"},
    {"product list", [] { return paymentApi.GetIAPProductList(6); }, 6, "", "iap_product_list"},
    {"payment verify", [] { return paymentApi.PaymentVerify(0, 7, "r", 0.99, "USD", "u"); }, 0, "payment/verify", "user_info"},
    {"upsell list", [] { return paymentApi.GetIAPUpsellList(31, 1); }, 31, "", "iap_upsell_product"},
    {"chat room", [] { return chatApi.GetChatroomInfo(24, eCHATROOMTYPE_PRIVATE, 0, eCHATROOMMODE_DEFAULT); }, 24, "", "chatroom_info"},
    {"society", [] { return societyApi.GetSocietyList(4); }, 4, "", "society_list"},
};

class BuilderTable : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(BuilderTable, CarriesItsOperationActionAndQueries)
{
    // The request is built inside the test and not when the table is set up, so no two tests share
    // one.
    CQVServerCommunicatorPtr c = GetParam().build();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetOperation(), GetParam().operation);
    Poco::AutoPtr<CQVServerData> data = c->GetServerData();
    ASSERT_TRUE(data);
    std::string command;
    // A request that only queries has no action. Its command stays empty, which is how the table
    // writes it.
    if (data->GetAction())
        command = data->GetAction()->GetController() + "/" + data->GetAction()->GetAction();
    EXPECT_EQ(command, GetParam().command);
    std::string queries;
    // The comma goes before each name but the first, so the two queries of the vip data row become
    // "user_vip_point,vip_list" and a request without queries gives an empty text.
    for (const auto& q : data->GetGetInfoMap())
        queries += (queries.empty() ? "" : ",") + q.first;
    EXPECT_EQ(queries, GetParam().queries);
}

// Each row becomes a test of its own, named by its index, so the register row ends in /0.
// Inserting a row in the middle shifts the names of those after it.
INSTANTIATE_TEST_SUITE_P(Requests, BuilderTable, ::testing::ValuesIn(kBuilders));

// The getinfo form field of a built request.
std::string GetInfoField(CQVServerCommunicatorPtr c)
{
    // A fixed token is stored first, so the request does not depend on what an earlier test left
    // behind. ProcessRequest then writes the form fields, and only after that is the map read.
    prototest::SetStoredToken("t0ken");
    c->GetServerData()->ProcessRequest();
    return c->GetServerData()->GetRequestMap()["getinfo"];
}

TEST(CompositeRequests, StaticDataGetinfoText)
{
    // The ids keep the order of the call, {2,1}, and are not sorted. Only the room and trophy
    // queries carry them. Queries without parameters are written as [], except suggest_gift_list,
    // which is an empty object. The newline at the end belongs to the text the JSON writer
    // produces.
    EXPECT_EQ(GetInfoField(generalApi.GetStaticData(0, true, true, {2, 1})),
              R"({"item_list":[],"lvl_list":[],"minigame_1_info":[],"minigame_2_info":[],"minigame_3_info":[],)"
              R"("room_list":{"gamble_ids":[2,1]},"shop_item_list":[],"suggest_gift_list":{},"trophy_list":{"gamble_ids":[2,1]},)"
              R"("vip_list":[]})" "\n");
    prototest::SetStoredToken("t0ken");
    CQVServerCommunicatorPtr none = generalApi.GetStaticData(0, false, false, {2});
    // The fields are looked at directly, not through GetInfoField, because the point is that the
    // getinfo field is absent. Looking it up with [] could not tell a missing field from an empty
    // one.
    none->GetServerData()->ProcessRequest();
    auto fields = none->GetServerData()->GetRequestMap();
    EXPECT_EQ(fields.size(), 2u); // the token and the checksum only
    EXPECT_EQ(fields.count("getinfo"), 0u);
}

TEST(CompositeRequests, LobbyPopupsGetinfoText)
{
    // Just two of the eleven queries have parameters: type 2 for the upsell products and type 1
    // for the promotions.
    EXPECT_EQ(GetInfoField(generalApi.GetLobbyPopupDetails(44)),
              R"({"base_daily_bonus_list":[],"base_mhour_bonus_list":[],"iap_upsell_product":{"type":2},"news_list":[],)"
              R"("promo_info":{"type":1},"user_daily_bonus":[],"user_friend_cnt":[],"user_friend_request_cnt":[],"user_info":[],)"
              R"("user_mhour_bonus":[],"user_pend_trophy_list":[]})" "\n");
}

TEST(CompositeRequests, PlayerByIdAsksAboutThatPlayer)
{
    // The id is 2^32 + 1, so a cut to 32 bits would show up as 1. The same player goes out as tpid
    // in the friend and like queries but as uid in user_info.
    EXPECT_EQ(GetInfoField(userApi.GetPlayerByPid(21, 4294967297LL)),
              R"({"user_friend_status":{"tpid":4294967297},"user_info":{"uid":4294967297},"user_like_status":{"tpid":4294967297}})" "\n");
}

TEST(CompositeRequests, ChatRoomTypeFollowsTheKey)
{
    EXPECT_EQ(GetInfoField(chatApi.GetChatroomInfo(24, eCHATROOMTYPE_PRIVATE, 0, eCHATROOMMODE_DEFAULT)),
              R"({"chatroom_info":{"rm_key":0,"rm_mode":0,"rm_type":0}})" "\n");
    // Against the call above both the type and the key change: private with key 0 gives rm_type 0,
    // public with key 9 gives rm_type 1. The mode stays 0 in both.
    EXPECT_EQ(GetInfoField(chatApi.GetChatroomInfo(24, eCHATROOMTYPE_PUBLIC, 9, eCHATROOMMODE_DEFAULT)),
              R"({"chatroom_info":{"rm_key":9,"rm_mode":0,"rm_type":1}})" "\n");
}

TEST(CompositeRequests, EveryUserInfoLandsInTheOneSignedInUser)
{
    CUserPtr shared = CServerAPIRequest::GetSignedInUser();
    for (CQVServerCommunicatorPtr c : {userApi.UpdateUserInfo(0), generalApi.GetLobbyPopupDetails(44), itemApi.ClaimGift(58, "r", 1, 2)})
    {
        // The Poco cast gives null when the query is of another class, so the check after it
        // covers both a missing query and one of the wrong type.
        auto query = c->GetServerData()->GetGetInfoMap()["user_info"].cast<CGetInfoUserInfo>();
        ASSERT_TRUE(query);
        // Poco's shared pointers compare by address, so a copy with equal values would fail. This
        // holds for a request not yet answered; once a reply is parsed the query holds a record of
        // its own, as LobbyPopupsFillEveryRecord checks.
        EXPECT_EQ(query->GetUser(), shared);
    }
}

TEST(CompositeRequests, TwoCallsGiveIndependentRequests)
{
    // Both requests are kept alive together. Were the first released before the second was built,
    // the second could land at the same address and the comparisons would mean nothing.
    CQVServerCommunicatorPtr a = generalApi.GetLobbyPopupDetails(44), b = generalApi.GetLobbyPopupDetails(44);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a->GetServerData().get(), b->GetServerData().get());
    EXPECT_NE(a->GetServerData()->GetGetInfoMap()["news_list"].get(), b->GetServerData()->GetGetInfoMap()["news_list"].get());
}

TEST(CompositeRequests, LogInKeepsThePlayerIdWhole)
{
    // The id needs 33 bits. Passing through a 32-bit integer on its way to the pid field would
    // leave 1.
    CQVServerCommunicatorPtr c = userApi.Login(0, 4294967297ull, "123456");
    Json::Value fields;
    c->GetServerData()->GetAction()->PopulateRequest(fields);
    EXPECT_EQ(fields["pid"].asInt64(), 4294967297LL);
}

// The lobby and static-data bundles against the test server's game world.
class ServerBundles : public ::testing::Test
{
protected:
    // The order matters: GameWorld is constructed with the GameApi, so that one is installed
    // first, and both are in place before the server starts. The server and its world last for the
    // whole suite, not for one test.
    static void SetUpTestSuite()
    {
        s_server = new testserver::TestServer();
        s_api = &s_server->install<testserver::GameApi>();
        s_world = &s_server->install<testserver::GameWorld>(*s_api);
        s_server->start();
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    // Posts on this thread; the reply has been parsed into the records when it returns.
    static Poco::AutoPtr<CQVServerData> Post(CQVServerCommunicatorPtr c)
    {
        // The port is known only once the server runs, so the host is set on each request here,
        // before it is posted.
        c->SetHost("127.0.0.1:" + std::to_string(s_server->port()));
        c->SetRequestTimeout(10);
        ::testing::internal::CaptureStdout();
        // What the request prints is captured and dropped, to keep it out of the test output.
        // GoogleTest allows one stdout capture at a time, so nothing that captures may be called
        // between the two calls.
        c->Post();
        ::testing::internal::GetCapturedStdout();
        // A failed request is reported with the server's error message, and the data are still
        // returned. The caller's pointer keeps the parsed data alive after the communicator is
        // gone.
        EXPECT_TRUE(c->GetDidHttpRequestSuceed());
        EXPECT_TRUE(c->GetServerData()->GetSuc()) << c->GetServerData()->GetErrMsg();
        return c->GetServerData();
    }

    // Registers this device's guest and keeps its token, as the start-up does.
    static long long SignIn()
    {
        // The stored token is emptied first, so the registration does not go out under the user of
        // an earlier test. The new token is stored before returning, and the requests that follow
        // are sent with it.
        prototest::SetStoredToken("");
        Poco::AutoPtr<CQVServerData> data = Post(userApi.Register(3));
        // Registering uses the same user/login action as logging in, so its reply is read through
        // CActionUserLogin.
        auto login = data->GetAction().cast<CActionUserLogin>();
        prototest::SetStoredToken(login->GetToken());
        return login->GetPid();
    }

    template <class Q>
    static Poco::SharedPtr<Q> Query(Poco::AutoPtr<CQVServerData> data, const std::string& name)
    {
        // A name that is not in the map and a query of another class both end as null, and the
        // message names the query. A caller that goes on to use the null pointer gets Poco's null
        // pointer exception, which fails the test without a crash.
        Poco::SharedPtr<Q> q = data->GetGetInfoMap()[name].template cast<Q>();
        EXPECT_TRUE(q) << name;
        return q;
    }

    // Static because GoogleTest makes a new fixture object for each test, while these are set once
    // for the suite.
    static testserver::TestServer* s_server;
    static testserver::GameApi* s_api;
    static testserver::GameWorld* s_world;
};

testserver::TestServer* ServerBundles::s_server = nullptr;
testserver::GameApi* ServerBundles::s_api = nullptr;
testserver::GameWorld* ServerBundles::s_world = nullptr;

TEST_F(ServerBundles, LobbyPopupsFillEveryRecord)
{
    const long long pid = SignIn();
    // The server gives out player ids above 2^32, so an id cut to 32 bits anywhere on the way
    // fails the comparison with pid further down.
    ASSERT_GT(pid, 4294967296LL);
    Poco::AutoPtr<CQVServerData> data = Post(generalApi.GetLobbyPopupDetails(44));

    EXPECT_EQ(Query<CGetInfoNewsList>(data, "news_list")->GetNewsList()->size(), 2u);
    auto daily = Query<CGetInfoPlayerDailyBonus>(data, "user_daily_bonus")->GetUserBonus();
    EXPECT_EQ(daily->GetConDay(), 2);
    EXPECT_TRUE(daily->GetActive());
    EXPECT_GT(daily->GetNextCutOffTs(), 0);
    EXPECT_EQ(Query<CGetInfoBaseDailyBonusList>(data, "base_daily_bonus_list")->GetBonusList()->size(), 7u);
    // The lobby asks for upsell type 2 and gets these two products. AccountAndStoreQueries asks
    // for type 1 and gets another one.
    auto upsell = Query<CGetInfoIAPUpsellList>(data, "iap_upsell_product")->GetIAPUpsellList();
    EXPECT_EQ(*upsell, (std::vector<std::string>{"felthaven.gold.small", "felthaven.chips.large"}));
    auto user = Query<CGetInfoUserInfo>(data, "user_info")->GetUser();
    EXPECT_NE(user, CServerAPIRequest::GetSignedInUser()) << "a record of the reply's own; the one given is never written";
    EXPECT_EQ(user->GetPid(), pid);
    EXPECT_EQ(user->GetChip(), 100000);
    EXPECT_EQ(user->GetTitle(), "Rookie");
    EXPECT_EQ(user->GetTxnCount(), 4);
    auto promos = Query<CGetInfoPromoInfo>(data, "promo_info")->GetPromoInfoList();
    ASSERT_EQ(promos->size(), 2u);
    EXPECT_EQ((*promos)[0]->GetImgPath()->GetHomeBanner(), "promo/chip_sale.png");
    auto mhour = Query<CGetInfoUserMhourBonus>(data, "user_mhour_bonus")->GetUserMhourBonus();
    EXPECT_EQ(mhour->GetMhourBonusList()->size(), 3u);
    EXPECT_TRUE(mhour->GetActive());
    EXPECT_GT(mhour->GetExpireTs(), mhour->GetAvaiTs());
    EXPECT_EQ(Query<CGetInfoUserFriendRequestCnt>(data, "user_friend_request_cnt")->GetFriendRequestCnt(), 1);
    auto friends = Query<CGetInfoUserFriendCnt>(data, "user_friend_cnt");
    // The counts fit the players seen in SocialQueriesAgreeWithTheWorld: Alice and Bob are the two
    // friends, and only Alice is online and at a table.
    EXPECT_EQ(friends->GetFriendTotalCnt(), 2);
    EXPECT_EQ(friends->GetFriendOnlineCnt(), 1);
    EXPECT_EQ(friends->GetFriendPlayingCnt(), 1);
    EXPECT_EQ(Query<CGetInfoBaseMhourBonusList>(data, "base_mhour_bonus_list")->GetBonusList()->size(), 3u);
    // Read through the base class, so this checks that the query is there and says nothing of its
    // contents.
    EXPECT_TRUE(Query<CQVServerDataGetInfo>(data, "user_pend_trophy_list"));
}

TEST_F(ServerBundles, StaticDataFillsEveryRecord)
{
    SignIn();
    Poco::AutoPtr<CQVServerData> data = Post(generalApi.GetStaticData(0, true, true, {2}));

    auto levels = Query<CGetInfoLvlList>(data, "lvl_list")->GetLevelList();
    ASSERT_EQ(levels->size(), 5u);
    // 5000000000 is beyond 32 bits, so the experience has to be parsed as a 64-bit number.
    EXPECT_EQ(levels->back()->GetExp(), 5000000000LL);
    EXPECT_EQ((*levels)[2]->GetRewardTicket(), 1);
    auto tiers = Query<CGetInfoVipList>(data, "vip_list")->GetVipList();
    ASSERT_EQ(tiers->size(), 4u);
    EXPECT_FLOAT_EQ(tiers->back()->GetMulti(), 1.5f);
    auto trophies = Query<CGetInfoTrophyList>(data, "trophy_list")->GetTrophyList();
    ASSERT_EQ(trophies->size(), 2u); // gamble id 2 only
    EXPECT_EQ((*trophies)[1]->GetMHourReward()->GetRewardQuantity(), 500);
    // The rooms are checked in the raw JSON, an object whose member names are gamble ids as text.
    // Only id 2 was asked for, so "2" is the only member.
    const Json::Value rooms = Query<CGetInfoRoomList>(data, "room_list")->GetResponse();
    EXPECT_EQ(rooms.getMemberNames(), std::vector<std::string>{"2"});
    EXPECT_EQ(rooms["2"].size(), 3u);
    // The three mini-game queries share a base class, which lets one loop read them all. The first
    // row of each must have both rewards and cells.
    for (const char* name : {"minigame_1_info", "minigame_2_info", "minigame_3_info"})
    {
        auto games = Query<CGetInfoMiniGameInfoBase>(data, name)->GetMiniGameList();
        ASSERT_FALSE(games->empty()) << name;
        EXPECT_FALSE(games->front()->GetMiniGameRewardList()->empty()) << name;
        EXPECT_FALSE(games->front()->GetMiniGameCellList()->empty()) << name;
    }
    auto items = Query<CGetInfoItemList>(data, "item_list")->GetItemList();
    ASSERT_EQ(items->size(), 6u);
    EXPECT_EQ((*items)[2]->GetChipPrice(), 0); // null price
    EXPECT_EQ((*items)[2]->GetGoldPrice(), 5);
    auto shop = Query<CGetInfoShopItemList>(data, "shop_item_list")->GetItemCateList();
    ASSERT_EQ(shop->size(), 3u);
    EXPECT_EQ((*shop)[1]->GetShopItemList()->size(), 3u);
    auto suggestions = Query<CGetInfoSuggestGiftList>(data, "suggest_gift_list")->GetSuggestGiftList();
    ASSERT_EQ(suggestions->size(), 2u);
    EXPECT_EQ((*suggestions)[1]->GetIid(), 5);

    // Every item the shop and the suggestions name is in the item list.
    std::set<int> ids;
    // The ids are gathered from the reply itself, so the check still holds when the server's items
    // change.
    for (auto& item : *items)
        ids.insert(item->GetIid());
    for (auto& cate : *shop)
        for (auto& entry : *cate->GetShopItemList())
            EXPECT_TRUE(ids.count(entry->GetIid())) << entry->GetIid();
    for (auto& s : *suggestions)
        EXPECT_TRUE(ids.count(s->GetIid())) << s->GetIid();
}

TEST_F(ServerBundles, SocialQueriesAgreeWithTheWorld)
{
    SignIn();
    // The three players stand for three relations to the guest: Alice is a friend who is online,
    // Bob a friend who is offline, and Cleo has sent a friend request that is still open.
    const long long alice = s_world->npc(0), bob = s_world->npc(1), cleo = s_world->npc(2);

    Poco::AutoPtr<CQVServerData> data = Post(userApi.GetFriendList(7, 0));
    auto friends = Query<CGetInfoUserFriendList>(data, "user_friend_list")->GetFriendList();
    ASSERT_EQ(friends->size(), 2u);
    EXPECT_EQ((*friends)[0].GetPid(), alice);
    EXPECT_TRUE((*friends)[0].GetOnlineStatus());
    // The table id is 2^32 + 7, so cutting it to 32 bits would give 7.
    EXPECT_EQ((*friends)[0].GetPlaying().GetTableId(), 4294967296LL + 7);
    EXPECT_EQ((*friends)[1].GetName(), "Bob");
    EXPECT_FALSE((*friends)[1].GetOnlineStatus());

    data = Post(userApi.GetFriendRequestList(15));
    auto requests = Query<CGetInfoUserFriendRequestList>(data, "user_friend_request_list")->GetFriendRequestList();
    ASSERT_EQ(requests->size(), 1u);
    EXPECT_EQ((*requests)[0].GetPid(), cleo);

    data = Post(societyApi.GetSocietyList(4));
    auto society = Query<CGetInfoSocietyList>(data, "society_list")->GetSocietyList();
    std::set<long long> online;
    // The list goes by presence and not by friendship: Cleo is in it without being a friend, and
    // Bob is a friend but left out. Looking up single ids, not the size, leaves room for other
    // players.
    for (const CSociety& s : *society)
        online.insert(s.GetPid());
    EXPECT_TRUE(online.count(alice) && online.count(cleo));
    EXPECT_FALSE(online.count(bob));

    data = Post(userApi.GetPlayerByPid(21, alice));
    // In this request user_info is about another player and is read as CGetInfoPlayerInfo, where
    // the signed-in user's own record is read as CGetInfoUserInfo under the same name.
    EXPECT_EQ(Query<CGetInfoPlayerInfo>(data, "user_info")->GetPlayer()->GetName(), "Alice");
    EXPECT_EQ(Query<CGetInfoUserFriendStatus>(data, "user_friend_status")->GetStatus(), CGetInfoUserFriendStatus::eFRIENDSTATUS_FRIEND);
    EXPECT_FALSE(Query<CGetInfoUserLikeStatus>(data, "user_like_status")->GetIsLiked());
    data = Post(userApi.GetPlayerByPid(21, cleo));
    EXPECT_EQ(Query<CGetInfoUserFriendStatus>(data, "user_friend_status")->GetStatus(), CGetInfoUserFriendStatus::eFRIENDSTATUS_AWAITING);
}

TEST_F(ServerBundles, FriendAndBonusCommandsChangeWhatTheQueriesSee)
{
    SignIn();
    const long long cleo = s_world->npc(2);
    // Cleo's request is already waiting, so adding her accepts it. The same reply brings the count
    // of open requests down from 1 to 0, and her status goes from awaiting to friend.
    Poco::AutoPtr<CQVServerData> data = Post(userApi.SetUserAddFriend(12, cleo));
    EXPECT_EQ(Query<CGetInfoUserFriendRequestCnt>(data, "user_friend_request_cnt")->GetFriendRequestCnt(), 0);
    data = Post(userApi.GetPlayerByPid(21, cleo));
    EXPECT_EQ(Query<CGetInfoUserFriendStatus>(data, "user_friend_status")->GetStatus(), CGetInfoUserFriendStatus::eFRIENDSTATUS_FRIEND);

    Post(userApi.SetUserLikeFriend(13, {cleo}));
    data = Post(userApi.GetPlayerByPid(21, cleo));
    EXPECT_TRUE(Query<CGetInfoUserLikeStatus>(data, "user_like_status")->GetIsLiked());

    // The balance is read from the server just before the claim, so the check does not depend on
    // what the guest started with. From 100000 chips the claim would give 102000.
    const long long before = Query<CGetInfoUserInfo>(Post(userApi.UpdateUserInfo(0)), "user_info")->GetUser()->GetChip();
    data = Post(userApi.ClaimDailyBonus(28));
    EXPECT_EQ(Query<CGetInfoUserInfo>(data, "user_info")->GetUser()->GetChip(), before + 2000); // day 2 of the table
    // The second claim is expected to be refused, and Post would report that as a failure, so it
    // is sent by hand with the host set here.
    CQVServerCommunicatorPtr again = userApi.ClaimDailyBonus(28);
    again->SetHost("127.0.0.1:" + std::to_string(s_server->port()));
    ::testing::internal::CaptureStdout();
    again->Post();
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(again->GetServerData()->GetSuc());
    // A refused action still gets its queries answered. The balance stays at one bonus above the
    // start, not two.
    EXPECT_EQ(Query<CGetInfoUserInfo>(again->GetServerData(), "user_info")->GetUser()->GetChip(), before + 2000);
}

TEST_F(ServerBundles, ProfileCachesReadIntoTheQueriesOwnRecordsAndLeaveTheHoldersAlone)
{
    const long long pid = SignIn();
    // The holder starts with a 99 that is not in the reply, so overwriting it or adding to it
    // would show at the end.
    CUserAPI::CIdListPtr trophies(new std::vector<int>{99});
    CUserGiftListPtr gifts(new CUserGiftList);
    Poco::SharedPtr<CGeneralStat> stat(new CGeneralStat);
    Poco::SharedPtr<Json::Value> raw(new Json::Value);
    Poco::AutoPtr<CQVServerData> data =
        Post(userApi.GetProfileCacheListWithOutput(60, pid, trophies, gifts, CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED, {2}, stat, raw));
    EXPECT_EQ(Query<CGetInfoUserTrophyList>(data, "user_trophy_list")->GetUserTrophyList(), (std::vector<int>{1, 2}));
    CUserGiftListPtr received = Query<CGetInfoUserGiftList>(data, "user_gift_list")->GetUserGiftList();
    ASSERT_EQ(received->size(), 1u);
    EXPECT_EQ((*received)[0]->GetFrmPid(), s_world->npc(0));
    EXPECT_EQ((*received)[0]->GetFrmName(), "Alice");
    EXPECT_EQ((*received)[0]->GetIid(), 1);
    auto stats = Query<CGetInfoUserStatList>(data, "user_stats");
    EXPECT_EQ(stats->GetGeneralStat().GetFriendCount(), 2);
    EXPECT_EQ(stats->GetGeneralStat().GetPlayerPerDayCount(), 5);
    // The per-game statistics stay raw JSON, keyed by the gamble id as text, while the general
    // ones are parsed into a record.
    EXPECT_EQ(stats->GetJResponse()["2"]["bj_win"].asInt(), 7);
    // Another thread may hold the holders: only the render thread swaps in new ones.
    EXPECT_EQ(*trophies, std::vector<int>{99});
    EXPECT_TRUE(gifts->empty());
    EXPECT_EQ(stat->GetFriendCount(), 0);
    EXPECT_TRUE(raw->isNull());
}

TEST_F(ServerBundles, AccountAndStoreQueries)
{
    SignIn();
    Poco::AutoPtr<CQVServerData> data = Post(userApi.GetUserVIPData(54));
    auto vip = Query<CGetInfoUserVIPPoint>(data, "user_vip_point")->GetVIPStatus();
    EXPECT_EQ(vip->GetPoint(), 1500);
    // The points held and those still needed add up to 10000.
    EXPECT_EQ(vip->GetNextPointDiff(), 8500);
    EXPECT_EQ(Query<CGetInfoVipList>(data, "vip_list")->GetVipList()->size(), 4u);

    // The store version in the reply is 1.0. An equal or newer client gets flag 0, so 1.2 is not
    // asked to update, while the two older ones get different flags, 1 for 0.5 and 2 for 0.9.5.
    for (const auto& version : std::vector<std::pair<std::string, int>>{{"0.5", 1}, {"0.9.5", 2}, {"1.0", 0}, {"1.2", 0}})
    {
        data = Post(generalApi.GetClientInfo(0, version.first));
        auto client = Query<CGetInfoClientInfo>(data, "client_info");
        EXPECT_EQ(client->GetUpdateFlag(), version.second) << version.first;
        EXPECT_EQ(client->GetAppStoreVer(), "1.0");
    }

    data = Post(paymentApi.GetIAPProductList(6));
    auto products = Query<CGetInfoIAPProductList>(data, "iap_product_list")->GetIapProductList();
    ASSERT_EQ(products->size(), 4u);
    // Seven billion chips do not fit in 32 bits, so this also covers the width of the amount.
    EXPECT_EQ((*products)[1]->GetNewChipAmount(), 7000000000LL);
    EXPECT_EQ((*products)[1]->GetTag(), "");
    EXPECT_EQ(*Query<CGetInfoIAPUpsellList>(Post(paymentApi.GetIAPUpsellList(31, 1)), "iap_upsell_product")->GetIAPUpsellList(),
              std::vector<std::string>{"felthaven.tickets"});

    data = Post(chatApi.GetChatroomInfo(24, eCHATROOMTYPE_PRIVATE, 77, eCHATROOMMODE_DEFAULT));
    auto room = Query<CGetInfoChatroomInfo>(data, "chatroom_info");
    // The key sent with the request comes back as the room's id.
    EXPECT_EQ(room->GetRoomId(), 77);
    EXPECT_EQ(room->GetHost(), "127.0.0.1");
    EXPECT_FALSE(room->GetToken().empty());
}

// Queries no builder sends, put in an envelope of their own the way the start-up task does.
TEST_F(ServerBundles, StartUpQueries)
{
    const long long pid = SignIn();
    CServerAPIRequest request(3);
    // Query returns the request, so the calls chain, and Post takes the result through its
    // conversion to a communicator.
    request.Query(new CGetInfoUserPasscode)
        .Query(new CGetInfoIncentiveInfo(CGetInfoIncentiveInfo::eTYPE_FB_LINK))
        .Query(new CGetInfoFreeGiftList)
        .Query(new CGetInfoGiftList);
    Poco::AutoPtr<CQVServerData> data = Post(request);
    // Copied out of the query because data is replaced by the reply to the log-in below.
    const std::string passcode = Query<CGetInfoUserPasscode>(data, "user_passcode")->GetUserPasscode();
    EXPECT_EQ(passcode.size(), 6u);
    auto reward = Query<CGetInfoIncentiveInfo>(data, "incentive_info")->GetIncentiveInfo()->GetReward();
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->GetChip(), 50000);
    EXPECT_EQ(Query<CGetInfoFreeGiftList>(data, "free_gift_list")->GetFreeGiftList(), std::vector<int>{6});
    EXPECT_EQ(Query<CGetInfoGiftList>(data, "gift_list")->GetGiftList()->size(), 6u);

    // The passcode is the one the log-in checks.
    data = Post(userApi.Login(1, static_cast<unsigned long long>(pid), passcode));
    // Logging in with the id and passcode must lead back to the same guest and not register a new
    // one.
    EXPECT_EQ(data->GetAction().cast<CActionUserLogin>()->GetPid(), pid);
    // The token of the latest log-in is kept, as SignIn does after registering.
    prototest::SetStoredToken(data->GetAction().cast<CActionUserLogin>()->GetToken());
}

} // namespace
