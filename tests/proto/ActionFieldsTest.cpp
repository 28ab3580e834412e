// Golden form fields of every command record, as the envelope flattens them.
#include "QVTemplate/server/api/CActionClaimGift.h"
#include "QVTemplate/server/api/CActionUseGift.h"
#include "QVTemplate/storage/action/CActionTrackInstall.h"
#include "QVTemplate/storage/action/user/CActionUserLogin.h"
#include "SecretScan.h"
#include "jvmharness/StandInScript.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/action/CActionCrossSellRedeem.h"
#include "QVTemplate/storage/action/game/CActionGameBecomePlayer.h"
#include "QVTemplate/storage/action/game/CActionGameBecomeViewer.h"
#include "QVTemplate/storage/action/game/CActionGameClaimMiniReward.h"
#include "QVTemplate/storage/action/game/CActionGameClaimReward.h"
#include "QVTemplate/storage/action/game/CActionGameGetGameStatus.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameInviteFriendTojoinGame.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/action/game/CActionGameLeave.h"
#include "QVTemplate/storage/action/game/CActionGameListTrans.h"
#include "QVTemplate/storage/action/game/CActionGameStartGame.h"
#include "QVTemplate/storage/action/CActionNoticeClaimReward.h"
#include "QVTemplate/storage/action/CActionNoticeUpdateApndt.h"
#include "QVTemplate/storage/action/CActionNoticeUpdateGcmdt.h"
#include "QVTemplate/storage/action/CActionPaymentVerify.h"
#include "QVTemplate/storage/action/CActionPromoteActRedeem.h"
#include "QVTemplate/storage/action/CActionSendGift.h"
#include "QVTemplate/storage/action/CActionTrackLaunch.h"
#include "QVTemplate/storage/action/CActionTrackNoticeOpen.h"
#include "QVTemplate/storage/action/user/CActionUserAddFriend.h"
#include "QVTemplate/storage/action/user/CActionUserClaimDailyBonus.h"
#include "QVTemplate/storage/action/user/CActionUserClaimMultiHrsBonus.h"
#include "QVTemplate/storage/action/user/CActionUserFbAddFriend.h"
#include "QVTemplate/storage/action/user/CActionUserFbLink.h"
#include "QVTemplate/storage/action/user/CActionUserLikeFriend.h"
#include "QVTemplate/storage/action/user/CActionUserRemoveFriend.h"
#include "QVTemplate/storage/action/user/CActionUserUpdateApndt.h"
#include "QVTemplate/storage/action/user/CActionUserUpdateGcmdt.h"
#include "QVTemplate/storage/action/user/CActionUserUpdateUserName.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace QVTemplate::storage;
using QVTemplate::server::CActionClaimGift;
using QVTemplate::server::CActionUseGift;
using QVTemplate::server::CQVServerData;
using QVTemplate::server::CQVServerDataAction;

