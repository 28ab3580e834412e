// Request forms and reply reading of the getinfo queries, one table per family.
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <thread>

#include "ModelTestUtil.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseDailyBonusList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseMhourBonusList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoChatroomInfo.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoClientInfo.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoFreeGiftList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoGiftList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPProductList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPUpsellList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIncentiveInfo.h"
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
#include "QVTemplate/storage/getinfo/game/CGetInfoSocietyList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoSuggestGiftList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoTrophyList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserGiftList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/storage/getinfo/user/ISignedInRecords.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserLikeStatus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserMhourBonus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserPasscode.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserPendTrophyList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserStatList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserTrophyList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserVIPPoint.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoVipList.h"

using namespace QVTemplate::storage;
using modeltest::Parse;
using modeltest::Text;

namespace {

// The common base pointer lets one table hold queries of different classes; a test built on it
// reaches them through the virtual interface only.
typedef Poco::SharedPtr<QVTemplate::server::CQVServerDataGetInfo> QueryPtr;

// One query and the exact text of the getinfo object it must write when it is alone in the
// request.
struct RequestCase
{
    const char* name;
    // Builds the query when its test runs, not when the table is built, so a constructor that
    // throws fails one row only.
    std::function<QueryPtr()> make;
    std::string expected;
};

// Shows the row's name in googletest's messages instead of the bytes of the struct.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// A query without parameters writes either an empty array or an empty object, and the form is
// fixed per query: lvl_list sends [], suggest_gift_list sends {}. Optional parameters are left
// out, not sent as 0, as with wself. In the chat room rows rm_type follows the key: 0 for key 0, 1
// for key 5. Ids are above 2^32 and one key is 2^64 - 1, so a narrower or signed type in between
// would change the text. Members appear sorted by name, whatever order the query writes them in.
const RequestCase kRequests[] = {
    {"no parameters", [] { return QueryPtr(new CGetInfoLvlList); }, R"({"lvl_list":[]})"},
    {"mini-game keyed by its own name", [] { return QueryPtr(new CGetInfoMiniGame2Info); }, R"({"minigame_2_info":[]})"},
    {"suggestions send an empty object", [] { return QueryPtr(new CGetInfoSuggestGiftList); }, R"({"suggest_gift_list":{}})"},
    {"trophies for two gamble ids", [] { return QueryPtr(new CGetInfoTrophyList({2, 5})); }, R"({"trophy_list":{"gamble_ids":[2,5]}})"},
    {"trophies for none", [] { return QueryPtr(new CGetInfoTrophyList({})); }, R"({"trophy_list":{"gamble_ids":[]}})"},
    {"rooms for a list", [] { return QueryPtr(new CGetInfoRoomList(std::vector<int>{2})); }, R"({"room_list":{"gamble_ids":[2]}})"},
    {"player by id", [] { return QueryPtr(new CGetInfoPlayerInfo(4294967297LL)); }, R"({"user_info":{"uid":4294967297}})"},
    {"signed-in user", [] { return QueryPtr(new CGetInfoUserInfo(new CUser)); }, R"({"user_info":[]})"},
    {"client version", [] { return QueryPtr(new CGetInfoClientInfo("1.2")); }, R"({"client_info":{"ver":"1.2"}})"},
    {"incentive for linking", [] { return QueryPtr(new CGetInfoIncentiveInfo(CGetInfoIncentiveInfo::eTYPE_FB_LINK)); }, R"({"incentive_info":{"type":"fb_link"}})"},
    {"other incentive", [] { return QueryPtr(new CGetInfoIncentiveInfo(static_cast<CGetInfoIncentiveInfo::EType>(1))); }, R"({"incentive_info":{}})"},
    {"vip point", [] { return QueryPtr(new CGetInfoUserVIPPoint); }, R"({"user_vip_point":{}})"},
    {"friend status", [] { return QueryPtr(new CGetInfoUserFriendStatus(9)); }, R"({"user_friend_status":{"tpid":9}})"},
    {"friends without self", [] { return QueryPtr(new CGetInfoUserFriendList(0)); }, R"({"user_friend_list":{}})"},
    {"friends with self", [] { return QueryPtr(new CGetInfoUserFriendList(1)); }, R"({"user_friend_list":{"wself":1}})"},
    {"gifts", [] { return QueryPtr(new CGetInfoUserGiftList(77, CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED)); }, R"({"user_gift_list":{"show_hist":0,"uid":77}})"},
    {"trophies held", [] { return QueryPtr(new CGetInfoUserTrophyList(77, CIdListPtr())); }, R"({"user_trophy_list":{"uid":77}})"},
    {"statistics", [] { return QueryPtr(new CGetInfoUserStatList({2, 3}, 77)); }, R"({"user_stats":{"gamble_ids":[2,3],"uid":77}})"},
    {"chat room by key", [] { return QueryPtr(new CGetInfoChatroomInfo(5ull, static_cast<EChatroomMode>(1))); }, R"({"chatroom_info":{"rm_key":5,"rm_mode":1,"rm_type":1}})"},
    {"public chat room", [] { return QueryPtr(new CGetInfoChatroomInfo(0ull, eCHATROOMMODE_DEFAULT)); }, R"({"chatroom_info":{"rm_key":0,"rm_mode":0,"rm_type":0}})"},
    {"chat room key beyond 2^63", [] { return QueryPtr(new CGetInfoChatroomInfo(18446744073709551615ull, eCHATROOMMODE_DEFAULT)); }, R"({"chatroom_info":{"rm_key":18446744073709551615,"rm_mode":0,"rm_type":1}})"},
    {"upsell type", [] { return QueryPtr(new CGetInfoIAPUpsellList(2)); }, R"({"iap_upsell_product":{"type":2}})"},
    {"promotion type", [] { return QueryPtr(new CGetInfoPromoInfo(CGetInfoPromoInfo::eTYPE_LOBBY)); }, R"({"promo_info":{"type":1}})"},
};

class RequestTable : public ::testing::TestWithParam<RequestCase> {};

// Compares the whole text, so an extra member, a missing one or a number sent as a string fails
// the row.
TEST_P(RequestTable, WritesItsMember)
{
    QueryPtr query = GetParam().make();
    EXPECT_EQ(modeltest::RequestText(*query), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Queries, RequestTable, ::testing::ValuesIn(kRequests));

TEST(RequestForm, TwoQueriesShareOneObjectInKeyOrder)
{
    // Starts as an object because each query adds a member under its own name to a value it shares
    // with the others.
    Json::Value getinfo(Json::objectValue);
    CGetInfoUserPasscode passcode;
    CGetInfoClientInfo client("1.2");
    // passcode is written first, yet client_info comes first in the text: jsoncpp keeps the
    // members of an object sorted by name. The envelope's reading order relies on names as well.
    passcode.PopulateRequest(getinfo);
    client.PopulateRequest(getinfo);
    EXPECT_EQ(modeltest::Compact(getinfo), R"({"client_info":{"ver":"1.2"},"user_passcode":[]})");
}

// One reply case: `run` feeds the reply to a fresh query and renders what it filled.
struct ReplyCase
{
    const char* name;
    const char* reply;
    // Builds its own query, so rows cannot influence each other, and returns the fields joined by
    // Text. The reply comes by non-const reference because ProcessResponse takes it that way.
    std::function<std::string(Json::Value&)> run;
    // Booleans read as 1 or 0 here, and an empty string leaves nothing between two bars or after
    // the last one.
    std::string expected;
    std::string line; // a diagnostic line the parse must write ("" : not checked)
};

// Shows the row's name in googletest's messages, as for the request rows.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

// Shared by the account, static data, social and lobby tables; each adds its rows through its own
// INSTANTIATE_TEST_SUITE_P with a prefix of its own.
class ReplyTable : public ::testing::TestWithParam<ReplyCase> {};

// Parses the reply, lets the row's function read it with standard output captured, then checks
// first the rendered fields and then the diagnostic line.
TEST_P(ReplyTable, FillsItsRecords)
{
    // A local copy for each test, since run may change the value it is given.
    Json::Value reply = Parse(GetParam().reply);
    ::testing::internal::CaptureStdout();
    const std::string got = GetParam().run(reply);
    // Ends the capture before the checks, so that their failure text reaches the console.
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(got, GetParam().expected);
    EXPECT_NE(out.find(GetParam().line), std::string::npos) << out;
}

// Account and client queries.
const ReplyCase kAccount[] = {
    {"friend status awaiting", R"({"status":2})", [](Json::Value& r) { CGetInfoUserFriendStatus q(1); q.ProcessResponse(r); return Text(q.GetStatus()); }, "2", "check friend status : eFRIENDSTATUS_AWAITING"},
    {"friend status out of range", R"({"status":7})", [](Json::Value& r) { CGetInfoUserFriendStatus q(1); q.ProcessResponse(r); return Text(q.GetStatus()); }, "-1", "check friend status : eFRIENDSTATUS_UNKNOWN"},
    {"friend status missing keeps unknown", R"({})", [](Json::Value& r) { CGetInfoUserFriendStatus q(1); q.ProcessResponse(r); return Text(q.GetStatus()); }, "-1", ""},
    {"like status missing", R"({})", [](Json::Value& r) { CGetInfoUserLikeStatus q(1); q.ProcessResponse(r); return Text(q.GetIsLiked()); }, "0", ""},
    {"liked", R"({"status":1})", [](Json::Value& r) { CGetInfoUserLikeStatus q(1); q.ProcessResponse(r); return Text(q.GetIsLiked()); }, "1", ""},
    {"incentive without reward", R"({"x":1})", [](Json::Value& r) { CGetInfoIncentiveInfo q(CGetInfoIncentiveInfo::eTYPE_FB_LINK); bool ok = q.ProcessResponse(r); return Text(ok, q.GetIncentiveInfo()->GetReward().isNull()); }, "0|1", "[CGetInfoIncentiveInfo]missing param: reward"},
    {"incentive reward", R"({"reward":{"chip":6000000000,"gold":5,"ticket":2}})", [](Json::Value& r) { CGetInfoIncentiveInfo q(CGetInfoIncentiveInfo::eTYPE_FB_LINK); bool ok = q.ProcessResponse(r); auto w = q.GetIncentiveInfo()->GetReward(); return Text(ok, w->GetChip(), w->GetGold(), w->GetTicket()); }, "1|6000000000|5|2", ""},
    {"incentive not an object", R"([1])", [](Json::Value& r) { CGetInfoIncentiveInfo q(CGetInfoIncentiveInfo::eTYPE_FB_LINK); return Text(q.ProcessResponse(r)); }, "0", ""},
    {"vip point array", R"([1,2])", [](Json::Value& r) { CGetInfoUserVIPPoint q; q.ProcessResponse(r); return Text(q.GetVIPStatus()->GetPoint(), q.GetVIPStatus()->GetNextPointDiff()); }, "0|0", "CGetInfoUserVIPPoint::ProcessResponse missing data"},
    {"vip point", R"({"point":5000000000,"next_diff":12})", [](Json::Value& r) { CGetInfoUserVIPPoint q; q.ProcessResponse(r); return Text(q.GetVIPStatus()->GetPoint(), q.GetVIPStatus()->GetNextPointDiff()); }, "5000000000|12", ""},
    {"client info", R"({"update":2,"as_link":"l","as_size":"3 MB","as_ver":"1.1"})", [](Json::Value& r) { CGetInfoClientInfo q("1"); q.ProcessResponse(r); return Text(q.GetUpdateFlag(), q.GetAppStoreLink(), q.GetAppStoreSize(), q.GetAppStoreVer()); }, "2|l|3 MB|1.1", ""},
    {"client info not an object keeps defaults", R"("x")", [](Json::Value& r) { CGetInfoClientInfo q("1"); q.ProcessResponse(r); return Text(q.GetUpdateFlag(), q.GetAppStoreLink()); }, "0|", ""},
    {"passcode", R"({"passcode":"123456"})", [](Json::Value& r) { CGetInfoUserPasscode q; q.ProcessResponse(r); return q.GetUserPasscode(); }, "123456", ""},
    {"player without playing loses the table",
     R"({"id":4294967297,"name":"Ann","pic_file":1,"lvl":3,"exp":70,"gold":8,"chip":5000000000,"vip":2,"last_login":1700000000})",
     [](Json::Value& r) { CPlayerPtr p(new CPlayer); CPlaying at; at.SetTableId(9); p->SetPlaying(at);
         // p sits at table 9 and has no name. After the reply the query's own player has table 0
         // and the name "Ann", while p still has table 9 and an empty name: the query fills a
         // record of its own, and a reply without "playing" clears the table in that record.
         CGetInfoPlayerInfo q(4294967297LL, p); q.ProcessResponse(r); CPlayerPtr got = q.GetPlayer();
         // The last login is rendered as "1.7e+09" because a floating-point value goes through the
         // stream with six significant digits; the 64-bit pid and chips print in full.
         return Text(got->GetPid(), got->GetName(), got->GetPicFile(), got->GetLvl(), got->GetChip(), got->GetLastLogin(), got->GetPlaying().GetTableId(), p->GetPlaying().GetTableId(), p->GetName()); },
     "4294967297|Ann|1|3|5000000000|1.7e+09|0|9|", "param missing: fbid"},
    {"player at a table with a 64-bit table id", R"({"id":1,"playing":{"gamble_id":2,"room_id":3,"table_id":4294967301}})",
     [](Json::Value& r) { CGetInfoPlayerInfo q(1); q.ProcessResponse(r); CPlaying at = q.GetPlayer()->GetPlaying(); return Text(at.GetGamebleId(), at.GetRoomId(), at.GetTableId()); }, "2|3|4294967301", ""},
    {"signed-in user: chips in full, gold and exp as 32-bit, into a record of its own",
     R"({"id":4294967297,"chip":6000000000,"gold":6000000000,"exp":12,"txn_cnt":5})",
     [](Json::Value& r) { CUserPtr u(new CUser); u->SetName("Kept"); CGetInfoUserInfo q(u); q.ProcessResponse(r); CUserPtr got = q.GetUser();
         // 6000000000 fits the 64-bit chips but not the 32-bit gold, which becomes 0 and leaves a
         // diagnostic. GetPlayer and GetUser give the same record, hence the 1; that record is not
         // u, hence the 0 after it, and u keeps its pid 0 and the name "Kept".
         return Text(got->GetPid(), got->GetChip(), got->GetGold(), got->GetExp(), got->GetTxnCount(), q.GetPlayer() == CPlayerPtr(got), got == u, u->GetPid(), u->GetName()); },
     "4294967297|6000000000|0|12|5|1|0|0|Kept", "not convertible to int"},
};
// ReplyTable is instantiated several times in this test program, and googletest needs a different
// prefix for each use.
INSTANTIATE_TEST_SUITE_P(Account, ReplyTable, ::testing::ValuesIn(kAccount));

// Static-data queries.
const ReplyCase kStatic[] = {
    {"levels with and without reward", R"([{"lvl":1,"title":"a","exp":5000000000},{"lvl":2,"reward":{"chip":500}}])",
     [](Json::Value& r) { CGetInfoLvlList q; q.ProcessResponse(r); auto l = q.GetLevelList();
         // The first level has no reward and reads as 0 chips. The second has a reward that names
         // chips only, so its gold and tickets are 0 as well. The experience of 5000000000 shows
         // that the field is wider than 32 bits.
         return Text(l->size(), (*l)[0]->GetExp(), (*l)[0]->GetRewardChip(), (*l)[1]->GetRewardChip(), (*l)[1]->GetRewardGold(), (*l)[1]->GetRewardTicket()); },
     "2|5000000000|0|500|0|0", ""},
    {"levels not an array", R"({"lvl":1})", [](Json::Value& r) { CGetInfoLvlList q; bool ok = q.ProcessResponse(r); return Text(ok, q.GetLevelList()->size()); }, "1|0", ""},
    {"levels keep what came before an exception", R"([{"lvl":1},{"reward":5},7])",
     [](Json::Value& r) { CGetInfoLvlList q; bool ok = q.ProcessResponse(r); return Text(ok, q.GetLevelList()->size()); }, "1|2", "Exception During CGetInfoLvlList::ProcessResponse"},
    {"vip tiers", R"([{"vip":1,"point":1000,"multi":1.5,"gift_dur":60}])",
     [](Json::Value& r) { CGetInfoVipList q; q.ProcessResponse(r); auto v = (*q.GetVipList())[0]; return Text(v->GetVip(), v->GetPoint(), v->GetMulti(), v->GetGiftDur()); }, "1|1000|1.5|60", ""},
    {"trophy with multi-hour reward", R"([{"tid":2,"gamble_id":2,"name":"n","desc":"d","order":3,"mhour_reward":{"rwd":1,"rwd_qty":500}},{"tid":3}])",
     [](Json::Value& r) { CGetInfoTrophyList q({2}); q.ProcessResponse(r); auto l = q.GetTrophyList();
         // The second trophy has no mhour_reward, yet its reward can be used and has quantity 0:
         // callers get a record with defaults, not a null pointer.
         return Text(l->size(), (*l)[0]->GetOrder(), (*l)[0]->GetMHourReward()->GetRewardType(), (*l)[0]->GetMHourReward()->GetRewardQuantity(), (*l)[1]->GetMHourReward()->GetRewardQuantity()); },
     "2|3|1|500|0", ""},
    {"item with a null price keeps the constructed one", R"([{"iid":4,"type":2,"name":"Cup","chip_price":null,"gold_price":20,"dur":60,"ani_mode":4}])",
     [](Json::Value& r) { CGetInfoItemList q; q.ProcessResponse(r); auto i = (*q.GetItemList())[0]; return Text(i->GetIid(), i->GetName(), i->GetChipPrice(), i->GetGoldPrice(), i->GetAnimationMode()); }, "4|Cup|0|20|4", ""},
    {"items not an array", R"({})", [](Json::Value& r) { CGetInfoItemList q; q.ProcessResponse(r); return Text(q.GetItemList()->size()); }, "0", "%s:%s:%d: response is not an array"},
    {"shop categories with and without entries", R"([{"cate_id":1,"cate_name":"Drinks","list":[{"iid":2,"ani":1},{"iid":5,"ani":2}]},{"cate_id":2,"cate_name":"Fun"}])",
     [](Json::Value& r) { CGetInfoShopItemList q; q.ProcessResponse(r); auto l = q.GetItemCateList();
         // A category without "list" is kept, with an empty list that can be asked for its size.
         // Entries stay in reply order, so element 1 of the first category is item 5.
         return Text(l->size(), (*l)[0]->GetShopItemList()->size(), (*(*l)[0]->GetShopItemList())[1]->GetIid(), (*l)[1]->GetShopItemList()->size()); },
     "2|2|5|0", ""},
    {"suggestions", R"([{"iid":5,"win_min":10,"win_max":20,"win_mtp_min":0.5,"win_mtp_max":2}])",
     [](Json::Value& r) { CGetInfoSuggestGiftList q; q.ProcessResponse(r); auto s = (*q.GetSuggestGiftList())[0]; return Text(s->GetIid(), s->GetWinMin(), s->GetWinMax(), s->GetWinMtpMin(), s->GetWinMtpMax()); }, "5|10|20|0.5|2", ""},
    {"room list object kept raw", R"({"2":[{"rid":1}]})", [](Json::Value& r) { CGetInfoRoomList q; q.ProcessResponse(r); return modeltest::Compact(q.GetResponse()); }, R"({"2":[{"rid":1}]})", ""},
    {"room list array kept raw", R"([1,2])", [](Json::Value& r) { CGetInfoRoomList q; q.ProcessResponse(r); return modeltest::Compact(q.GetResponse()); }, "[1,2]", ""},
    {"mini-game: two settings share the cells", R"({"ticket":2,"list":[{"chip":1000},{"gold":5},{"x":1}],"setting":[{"min_lvl":1,"max_lvl":3,"rewards":[{"r":5}]},{"min_lvl":4,"max_lvl":9,"rewards":[{"r":1},{"r":2}]}]})",
     [](Json::Value& r) { CGetInfoMiniGame2Info q; q.ProcessResponse(r); auto l = q.GetMiniGameList(); auto a = (*l)[0], b = (*l)[1];
         // Each setting makes one game, and the ticket and the cells from the top of the reply go
         // into both. The list has three raw cells but {"x":1} names neither chips nor gold, so
         // two are parsed while the raw copy keeps all three. Rewards belong to their own setting:
         // one for a, two for b.
         return Text(l->size(), a->GetMiniGameId(), b->GetTicket(), a->GetMaxLevel(), b->GetMinLevel(), a->GetMiniGameRewardList()->size(), b->GetMiniGameRewardList()->size(),
                     b->GetMiniGameCellList()->size(), (*b->GetMiniGameCellList())[1]->GetCellType(), a->GetJCells().size(), b->GetJRewards().size()); },
     "2|2|2|3|4|1|2|2|2|3|2", ""},
    {"mini-game setting without rewards", R"({"ticket":1,"setting":[{"min_lvl":1,"max_lvl":3}]})",
     [](Json::Value& r) { CGetInfoMiniGame1Info q; q.ProcessResponse(r); auto g = (*q.GetMiniGameList())[0]; return Text(g->GetMiniGameRewardList().isNull(), g->GetMiniGameCellList().isNull(), g->GetJRewards().isNull()); }, "1|1|1", "MiniGameInfo :: rewards is missing"},
    {"mini-game without settings", R"({"ticket":1})", [](Json::Value& r) { CGetInfoMiniGame3Info q; q.ProcessResponse(r); return Text(q.GetMiniGameList()->size(), q.GetName()); }, "0|minigame_3_info", "MiniGameInfo :: setting is missing"},
    {"free gifts", R"([{"iid":6},{"iid":7}])", [](Json::Value& r) { CGetInfoFreeGiftList q; q.ProcessResponse(r); auto v = q.GetFreeGiftList(); return Text(v.size(), v[1]); }, "2|7", ""},
    {"gift list", R"([{"name":"Rose","iid":1,"type":3}])", [](Json::Value& r) { CGetInfoGiftList q; q.ProcessResponse(r); auto g = (*q.GetGiftList())[0]; return Text(g->GetName(), g->GetIid(), g->GetType()); }, "Rose|1|3", ""},
};
// The rows above also fix what happens to broken lists: a list that is not an array leaves an
// empty result, and a level list that fails half-way keeps the levels read before the failure, two
// in the row with the reward 5.
INSTANTIATE_TEST_SUITE_P(StaticData, ReplyTable, ::testing::ValuesIn(kStatic));

// Friend, social and statistics queries; caller lists are cleared only by a usable array.
Poco::SharedPtr<CUserGift> Gift(int pgid)
{
    // Makes a gift known only by its id, so a row can tell whether the caller's list still holds
    // its own entries.
    Poco::SharedPtr<CUserGift> g(new CUserGift);
    g->SetPgid(pgid);
    return g;
}

// Two kinds of refusal occur here. A reply of the wrong kind, such as {} for a list, returns false
// or leaves a diagnostic and hands out an empty list. A faulty element costs only itself: a null
// friend or a society member without pid is skipped and the next one is read. Person ids are above
// 2^32 in several rows, which a 32-bit read would not survive.
const ReplyCase kSocial[] = {
    {"friend list skips null elements", R"([null,{"pid":7,"name":"a","pic_file":0}])",
     [](Json::Value& r) { CGetInfoUserFriendList q(0); bool ok = q.ProcessResponse(r); auto l = q.GetFriendList(); const CPlayer& p = (*l)[0];
         // The null element makes no friend, so the player is element 0. It names only pid, name
         // and pic_file, and the level, chips, gold, online status, vip and table all read as 0.
         return Text(ok, l->size(), p.GetPid(), p.GetLvl(), p.GetChip(), p.GetGold(), p.GetOnlineStatus(), p.GetVip(), p.GetPlaying().GetTableId()); },
     "1|1|7|0|0|0|0|0|0", ""},
    {"friend ids stay 64-bit", R"([{"pid":4294967297,"name":"a","pic_file":0,"on":1,"vip":2,"fbid":null,"playing":{"gamble_id":2,"room_id":1,"table_id":5}}])",
     [](Json::Value& r) { CGetInfoUserFriendList q(0); q.ProcessResponse(r); const CPlayer& p = (*q.GetFriendList())[0]; return Text(p.GetPid(), p.GetOnlineStatus(), p.GetVip(), p.GetFbid(), p.GetPlaying().GetRoomId()); },
     "4294967297|1|2||1", ""},
    {"friend list not an array", R"({})", [](Json::Value& r) { CGetInfoUserFriendList q(0); bool ok = q.ProcessResponse(r); return Text(ok, q.GetFriendList()->size()); }, "0|0", ""},
    {"requesters read no table", R"([{"pid":7,"name":"a","pic_file":0,"vip":3,"playing":{"room_id":4}}])",
     [](Json::Value& r) { CGetInfoUserFriendRequestList q; q.ProcessResponse(r); const CPlayer& p = (*q.GetFriendRequestList())[0]; return Text(p.GetPid(), p.GetVip(), p.GetPlaying().GetRoomId()); }, "7|0|0", ""},
    {"friend counts", R"({"total":5,"on":2,"playing":1})", [](Json::Value& r) { CGetInfoUserFriendCnt q; bool ok = q.ProcessResponse(r); return Text(ok, q.GetFriendTotalCnt(), q.GetFriendOnlineCnt(), q.GetFriendPlayingCnt()); }, "1|5|2|1", ""},
    {"request count is the bare number", "3", [](Json::Value& r) { CGetInfoUserFriendRequestCnt q; q.ProcessResponse(r); return Text(q.GetFriendRequestCnt()); }, "3", ""},
    {"request count null", "null", [](Json::Value& r) { CGetInfoUserFriendRequestCnt q; bool ok = q.ProcessResponse(r); return Text(ok, q.GetFriendRequestCnt()); }, "0|0", ""},
    {"society skips an element without pid", R"([{"name":"x"},{"pid":4294967301,"name":"b","pic_file":1,"vip":2}])",
     [](Json::Value& r) { CGetInfoSocietyList q; q.ProcessResponse(r); auto l = q.GetSocietyList(); return Text(l->size(), (*l)[0].GetPid(), (*l)[0].GetVipTier(), (*l)[0].GetPicFile()); },
     "1|4294967301|2|1", "%s:%s:%d: response has no rid"},
    {"gift list object keeps the caller's gifts", R"({})",
     [](Json::Value& r) { CUserGiftListPtr mine(new CUserGiftList{Gift(1), Gift(2)}); CGetInfoUserGiftList q(1, mine, CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED);
         // {} is no array, so nothing is read: the query's own list is empty and the caller's two
         // gifts are still there. The query therefore never hands out the caller's list in place
         // of its own.
         q.ProcessResponse(r); return Text(mine->size(), q.GetUserGiftList()->size()); }, "2|0", "%s:%s:%d: response is not an array"},
    {"gift list empty array: an empty list of its own, the caller's untouched", R"([])",
     [](Json::Value& r) { CUserGiftListPtr mine(new CUserGiftList{Gift(1)}); CGetInfoUserGiftList q(1, mine, CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED);
         // An empty array is a valid answer meaning no gifts. It leaves the query with an empty
         // list, as the refused object does, but without a diagnostic.
         q.ProcessResponse(r); return Text(mine->size(), q.GetUserGiftList()->size()); }, "1|0", ""},
    {"gift list reads into its own list, the caller's untouched", R"([{"pgid":9,"frm_pid":4294967297,"frm_fbid":null,"frm_pic_file":1,"frm_name":"A","iid":3,"dur":60}])",
     [](Json::Value& r) { CUserGiftListPtr mine(new CUserGiftList{Gift(1)}); CGetInfoUserGiftList q(1, mine, CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED);
         // mine holds gift 1 and the reply brings gift 9. Both lists have size 1 afterwards, so
         // the ids, not the sizes, show that they are separate lists.
         q.ProcessResponse(r); auto own = q.GetUserGiftList(); auto g = (*own)[0];
         // The null frm_fbid does not stop the gift from being read; the members after it arrive
         // as sent, including the 64-bit sender.
         return Text(mine->size(), own->size(), (*mine)[0]->GetPgid(), g->GetPgid(), g->GetFrmPid(), g->GetFrmPicFile(), g->GetFrmName(), g->GetIid(), g->GetDur()); },
     "1|1|1|9|4294967297|1|A|3|60", ""},
    {"trophy list not an array keeps the caller's ids", R"({})",
     [](Json::Value& r) { CIdListPtr mine(new std::vector<int>{4}); CGetInfoUserTrophyList q(1, mine); bool ok = q.ProcessResponse(r); return Text(ok, mine->size()); }, "0|1", ""},
    {"trophy list reads into its own list, the caller's untouched", R"([3,5])",
     [](Json::Value& r) { CIdListPtr mine(new std::vector<int>{4}); CGetInfoUserTrophyList q(1, mine); q.ProcessResponse(r); return Text(mine->size(), q.GetUserTrophyList().size(), q.GetUserTrophyList()[1]); }, "1|2|5", ""},
    {"statistics read into the query's own records, the holders untouched", R"({"-":{"friend_cnt":4,"recv_gift":1,"send_gift":2,"win_chip":3,"consec_win":5,"consec_play":6,"play_per_day":7},"2":{"bj":1}})",
     [](Json::Value& r) { Poco::SharedPtr<CGeneralStat> stat(new CGeneralStat); Poco::SharedPtr<Json::Value> raw(new Json::Value(7));
         // The two holders start with values the reply would change: a fresh record with friend
         // count 0 and a raw value of 7. Seeing 0 and 7 afterwards proves that the query wrote to
         // neither.
         CGetInfoUserStatList q({2}, 1, stat, raw); q.ProcessResponse(r);
         // The member "-" fills the general counters, while the reply as a whole is kept raw, so
         // the statistics of game 2 are looked up in it by name.
         return Text(q.GetGeneralStat().GetFriendCount(), stat->GetFriendCount(), q.GetGeneralStat().GetConsecWinCount(), q.GetGeneralStat().GetPlayerPerDayCount(), q.GetJResponse()["2"]["bj"].asInt(), raw->asInt()); },
     "4|0|5|7|1|7", ""},
    {"statistics without the general member keep the caller's record", R"({"2":{}})",
     [](Json::Value& r) { Poco::SharedPtr<CGeneralStat> stat(new CGeneralStat); stat->SetFriendCount(9); CGetInfoUserStatList q({2}, 1, stat, Poco::SharedPtr<Json::Value>());
         // Without "-" there are no general counters to read, and the caller's 9 stays. The raw
         // reply is kept all the same, even though the holder passed for it is null.
         q.ProcessResponse(r); return Text(stat->GetFriendCount(), q.GetJResponse().isMember("2")); }, "9|1", ""},
    {"chat room", R"({"rid":4294967297,"ut":"t","host":"127.0.0.1","port":9000})",
     [](Json::Value& r) { CGetInfoChatroomInfo q(5ull, eCHATROOMMODE_DEFAULT); q.ProcessResponse(r); return Text(q.GetRoomId(), q.GetToken(), q.GetHost(), q.GetPort(), q.GetResponse().size()); },
     "4294967297|t|127.0.0.1|9000|4", ""},
    {"pending trophies are not read", R"({"x":1})", [](Json::Value& r) { CGetInfoUserPendTrophyList q; return Text(q.ProcessResponse(r)); }, "1", ""},
};
INSTANTIATE_TEST_SUITE_P(Social, ReplyTable, ::testing::ValuesIn(kSocial));

// Bonus, store, promotion and news queries.
const ReplyCase kLobby[] = {
    {"daily table skips missing days and other keys", R"({"1":{"rwd":1,"rwd_qty":100},"3":{"rwd":2,"rwd_qty":5},"9":{"rwd":1,"rwd_qty":1}})",
     [](Json::Value& r) { CGetInfoBaseDailyBonusList q; q.ProcessResponse(r); auto l = q.GetBonusList(); return Text(l->size(), (*l)[0]->GetRwdQty(), (*l)[1]->GetRwdType()); }, "2|100|2", ""},
    {"multi-hour table reads as the daily one", R"({"2":{"rwd":3,"rwd_qty":7}})",
     [](Json::Value& r) { CGetInfoBaseMhourBonusList q; q.ProcessResponse(r); auto l = q.GetBonusList(); return Text(q.GetName(), l->size(), (*l)[0]->GetRwdType(), (*l)[0]->GetRwdQty()); }, "base_mhour_bonus_list|1|3|7", ""},
    {"daily table null", "null", [](Json::Value& r) { CGetInfoBaseDailyBonusList q; bool ok = q.ProcessResponse(r); return Text(ok, q.GetBonusList()->size()); }, "0|0", ""},
    {"daily state without active", R"({"con_day":3,"next_cutoff_ts":1700000000})",
     [](Json::Value& r) { CGetInfoPlayerDailyBonus q; q.ProcessResponse(r); auto b = q.GetUserBonus(); return Text(b->GetConDay(), b->GetActive(), b->GetNextCutOffTs()); }, "3|0|1700000000", ""},
    {"multi-hour steps from an object", R"({"bonus":{"a":{"src":1,"src_qty":2,"rwd":1,"rwd_qty":500},"b":{"src":2}},"active":1,"avai_ts":10,"expire_ts":20})",
     [](Json::Value& r) { CGetInfoUserMhourBonus q; q.ProcessResponse(r); auto b = q.GetUserMhourBonus(); auto l = b->GetMhourBonusList();
         // "bonus" is an object here and not an array; its members become steps in name order, so
         // "a" is step 0 and "b" is step 1. Step "b" has only src, which is enough for it to be
         // kept.
         return Text(l->size(), (*l)[0]->GetSrcQty(), (*l)[0]->GetRwdQty(), (*l)[1]->GetSrc(), b->GetActive(), b->GetAvaiTs(), b->GetExpireTs()); }, "2|2|500|2|1|10|20", ""},
    {"multi-hour null", "null", [](Json::Value& r) { CGetInfoUserMhourBonus q; bool ok = q.ProcessResponse(r); return Text(ok, q.GetUserMhourBonus()->GetMhourBonusList()->size()); }, "0|0", ""},
    {"product without amount, null tag", R"([{"id":"p","ref_id":4294967297,"type":1,"tag":null,"name":"n","desc":"d","is_csm":0}])",
     [](Json::Value& r) { CGetInfoIAPProductList q; q.ProcessResponse(r); auto p = (*q.GetIapProductList())[0];
         // Without "amount" the gold reads as 0, and the null tag reads as empty text, not as the
         // word null. The reference id 4294967297 is kept in full.
         return Text(p->GetIdentifier(), p->GetRefId(), p->GetType(), p->GetGoldAmount(), p->GetTag(), p->GetName(), p->GetIsCSM()); }, "p|4294967297|1|0||n|0", ""},
    {"product amounts", R"([{"id":"p","amount":{"gold":5,"chip":6000000000,"ticket":1},"new_amount":{"gold":6,"chip":7,"ticket":2},"tag":"popular"}])",
     [](Json::Value& r) { CGetInfoIAPProductList q; q.ProcessResponse(r); auto p = (*q.GetIapProductList())[0];
         // "amount" and "new_amount" fill separate fields of the same product; the differing
         // numbers would show a mix-up. The chip amount of 6000000000 needs 64 bits.
         return Text(p->GetGoldAmount(), p->GetChipAmount(), p->GetTicketAmount(), p->GetNewGoldAmount(), p->GetNewChipAmount(), p->GetNewTicketAmount(), p->GetTag()); }, "5|6000000000|1|6|7|2|popular", ""},
    {"upsell object refused", R"({"pid":"x"})", [](Json::Value& r) { CGetInfoIAPUpsellList q(2); bool ok = q.ProcessResponse(r); return Text(ok, q.GetIAPUpsellList()->size()); }, "0|0", ""},
    {"upsell ids", R"([{"pid":"a"},{"pid":"b"}])", [](Json::Value& r) { CGetInfoIAPUpsellList q(2); q.ProcessResponse(r); return Text(q.GetType(), q.GetIAPUpsellList()->at(1)); }, "2|b", ""},
    {"promotion without images still has an image record", R"([{"pmid":7,"title":"t","sub_title":"s","link":"@chipshop","link_type":1,"start_ts":1,"end_ts":2}])",
     [](Json::Value& r) { CGetInfoPromoInfo q(CGetInfoPromoInfo::eTYPE_LOBBY); q.ProcessResponse(r); auto p = (*q.GetPromoInfoList())[0];
         // The image record exists although the reply has no img_path, so callers can ask for the
         // banner without a null check and get empty text. The link is stored as sent, with its
         // leading @.
         return Text(p->GetPmid(), p->GetSubtitle(), p->GetUrl(), p->GetLinkType(), p->GetStartTs(), p->GetEndTs(), p->GetImgPath().isNull(), p->GetImgPath()->GetHomeBanner()); }, "7|s|@chipshop|1|1|2|0|", ""},
    {"promotion banner", R"([{"img_path":{"home_banner":"b.png"}}])",
     [](Json::Value& r) { CGetInfoPromoInfo q(CGetInfoPromoInfo::eTYPE_LOBBY); q.ProcessResponse(r); return (*q.GetPromoInfoList())[0]->GetImgPath()->GetHomeBanner(); }, "b.png", ""},
    {"promotions not an array", R"({})", [](Json::Value& r) { CGetInfoPromoInfo q(CGetInfoPromoInfo::eTYPE_LOBBY); return Text(q.ProcessResponse(r)); }, "0", ""},
    {"news", R"([{"title":"t","content":"c","nid":5}])", [](Json::Value& r) { CGetInfoNewsList q; q.ProcessResponse(r); auto n = (*q.GetNewsList())[0]; return Text(n->GetTitle(), n->GetContent(), n->GetNid()); }, "t|c|0", ""},
};
// The daily rows above read by the day's name and not by position: of "1", "3" and "9" the first
// two become elements 0 and 1, and "9" is ignored. Users of that list cannot take an index for a
// day number.
INSTANTIATE_TEST_SUITE_P(Lobby, ReplyTable, ::testing::ValuesIn(kLobby));

// Direct reads and lookups into the wrong kind throw, for the envelope to stop its loop.
TEST(ReplyFailure, DirectReadsOfNonNumbersThrow)
{
    // A JSON text where the query expects the whole reply to be one number. jsoncpp does not
    // convert it to an int, and the query lets the exception through.
    Json::Value text("three");
    CGetInfoUserFriendRequestCnt count;
    EXPECT_ANY_THROW(count.ProcessResponse(text));

    // The value 4 occurs nowhere in the reply, so finding it alone afterwards shows that the list
    // was neither cleared nor extended.
    CIdListPtr mine(new std::vector<int>{4});
    CGetInfoUserTrophyList trophies(1, mine);
    // The 3 in front is readable, so the failure comes in the middle of the list and not at its
    // start.
    Json::Value ids = Parse(R"([3,"x",5])");
    EXPECT_ANY_THROW(trophies.ProcessResponse(ids));
    EXPECT_EQ(*mine, std::vector<int>{4}); // the caller's list is never written

    // The bonus table looks its days up by name, and jsoncpp throws on a lookup by name in an
    // array. The null reply in the lobby table takes another path: it returns false.
    Json::Value array = Parse("[1]");
    CGetInfoBaseDailyBonusList table;
    EXPECT_ANY_THROW(table.ProcessResponse(array));

    // img_path is present but a text, so looking up the banner in it throws. An absent img_path is
    // accepted, as the promotion row without images shows.
    Json::Value promo = Parse(R"([{"img_path":"x"}])");
    CGetInfoPromoInfo promos(CGetInfoPromoInfo::eTYPE_LOBBY);
    EXPECT_ANY_THROW(promos.ProcessResponse(promo));
}

} // namespace

namespace {

// What a reply brings for the signed-in player goes to the installed records whole: a user record
// of the reply's own, started from the newest one, and the query's own lists; a refused reply
// hands nothing over. The records given are never written, whatever thread reads them meanwhile.
class RecordingRecords : public ISignedInRecords
{
public:
    // Gives the record that a user reply starts from. It is null until a test sets latest or a
    // user is published.
    CUserPtr GetLatestUser() override { return latest; }
    // Keeps the record in the history and also makes it the newest, so a second reply would build
    // on the result of the first.
    void PublishUser(const CUserPtr& user) override { users.push_back(user); latest = user; }
    // Stores the pointer and not a copy of the list, so a test can compare it with the query's own
    // list by identity.
    void PublishUserGiftList(const CUserGiftListPtr& list) override { gifts.push_back(list); }
    void PublishUserTrophyList(const CIdListPtr& list) override { trophies.push_back(list); }
    // Called with a null stat when the reply had no general counters, and with the raw reply in
    // either case.
    void PublishUserStats(const Poco::SharedPtr<CGeneralStat>& stat, const Poco::SharedPtr<Json::Value>& raw) override
    {
        // Both vectors grow on each call, even for a null stat, so one index means the same reply
        // in both.
        stats.push_back(stat);
        raws.push_back(raw);
    }
    // Set directly by a test before the first reply and replaced by PublishUser afterwards.
    CUserPtr latest;
    // The lists below grow by one entry per call, so their sizes count how often a query handed
    // something over.
    std::vector<CUserPtr> users;
    std::vector<CUserGiftListPtr> gifts;
    std::vector<CIdListPtr> trophies;
    std::vector<Poco::SharedPtr<CGeneralStat>> stats;
    std::vector<Poco::SharedPtr<Json::Value>> raws;
};

TEST(SignedInRecords, RepliesHandOverRecordsOfTheirOwnAndARefusedOneNothing)
{
    // Registered by address below, so it has to stay alive until UnsetSignedInRecords at the end
    // of the test.
    RecordingRecords records;
    records.latest = new CUser;
    records.latest->SetTitle("Newest");
    SetSignedInRecords(&records);
    ::testing::internal::CaptureStdout();

    // A third record next to the newest one and the reply's own. Its title and empty name must
    // come through unchanged, which shows that the query does not write to what it was given.
    CUserPtr given(new CUser);
    given->SetTitle("Given");
    CGetInfoUserInfo user(given);
    Json::Value reply = Parse(R"({"id":7,"name":"Ann"})");
    user.ProcessResponse(reply);
    ASSERT_EQ(records.users.size(), 1u);
    // The published record is the very one the query returns, so whoever receives it shares it
    // with the query and does not get a copy.
    EXPECT_EQ(records.users[0], user.GetUser());
    EXPECT_EQ(records.users[0]->GetName(), "Ann");
    EXPECT_EQ(given->GetName(), "") << "the record given is never written";
    EXPECT_EQ(given->GetTitle(), "Given");

    // Passing the cache marks the list as the signed-in player's, and that is what makes the query
    // hand its result over. The cache itself keeps its single gift.
    CUserGiftListPtr cache(new CUserGiftList{Gift(1)});
    CGetInfoUserGiftList gifts(7, cache, CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED);
    Json::Value notArray = Parse("{}"), giftArray = Parse(R"([{"pgid":9,"frm_pid":1,"frm_pic_file":0,"frm_name":"A","iid":3,"dur":0}])");
    // The same query reads both replies: the refused one publishes nothing and does not keep the
    // next one from being read.
    gifts.ProcessResponse(notArray);
    EXPECT_TRUE(records.gifts.empty()) << "a reply that is not a list hands nothing over";
    gifts.ProcessResponse(giftArray);
    ASSERT_EQ(records.gifts.size(), 1u);
    EXPECT_EQ(records.gifts[0], gifts.GetUserGiftList()) << "the query's own list, not a copy";
    EXPECT_EQ(cache->size(), 1u);
    // This constructor takes no cache. The reply is the same as before, so the unchanged count of
    // 1 is due to the constructor alone.
    CGetInfoUserGiftList otherPlayers(8, CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED);
    otherPlayers.ProcessResponse(giftArray);
    EXPECT_EQ(records.gifts.size(), 1u) << "without the cache, another player's list stays the query's";

    CIdListPtr trophyCache(new std::vector<int>{4});
    Json::Value ids = Parse("[3,5]"), bad = Parse(R"([3,"x"])");
    CGetInfoUserTrophyList trophies(7, trophyCache);
    trophies.ProcessResponse(ids);
    ASSERT_EQ(records.trophies.size(), 1u);
    EXPECT_EQ(*records.trophies[0], (std::vector<int>{3, 5}));
    // A temporary query on the same cache. It has already read 3 when "x" throws, so the hand-over
    // must come after the last id; publishing earlier or id by id would raise the count to 2.
    EXPECT_ANY_THROW(CGetInfoUserTrophyList(7, trophyCache).ProcessResponse(bad));
    EXPECT_EQ(records.trophies.size(), 1u) << "a reply that fails half-way hands nothing over";

    Poco::SharedPtr<CGeneralStat> stat(new CGeneralStat);
    Poco::SharedPtr<Json::Value> raw(new Json::Value);
    // The first reply has the general counters under "-", the second has only a game's statistics.
    Json::Value withCounters = Parse(R"({"-":{"friend_cnt":4},"2":{}})"), without = Parse(R"({"2":{"bj":1}})");
    // The queries are temporaries and gone after their statement; what they published lives on
    // through the shared pointers in records.
    CGetInfoUserStatList(std::vector<int>{2}, 7, stat, raw).ProcessResponse(withCounters);
    CGetInfoUserStatList(std::vector<int>{2}, 7, stat, raw).ProcessResponse(without);
    ASSERT_EQ(records.stats.size(), 2u);
    EXPECT_EQ(records.stats[0]->GetFriendCount(), 4);
    EXPECT_TRUE(records.stats[1].isNull()) << "without counters the counters stay";
    // The raw reply is handed over even without counters. The null counters beside it tell the
    // receiver to keep the ones it has.
    EXPECT_EQ((*records.raws[1])["2"]["bj"].asInt(), 1);
    // Both replies went past these two holders: the friend count is still 0, not 4, and the raw
    // value is still null.
    EXPECT_EQ(stat->GetFriendCount(), 0);
    EXPECT_TRUE(raw->isNull());

    ::testing::internal::GetCapturedStdout();
    // Must run before records goes out of scope, or the queries of later tests would call a
    // destroyed object.
    UnsetSignedInRecords(&records);
}

// A reader of the record a query was given, beside a worker parsing reply after reply.
TEST(SignedInRecords, AReaderOfTheGivenRecordNeverSeesAReply)
{
    // Shared by both threads: the main thread reads it in a loop while the worker hands it to one
    // query after another. This works without a lock only as long as no query writes to it.
    CUserPtr user(new CUser);
    user->SetName("Myself");
    // Atomic because one thread sets it while the other polls it; with a plain bool that would be
    // a data race.
    std::atomic<bool> done{false};
    ::testing::internal::CaptureStdout(); // the replies leave out most members
    // Written by the worker alone and read by the main thread only after join, so it needs no
    // lock.
    CUserPtr last;
    // Captures the locals by reference, which is valid because the thread is joined before they go
    // out of scope.
    std::thread writer([&] {
        for (int i = 1; i <= 2000; ++i)
        {
            // Starts as null and becomes an object with the first named assignment below.
            Json::Value reply;
            reply["name"] = "Renamed " + std::to_string(i);
            reply["chip"] = i;
            // A new query for each reply, all given the same record. Each reply has a different
            // name and chip count, so a write to user would differ from "Myself" and 0.
            CGetInfoUserInfo query(user);
            query.ProcessResponse(reply);
            last = query.GetUser();
        }
        // Comes after the last reply, so the reader keeps looking for as long as replies are being
        // parsed.
        done = true;
    });
    // Counts deviating reads instead of checking inside the loop, which would fill the output with
    // one failure per pass.
    int changed = 0;
    // The || binds tighter than +=, so a pass adds 1 if either the name or the chips differ and 0
    // otherwise. The number of passes depends on the scheduler.
    while (!done)
        changed += user->GetName() != "Myself" || user->GetChip() != 0;
    // Also makes the worker's last assignment to last visible here; reading it earlier would race
    // with the worker.
    writer.join();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(changed, 0);
    // Shows that the replies really were read: the final query has the name and chips of reply
    // 2000, so the unchanged record is not due to replies being ignored.
    EXPECT_EQ(last->GetName(), "Renamed 2000");
    EXPECT_EQ(last->GetChip(), 2000);
}

} // namespace