namespace {

// Field name to value, both as text. The map sorts by name and holds a name once, so comparing two
// of these ignores the order in which a record wrote its members. An extra or missing field makes
// them differ just as a wrong value does.
typedef std::map<std::string, std::string> Fields;
// Shared ownership lets a factory build a record and hand it over without the test having to
// delete it.
typedef Poco::SharedPtr<CQVServerDataAction> ActionPtr;

// The form fields one record gives, without the envelope's token, getinfo and cs.
Fields Flatten(CQVServerDataAction& action)
{
    // The envelope is reference counted, and AutoPtr takes over the reference that new created, so
    // it is released on return. A new envelope for each call keeps fields of an earlier record out
    // of the result.
    Poco::AutoPtr<CQVServerData> envelope(new CQVServerData());
    Json::Value request;
    // The record first writes typed JSON members, and only then can the envelope turn them into
    // text. Numbers come out as plain digits, so 5000000000 becomes "5000000000", while an id list
    // becomes JSON text that ends in a newline, such as "[ 3 ]\n".
    action.PopulateRequest(request);
    envelope->PreProcessAction(request);
    // The result is returned by value, so it outlives the envelope that is released here.
    return envelope->GetRequestMap();
}

// Builds a seat at gamble 2, room 5 and table 7000000001, so that only the game id, the serial and
// the presence of a player vary between cases. With withPlayer false the player pointer stays null
// and sn is ignored. That is why the gift row built with Identity(15, 0, false) expects no "sn",
// although the row with Identity(15, 0) expects "0".
Poco::SharedPtr<CInGameIdentity> Identity(long long gameId, long long sn, bool withPlayer = true)
{
    Poco::SharedPtr<CInGamePlayer> player;
    if (withPlayer)
    {
        player = new CInGamePlayer();
        player->SetSN(sn);
    }
    // The raw pointer converts to the SharedPtr return type, which makes the caller the owner.
    return new CInGameIdentity(2, 5, 7000000001LL, gameId, player);
}

// Sets nothing but the pgid, the one value of the gift that the use_gift rows expect to see:
// Gift(12) appears as "pgid" = "12".
Poco::SharedPtr<CUserGift> Gift(int pgid)
{
    Poco::SharedPtr<CUserGift> g(new CUserGift());
    g->SetPgid(pgid);
    return g;
}

// One row of the golden table. It is filled by position, so the order of the members must match
// the order inside the braces of each row.
struct GoldenCase
{
    const char* name;
    // A factory rather than a finished record: the table is set up before the tests run, while the
    // record, and any identity or gift it needs, is created only when the test reaches its row.
    std::function<ActionPtr()> make;
    // The complete set of expected fields, not a sample. A field that a command must leave out is
    // tested by its absence here.
    Fields fields;
};

// Too large for 32 bits, so a narrowed table id shows up in the text: cut to an unsigned 32-bit
// value it would read 2705032705.
const long long kBigTable = 7000000001LL;

// Commands differ in how they treat a zero game id. start_game, leave_after_game and become_viewer
// leave "game_id" out, while like at a table, list_game_txn, claim_reward and gift send "0". A
// serial of -1 means unknown and drops "sn", but serial 0 is a real value and is sent. An empty id
// list is written as "null\n", not as an empty array. Prices keep the short floating-point form,
// so 1.99 stays "1.99" and 1000000.0 becomes "1e+06". Keep these differences when adding a row,
// since the comparison is exact.
const GoldenCase kCases[] = {
    // user
    {"fb_link", [] { return ActionPtr(new CActionUserFbLink("fb1", "Ann", "fbtok")); },
     {{"controller", "user"}, {"action", "fb_link"}, {"fbid", "fb1"}, {"fbname", "Ann"}, {"fbtoken", "fbtok"}}},
    {"add_fb_friend", [] { return ActionPtr(new CActionUserFbAddFriend("fb1", "fbtok")); },
     {{"controller", "user"}, {"action", "add_fb_friend"}, {"fbid", "fb1"}, {"fbtoken", "fbtok"}}},
    {"add_friend keeps 64 bits", [] { return ActionPtr(new CActionUserAddFriend(9007199254740993LL)); },
     {{"controller", "user"}, {"action", "add_friend"}, {"tpid", "9007199254740993"}}},
    {"remove_friend_request keeps 64 bits", [] { return ActionPtr(new CActionUserRemoveFriend(5000000000LL)); },
     {{"controller", "user"}, {"action", "remove_friend_request"}, {"tpid", "5000000000"}}},
    {"update_name", [] { return ActionPtr(new CActionUserUpdateUserName("Bob & Co")); },
     {{"controller", "user"}, {"action", "update_name"}, {"name", "Bob & Co"}}},
    {"claim_daily_bonus", [] { return ActionPtr(new CActionUserClaimDailyBonus()); },
     {{"controller", "user"}, {"action", "claim_daily_bonus"}}},
    {"claim_mhour_bonus", [] { return ActionPtr(new CActionUserClaimMultiHrsBonus()); },
     {{"controller", "user"}, {"action", "claim_mhour_bonus"}}},
    {"user update_apndt", [] { return ActionPtr(new CActionUserUpdateApndt("apn", 1)); },
     {{"controller", "user"}, {"action", "update_apndt"}, {"apndt", "apn"}, {"set_game", "1"}}},
    {"user update_gcmdt", [] { return ActionPtr(new CActionUserUpdateGcmdt("gcm", 0, false)); },
     {{"controller", "user"}, {"action", "update_gcmdt"}, {"gcmdt", "gcm"}, {"set_game", "0"}}},
    {"user update_admdt", [] { return ActionPtr(new CActionUserUpdateGcmdt("adm", 1, true)); },
     {{"controller", "user"}, {"action", "update_admdt"}, {"admdt", "adm"}, {"set_game", "1"}}},
    {"like from a profile", [] { return ActionPtr(new CActionUserLikeFriend({1, 5000000000LL})); },
     {{"controller", "user"}, {"action", "like"}, {"tpid", "[ 1, 5000000000 ]\n"}}},
    {"like at a table sends game_id 0", [] { return ActionPtr(new CActionUserLikeFriend({3}, 2, 5, kBigTable, 0)); },
     {{"controller", "user"}, {"action", "like"}, {"gamble_id", "2"}, {"room_id", "5"}, {"table_id", "7000000001"},
      {"game_id", "0"}, {"tpid", "[ 3 ]\n"}}},
    {"like with no ids", [] { return ActionPtr(new CActionUserLikeFriend(std::vector<long long>())); },
     {{"controller", "user"}, {"action", "like"}, {"tpid", "null\n"}}},
    // game
    {"get_table any table", [] { return ActionPtr(new CActionGameGetTable(2, 5, 1)); },
     {{"controller", "game"}, {"action", "get_table"}, {"gamble_id", "2"}, {"room_id", "5"}, {"t_mode", "1"}}},
    {"get_table given table", [] { return ActionPtr(new CActionGameGetTable(2, 5, 1, kBigTable)); },
     {{"controller", "game"}, {"action", "get_table"}, {"gamble_id", "2"}, {"room_id", "5"}, {"t_mode", "1"},
      {"table_id", "7000000001"}}},
    {"join without flag or buy-in", [] { return ActionPtr(new CActionGameJoin(2, 5, kBigTable, false)); },
     {{"controller", "game"}, {"action", "join_game"}, {"gamble_id", "2"}, {"room_id", "5"}, {"table_id", "7000000001"}}},
    {"join with virtual player and buy-in",
     [] {
         // Held as a raw pointer of the concrete type because the buy-in is set after
         // construction. The last argument, true, produces "ja" = "1"; the row above passes false
         // and expects no "ja" at all.
         CActionGameJoin* a = new CActionGameJoin(2, 5, kBigTable, true);
         // The buy-in travels as "chip". Without this call the field is absent, as the row above
         // shows. 6000000000 also needs more than 32 bits.
         a->SetBuyInAmount(6000000000LL);
         // Ownership passes to the shared pointer here, once the record is completely set up.
         return ActionPtr(a);
     },
     {{"controller", "game"}, {"action", "join_game"}, {"gamble_id", "2"}, {"room_id", "5"}, {"table_id", "7000000001"},
      {"ja", "1"}, {"chip", "6000000000"}}},
    {"start_game serial 0, game 0", [] { return ActionPtr(new CActionGameStartGame(2, 5, 9, 0, 0)); },
     {{"controller", "game"}, {"action", "start_game"}, {"gamble_id", "2"}, {"room_id", "5"}, {"table_id", "9"}, {"sn", "0"}}},
    {"start_game no serial", [] { return ActionPtr(new CActionGameStartGame(2, 5, 9, 8000000000LL, -1)); },
     {{"controller", "game"}, {"action", "start_game"}, {"gamble_id", "2"}, {"room_id", "5"}, {"table_id", "9"},
      {"game_id", "8000000000"}}},
    {"leave_game no serial", [] { return ActionPtr(new CActionGameLeave(2, 5, 9, 11, 77, false, -1)); },
     {{"controller", "game"}, {"action", "leave_game"}, {"gamble_id", "2"}, {"room_id", "5"}, {"table_id", "9"},
      {"game_id", "11"}, {"pid", "77"}}},
    {"leave_after_game with serial", [] { return ActionPtr(new CActionGameLeave(2, 5, 9, 0, 77, true, 4)); },
     {{"controller", "game"}, {"action", "leave_after_game"}, {"gamble_id", "2"}, {"room_id", "5"}, {"table_id", "9"},
      {"pid", "77"}, {"sn", "4"}}},
    {"become_player: player id before game id", [] { return ActionPtr(new CActionGameBecomePlayer(2, 5, 9, 77, 12)); },
     {{"controller", "game"}, {"action", "become_player"}, {"gamble_id", "2"}, {"room_id", "5"}, {"table_id", "9"},
      {"game_id", "12"}, {"pid", "77"}}},
    {"become_viewer game 0", [] { return ActionPtr(new CActionGameBecomeViewer(2, 5, 9, 77, 0)); },
     {{"controller", "game"}, {"action", "become_viewer"}, {"gamble_id", "2"}, {"room_id", "5"}, {"table_id", "9"},
      {"pid", "77"}}},
    {"get_game_status",
     [] {
         // The constructor takes only the flag, which appears as "direct" = "1". The ids have to
         // follow through SetId before the request is written.
         CActionGameGetGameStatus* a = new CActionGameGetGameStatus(true);
         // The order is gamble, room, table, game, so 13 ends up in "game_id".
         a->SetId(2, 5, kBigTable, 13);
         return ActionPtr(a);
     },
     {{"controller", "game"}, {"action", "get_game_status"}, {"gamble_id", "2"}, {"room_id", "5"},
      {"table_id", "7000000001"}, {"game_id", "13"}, {"direct", "1"}}},
    {"list_player_txn",
     [] { return ActionPtr(new CActionGameListTrans(CActionGameListTrans::eLIST_PLAYER_TXN, Identity(13, -1), 21)); },
     {{"controller", "game"}, {"action", "list_player_txn"}, {"gamble_id", "2"}, {"room_id", "5"},
      {"table_id", "7000000001"}, {"ptid", "21"}}},
    {"list_table_txn",
     [] { return ActionPtr(new CActionGameListTrans(CActionGameListTrans::eLIST_TABLE_TXN, Identity(13, -1), 22)); },
     {{"controller", "game"}, {"action", "list_table_txn"}, {"gamble_id", "2"}, {"room_id", "5"},
      {"table_id", "7000000001"}, {"ttid", "22"}}},
    {"list_game_txn sends game_id 0",
     [] { return ActionPtr(new CActionGameListTrans(CActionGameListTrans::eLIST_GAME_TXN, Identity(0, -1), 23)); },
     {{"controller", "game"}, {"action", "list_game_txn"}, {"gamble_id", "2"}, {"room_id", "5"},
      {"table_id", "7000000001"}, {"game_id", "0"}, {"gtid", "23"}}},
    {"claim_reward game 0, no serial",
     [] { return ActionPtr(new CActionGameClaimReward(2, 5, kBigTable, 0, 77, 6000000000LL, 30, 1, -1)); },
     {{"controller", "game"}, {"action", "claim_reward"}, {"gamble_id", "2"}, {"room_id", "5"},
      {"table_id", "7000000001"}, {"game_id", "0"}, {"pid", "77"}, {"chip", "6000000000"}, {"exp", "30"}, {"win", "1"}}},
    {"claim_reward with serial", [] { return ActionPtr(new CActionGameClaimReward(2, 5, 9, 14, 77, 100, 3, 0, 6)); },
     {{"controller", "game"}, {"action", "claim_reward"}, {"gamble_id", "2"}, {"room_id", "5"}, {"table_id", "9"},
      {"game_id", "14"}, {"pid", "77"}, {"chip", "100"}, {"exp", "3"}, {"win", "0"}, {"sn", "6"}}},
    {"claim_mini_reward", [] { return ActionPtr(new CActionGameClaimMiniReward(1, 2, 3, 4, 5, 6, 7, 8, 9)); },
     {{"controller", "game"}, {"action", "claim_mini_reward"}, {"mgame_id", "1"}, {"level", "2"}, {"use_ticket", "3"},
      {"like", "4"}, {"gift", "5"}, {"chip", "6"}, {"gold", "7"}, {"ticket", "8"}, {"win", "9"}}},
    {"invite_game", [] { return ActionPtr(new CActionGameInviteFriendTojoinGame({4, 5}, 5, kBigTable, 2)); },
     {{"controller", "game"}, {"action", "invite_game"}, {"gamble_id", "2"}, {"room_id", "5"},
      {"table_id", "7000000001"}, {"tpid", "[ 4, 5 ]\n"}}},
    // item, payment, notice, track, promote, cross-sell
    {"gift outside a table", [] { return ActionPtr(new CActionSendGift(3, {8}, Poco::SharedPtr<CInGameIdentity>())); },
     {{"controller", "item"}, {"action", "gift"}, {"iid", "3"}, {"tpid", "[ 8 ]\n"}}},
    {"gift at a table, serial unknown", [] { return ActionPtr(new CActionSendGift(3, {8}, Identity(0, -1))); },
     {{"controller", "item"}, {"action", "gift"}, {"iid", "3"}, {"gamble_id", "2"}, {"room_id", "5"},
      {"table_id", "7000000001"}, {"game_id", "0"}, {"tpid", "[ 8 ]\n"}}},
    {"gift at a table, serial 0", [] { return ActionPtr(new CActionSendGift(3, {8}, Identity(15, 0))); },
     {{"controller", "item"}, {"action", "gift"}, {"iid", "3"}, {"gamble_id", "2"}, {"room_id", "5"},
      {"table_id", "7000000001"}, {"game_id", "15"}, {"sn", "0"}, {"tpid", "[ 8 ]\n"}}},
    {"gift at a table without a seated player", [] { return ActionPtr(new CActionSendGift(3, {8}, Identity(15, 0, false))); },
     {{"controller", "item"}, {"action", "gift"}, {"iid", "3"}, {"gamble_id", "2"}, {"room_id", "5"},
      {"table_id", "7000000001"}, {"game_id", "15"}, {"tpid", "[ 8 ]\n"}}},
    {"use_gift outside a table",
     [] { return ActionPtr(new CActionUseGift(5000000000LL, Gift(12), Poco::SharedPtr<CInGameIdentity>())); },
     {{"controller", "item"}, {"action", "use_gift"}, {"pgid", "12"}, {"pid", "5000000000"}}},
    {"use_gift at a table", [] { return ActionPtr(new CActionUseGift(77, Gift(12), Identity(15, 9))); },
     {{"controller", "item"}, {"action", "use_gift"}, {"pgid", "12"}, {"pid", "77"}, {"gamble_id", "2"}, {"room_id", "5"},
      {"table_id", "7000000001"}, {"game_id", "15"}, {"sn", "9"}}},
    {"claim_gift", [] { return ActionPtr(new CActionClaimGift("req1", 5000000000LL, 4)); },
     {{"controller", "item"}, {"action", "claim_gift"}, {"fb_req_id", "req1"}, {"from_pid", "5000000000"}, {"iid", "4"}}},
    {"payment verify", [] { return ActionPtr(new CActionPaymentVerify(5000000000LL, "rcpt", 1.99, "USD", "u1")); },
     {{"controller", "payment"}, {"action", "verify"}, {"user_id", "5000000000"}, {"receipt", "rcpt"}, {"price", "1.99"},
      {"cur_code", "USD"}, {"open_udid", "u1"}}},
    {"payment verify, large price", [] { return ActionPtr(new CActionPaymentVerify(1, "r", 1000000.0, "EUR", "u")); },
     {{"controller", "payment"}, {"action", "verify"}, {"user_id", "1"}, {"receipt", "r"}, {"price", "1e+06"},
      {"cur_code", "EUR"}, {"open_udid", "u"}}},
    {"notice open", [] { return ActionPtr(new CActionNoticeClaimReward(12, 7, 1700000000000LL)); },
     {{"controller", "notice"}, {"action", "open"}, {"notice_id", "12"}, {"msg_id", "7"}, {"rwd_expiry", "1700000000000"}}},
    {"notice update_apndt", [] { return ActionPtr(new CActionNoticeUpdateApndt("apn")); },
     {{"controller", "notice"}, {"action", "update_apndt"}, {"apndt", "apn"}}},
    {"notice update_gcmdt", [] { return ActionPtr(new CActionNoticeUpdateGcmdt("gcm", false)); },
     {{"controller", "notice"}, {"action", "update_gcmdt"}, {"gcmdt", "gcm"}}},
    {"notice update_admdt", [] { return ActionPtr(new CActionNoticeUpdateGcmdt("adm", true)); },
     {{"controller", "notice"}, {"action", "update_admdt"}, {"admdt", "adm"}}},
    {"track launch", [] { return ActionPtr(new CActionTrackLaunch("u-1")); },
     {{"controller", "track"}, {"action", "add"}, {"type", "launch"}, {"param", "{\"open_udid\":\"u-1\"}"}}},
    {"track notice_open", [] { return ActionPtr(new CActionTrackNoticeOpen(12, 7)); },
     {{"controller", "track"}, {"action", "add"}, {"type", "notice_open"}, {"param", "{\"notice_id\":12, \"msg_id\":7}"}}},
    {"promote daily notice", [] { return ActionPtr(new CActionPromoteActRedeem(0)); },
     {{"controller", "promote"}, {"action", "act_redeem"}, {"act_code", "daily_notice"}}},
    {"promote other code", [] { return ActionPtr(new CActionPromoteActRedeem(3)); },
     {{"controller", "promote"}, {"action", "act_redeem"}, {"act_code", ""}}},
    {"cross_sell redeem", [] { return ActionPtr(new CActionCrossSellRedeem("r1", "c1")); },
     {{"controller", "cross_sell"}, {"action", "redeem"}, {"ref_id", "r1"}, {"ref_code", "c1"}}},
};

} // namespace

// Takes each row through the same path: build the record, flatten it and compare the whole map. A
// new command is covered by adding a row to kCases, with no change here.
TEST(ActionFields, GoldenFormFieldsOfEveryCommand)
{
    for (const GoldenCase& c : kCases)
    {
        // Adds the row's name to failures reported inside this pass of the loop. The checks below
        // do not stop the test, so one run can report several broken rows.
        SCOPED_TRACE(c.name);
        // Called once per row, so that both checks below flatten the same object and the second
        // one can notice state left behind by the first.
        ActionPtr action = c.make();
        // Exact equality also catches unwanted fields. For "leave_game no serial", for example, an
        // "sn" of "-1" would fail even with the other six fields right.
        EXPECT_EQ(Flatten(*action), c.fields);
        // Writing the same record again gives the same fields.
        EXPECT_EQ(Flatten(*action), c.fields);
    }
}

// Pins the length of the text {"notice_id":12, "msg_id":7}. The blank after the comma counts: 16
// characters up to and including the comma, 1 blank, then 11 for the second member and the closing
// brace, 28 in all. The ids give 3 of these digits, so other ids may change the total.
TEST(ActionFields, NoticeOpenParamIsTwentyEightCharacters)
{
    // A local object is enough, because Flatten takes a reference and does not keep the record.
    CActionTrackNoticeOpen a(12, 7);
    // Indexing a missing "param" would insert an empty string, so the check would report size 0
    // instead of throwing.
    EXPECT_EQ(Flatten(a)["param"].size(), 28u);
}

// ---- commands that carry the device's identifiers (the platform utilities answer from Java) ----


namespace {

// Scripts the Java answers that the login and install records put into their fields. Each source
// gives a different text, so a field filled from the wrong source is visible in the comparison.
class DeviceFields : public ::testing::Test
{
protected:
    // Runs before the test body, so the answers are in place before a record is built or
    // flattened.
    void SetUp() override
    {
        // This single answer feeds two fields, "android_device_id" and "android_imei", which is
        // why "dev-7" is expected twice.
        device.Set("GetDeviceID", "dev-7");
        device.Set("GetAndroidID", "aid-7");
        device.Set("GetMACAddress", "mac-7");
        // The campaign source is asked from a different Java class than the other three values,
        // hence the second script object. It is sent as "aff_id".
        helper.Set("GetUTMSource", "utm-7");
    }
    // GoogleTest calls this after a failed check too, so both scripts are reset before another
    // test starts.
    void TearDown() override
    {
        device.Reset();
        helper.Reset();
    }

    // Completes a set of credentials to the full login form. The map is taken by value, so the
    // caller's credentials stay unchanged. The udid is a parameter because it comes from the
    // record's constructor and not from the scripted Java calls.
    static Fields WithDevice(Fields f, const std::string& udid)
    {
        f["controller"] = "user";
        f["action"] = "login";
        f["open_udid"] = udid;
        f["aff_id"] = "utm-7";
        f["android_id"] = "aid-7";
        f["android_device_id"] = "dev-7";
        f["android_imei"] = "dev-7";
        // The same udid is sent under two names and both must match the one given to the record.
        f["android_open_udid"] = udid;
        f["mac_address"] = "mac-7";
        return f;
    }

    // Java classes are named with slashes, as JNI expects. The names must match the classes the
    // native code calls, or the answers set in SetUp would not reach it.
    jvmharness::StandInScript device{"org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java"};
    jvmharness::StandInScript helper{"com/velmaris/blackjack/AndroidSystemUtilHelper"};
};

} // namespace

// Credentials are sent only as a complete pair. A passcode needs a nonzero player id and a
// nonempty text, and a Facebook id needs its token. If one half is missing, the other is dropped
// as well, and the form equals that of a guest who has only the device fields.
TEST_F(DeviceFields, LoginCredentialPrecedence)
{
    const std::string passcode = "pass-9f8e7d6c";
    const std::string fbToken = "fbtok-0a1b2c3d4e";
    // Both texts are registered before a record that carries them is built.
    prototest::RegisterSecret(passcode);
    prototest::RegisterSecret(fbToken);
    const struct
    {
        const char* name;
        // Some of these lambdas capture passcode and fbToken by reference. This works because both
        // strings are declared before the array and live until the test ends.
        std::function<ActionPtr()> make;
        // Only what is added to the device fields. An empty map therefore states that no
        // credential at all may be sent, not even the player id 42 of the empty passcode case.
        Fields credentials;
    } cases[] = {
        {"guest: device id only", [] { return ActionPtr(new CActionUserLogin("udid-1")); }, {}},
        {"passcode with a 64-bit player id",
         [&] { return ActionPtr(new CActionUserLogin("udid-1", 5000000001LL, passcode)); },
         {{"pid", "5000000001"}, {"passcode", passcode}}},
        {"player id 0: passcode not sent", [&] { return ActionPtr(new CActionUserLogin("udid-1", 0, passcode)); }, {}},
        {"empty passcode: not sent", [] { return ActionPtr(new CActionUserLogin("udid-1", 42, std::string())); }, {}},
        {"Facebook pair",
         [&] { return ActionPtr(new CActionUserLogin("udid-1", std::string("fb-1"), fbToken)); },
         {{"facebook_id", "fb-1"}, {"facebook_token", fbToken}}},
        {"Facebook id without token: not sent",
         [] { return ActionPtr(new CActionUserLogin("udid-1", std::string("fb-1"), std::string())); }, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ActionPtr action = c.make();
        // The guest form has nine fields and a complete pair makes eleven. For player id 0 the
        // right side stays at nine, so a leaked "pid" or "passcode" fails the comparison.
        EXPECT_EQ(Flatten(*action), WithDevice(c.credentials, "udid-1"));
    }
}

// Install tracking packs the device values into one JSON text instead of separate form fields. The
// text is compared character by character, so key order, blanks and a trailing newline all matter.
TEST_F(DeviceFields, InstallTrackingParamIsCompactSortedJson)
{
    CActionTrackInstall install("udid-2");
    // The map is const, so fields are read with at(), which throws on a missing name, and
    // GoogleTest reports that as a failure.
    const Fields f = Flatten(install);
    EXPECT_EQ(f.at("type"), "install");
    // Keys are in alphabetical order with no blanks between members, unlike the notice_open text,
    // which has one after its comma. "dev-7" and "udid-2" each appear twice, as in the login form.
    EXPECT_EQ(f.at("param"), "{\"aff_id\":\"utm-7\",\"android_device_id\":\"dev-7\",\"android_id\":\"aid-7\","
                             "\"android_imei\":\"dev-7\",\"android_open_udid\":\"udid-2\",\"mac_address\":\"mac-7\","
                             "\"open_udid\":\"udid-2\"}");
}

// A null record that the command depends on raises an exception instead of producing a request
// with fields left out. A null identity alone is no error for use_gift: the row "use_gift outside
// a table" sends just the pgid and pid. So it is the null gift that is refused here.
TEST(ActionFields, CommandsMissingTheirRecordRefuseToWrite)
{
    // Building the request fails, so the communicator sends nothing.
    CActionUseGift noGift(1, Poco::SharedPtr<CUserGift>(), Poco::SharedPtr<CInGameIdentity>());
    // Shared by both commands. Its content is not examined, so whatever the first attempt wrote
    // does not affect the second.
    Json::Value request;
    // Passes only for std::invalid_argument or a type derived from it; another exception, or none,
    // fails.
    EXPECT_THROW(noGift.PopulateRequest(request), std::invalid_argument);
    // The transaction lists take gamble, room and table from the identity, so they cannot do
    // without one.
    CActionGameListTrans noIdentity(CActionGameListTrans::eLIST_GAME_TXN, Poco::SharedPtr<CInGameIdentity>(), 1);
    EXPECT_THROW(noIdentity.PopulateRequest(request), std::invalid_argument);
}
