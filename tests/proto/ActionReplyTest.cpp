// What the command records read back from a successful reply.
#include "QVTemplate/server/api/CActionClaimGift.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/action/game/CActionGameClaimReward.h"
#include "QVTemplate/storage/action/game/CActionGameGetGameStatus.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/action/game/CActionGameLeave.h"
#include "QVTemplate/storage/action/CActionNoticeClaimReward.h"
#include "QVTemplate/storage/action/CActionPromoteActRedeem.h"
#include "QVTemplate/storage/action/CActionSendGift.h"
#include "QVTemplate/storage/action/user/CActionUserLogin.h"

#include <gtest/gtest.h>

using namespace QVTemplate::storage;
using QVTemplate::server::CActionClaimGift;
using QVTemplate::server::CQVServerData;
using QVTemplate::server::CQVServerDataAction;

namespace {

// JSON members without braces, because Deliver joins them to the members of each case inside one
// object.
const char* kCommon = R"("srv_ver":1,"med_ver":1,"data_ver":1,"item_ver":1,"srv_ts":1)";

// Hands a reply to the record through the envelope, the way a post does.
template <class T>
T& Deliver(Poco::AutoPtr<CQVServerData>& envelope, T* record, const std::string& members)
{
    // Assigning a new envelope releases the caller's hold on the previous one, so a record
    // reference from an earlier call with the same variable should not be used afterwards.
    envelope = new CQVServerData();
    // The envelope must know the record before the reply is processed. From here on shared
    // ownership deletes it, so callers pass a record made with new and do not delete it.
    envelope->SetAction(Poco::SharedPtr<CQVServerDataAction>(record));
    // The members need at least one entry and no trailing comma: "suc":1 becomes
    // {"suc":1,"srv_ver":1, and so on.
    envelope->ProcessResponse(std::string("{") + members + "," + kCommon + "}");
    // The reference is good only while the caller's envelope keeps the record alive, which is why
    // envelope is an output parameter.
    return *record;
}

} // namespace

// The reply is read in the order game_id, gtid, apid, seat_order, and a missing game_id or gtid
// ends the reading. Without a gtid, the game id 2 is kept but apid 4 and the seats are ignored. A
// missing apid does not fail the reply. In the full reply the five seat entries become four: 3 and
// 7 keep their order, with two zeros between them.
TEST(ActionReply, JoinReadsIdsAndSeatOrder)
{
    struct Case
    {
        const char* name;
        std::string members;
        // Zero stands for a member that was not read.
        long long gameId, gtid, apid;
        std::vector<long long> seats;
    } cases[] = {
        {"full reply", R"("suc":1,"game_id":8000000000,"gtid":5,"apid":9000000001,"seat_order":[3,null,-1,"x",7])",
         8000000000LL, 5, 9000000001LL, {3, 0, 0, 7}},
        {"no game id stops at once", R"("suc":1,"gtid":5,"apid":4,"seat_order":[1])", 0, 0, 0, {}},
        {"no gtid stops before apid", R"("suc":1,"game_id":2,"apid":4,"seat_order":[1])", 2, 0, 0, {}},
        {"seat order not an array", R"("suc":1,"game_id":2,"gtid":3,"seat_order":{"a":1})", 2, 3, 0, {}},
        {"failure reads nothing", R"("suc":0,"err_msg":"full","err_code":1,"err_msg_var":[],"game_id":2,"gtid":3)", 0, 0,
         0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared in the loop and before the record reference, so each case has its own envelope
        // that outlives the checks.
        Poco::AutoPtr<CQVServerData> env;
        CActionGameJoin& join = Deliver(env, new CActionGameJoin(2, 5, 9, true), c.members);
        EXPECT_EQ(join.GetGameId(), c.gameId);
        EXPECT_EQ(join.GetGameTransId(), c.gtid);
        EXPECT_EQ(join.GetVirtaulPid(), c.apid);
        EXPECT_EQ(join.GetSeatOrderList(), c.seats);
    }
}

// Ids beyond 32 bits must survive the reply, both in the command and in the table object it
// builds.
TEST(ActionReply, TableCommandsKeepSixtyFourBitIds)
{
    Poco::AutoPtr<CQVServerData> env;
    CActionGameGetTable& table = Deliver(env, new CActionGameGetTable(2, 5, 1, 7000000001LL),
                                         R"("suc":1,"table_id":7000000001,"t_mode":1,"ws_host":"h","ws_port":9001)");
    EXPECT_EQ(table.GetTableId(), 7000000001LL);
    EXPECT_EQ(table.GetTable()->GetTableId(), 7000000001LL);
    EXPECT_EQ(table.GetTable()->GetTableMode(), 1);
    EXPECT_EQ(table.GetTable()->GetWsHost(), "h");
    EXPECT_EQ(table.GetTable()->GetWsPort(), 9001);

    CActionGameLeave& leave = Deliver(env, new CActionGameLeave(2, 5, 9, 11, 77, false, -1), R"("suc":1)");
    // Without a gtid, leaving reports -1, whereas claiming a reward reports 0.
    EXPECT_EQ(leave.GetGameTransId(), -1);
    // The inverse of the sixth constructor argument: false leaves at once, true waits for the end
    // of the game.
    EXPECT_TRUE(leave.GetLeaveRoomImmediately());
    CActionGameLeave& leave2 = Deliver(env, new CActionGameLeave(2, 5, 9, 11, 77, true, -1), R"("suc":1,"gtid":6000000000)");
    EXPECT_EQ(leave2.GetGameTransId(), 6000000000LL);
    EXPECT_FALSE(leave2.GetLeaveRoomImmediately());
}

// An absent "sn" reads as 0, not as the serial 3 that the request was built with.
TEST(ActionReply, ClaimRewardOptionalMembersDefaultToZero)
{
    Poco::AutoPtr<CQVServerData> env;
    CActionGameClaimReward& a =
        Deliver(env, new CActionGameClaimReward(2, 5, 9, 11, 77, 10, 1, 1, 3), R"("suc":1,"next_game_id":12,"level":4)");
    EXPECT_EQ(a.GetNextGameId(), 12);
    EXPECT_EQ(a.GetLevel(), 4);
    EXPECT_EQ(a.GetGameTransId(), 0);
    EXPECT_EQ(a.GetRequestSn(), 0);
    CActionGameClaimReward& b = Deliver(env, new CActionGameClaimReward(2, 5, 9, 11, 77, 10, 1, 1, 3),
                                        R"("suc":1,"next_game_id":12,"level":4,"gtid":8,"sn":9)");
    EXPECT_EQ(b.GetGameTransId(), 8);
    EXPECT_EQ(b.GetRequestSn(), 9);
}

TEST(ActionReply, ClaimRewardKeepsA64BitNextGameAndRefusesABadMember)
{
    Poco::AutoPtr<CQVServerData> env;
    CActionGameClaimReward& a = Deliver(env, new CActionGameClaimReward(2, 5, 9, 11, 77, 10, 1, 1, 3),
                                        R"("suc":1,"next_game_id":7000000001,"level":4)");
    EXPECT_EQ(a.GetNextGameId(), 7000000001LL);
    // Built by hand and given straight to the record, so that the return value of its own
    // ProcessResponse can be checked.
    Json::Value reply;
    reply["suc"] = 1;
    reply["next_game_id"] = "soon";
    reply["level"] = 4;
    CActionGameClaimReward b(2, 5, 9, 11, 77, 10, 1, 1, 3);
    // No envelope is involved here, so the success flag has to be set by the test.
    b.SetSuc(true);
    // Text where a number is expected gives false rather than an exception.
    EXPECT_FALSE(b.ProcessResponse(reply));
}

TEST(ActionReply, GameStatusKeepsTheWholeReply)
{
    Poco::AutoPtr<CQVServerData> env;
    CActionGameGetGameStatus* status = new CActionGameGetGameStatus(true);
    status->SetId(2, 5, 9, 11);
    // The envelope now owns the record. The raw pointer stays usable because env lives until the
    // end of the test.
    Deliver(env, status, R"("suc":1,"stage":3)");
    EXPECT_EQ(status->GetJsonResponse()["stage"].asInt(), 3);
    // The reply has no game id, so 11 is still the one given to SetId.
    EXPECT_EQ(status->GetGameId(), 11);
}

// A successful gift replaces the sender's serial with the returned gtid, here 4 with 57. If the
// gtid is missing or negative, or the reply failed, the old serial must stay.
TEST(ActionReply, GiftTransactionIdBecomesTheSeatedPlayersSerial)
{
    struct Case
    {
        const char* name;
        std::string members;
        long long snAfter;
    } cases[] = {
        {"gtid given", R"("suc":1,"gtid":57)", 57},
        {"no gtid", R"("suc":1)", 4},
        {"negative gtid", R"("suc":1,"gtid":-3)", 4},
        {"failed reply", R"("suc":0,"err_msg":"x","err_code":1,"err_msg_var":[],"gtid":57)", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Poco::SharedPtr<CInGamePlayer> player(new CInGamePlayer());
        player->SetSN(4);
        // The identity shares the player instead of copying it, so the change made through the
        // record is visible in player below.
        Poco::SharedPtr<CInGameIdentity> identity(new CInGameIdentity(2, 5, 9, 11, player));
        Poco::AutoPtr<CQVServerData> env;
        Deliver(env, new CActionSendGift(3, {8}, identity), c.members);
        EXPECT_EQ(player->GetSN(), c.snAfter);
    }
}

// The two rewards are laid out differently. A notice reads chip, gold and ticket from a nested
// "reward" object, while a promotion reads them from the top level. Each ignores the other layout
// and leaves its amounts at 0.
TEST(ActionReply, RewardsAndGiftClaims)
{
    Poco::AutoPtr<CQVServerData> env;
    CActionNoticeClaimReward& n1 =
        Deliver(env, new CActionNoticeClaimReward(1, 2, 3), R"("suc":1,"reward":{"chip":5000000000,"gold":2,"ticket":1})");
    EXPECT_EQ(n1.GetChip(), 5000000000LL);
    EXPECT_EQ(n1.GetGold(), 2);
    EXPECT_EQ(n1.GetTicket(), 1);
    CActionNoticeClaimReward& n2 = Deliver(env, new CActionNoticeClaimReward(1, 2, 3), R"("suc":1,"chip":5)");
    EXPECT_EQ(n2.GetChip(), 0);

    CActionPromoteActRedeem& p1 = Deliver(env, new CActionPromoteActRedeem(0), R"("suc":1,"chip":500,"gold":2,"ticket":1)");
    EXPECT_EQ(p1.GetChip(), 500);
    CActionPromoteActRedeem& p2 =
        Deliver(env, new CActionPromoteActRedeem(0), R"("suc":1,"reward":{"chip":500,"gold":2,"ticket":1})");
    EXPECT_EQ(p2.GetChip(), 0);
    EXPECT_EQ(p2.GetTicket(), 0);

    CActionClaimGift& g = Deliver(env, new CActionClaimGift("req", 1, 2), R"("suc":1,"gift_name":"Rose","gift_count":3)");
    EXPECT_EQ(g.GetGiftname(), "Rose");
    EXPECT_EQ(g.GetRemainCount(), 3);
}

// A refused login leaves the record as constructed: the player id stays 9 although the reply says
// 3, and the token stays empty. The error text is still read. A missing "new" counts as false.
TEST(ActionReply, LoginReadsSixtyFourBitPlayerAndTokenOnlyOnSuccess)
{
    Poco::AutoPtr<CQVServerData> env;
    CActionUserLogin& ok = Deliver(env, new CActionUserLogin("u"), R"("suc":1,"pid":5000000001,"token":"t","new":1)");
    EXPECT_EQ(ok.GetPid(), 5000000001LL);
    EXPECT_EQ(ok.GetToken(), "t");
    EXPECT_TRUE(ok.GetNew());
    CActionUserLogin& noNew = Deliver(env, new CActionUserLogin("u"), R"("suc":1,"pid":2,"token":"t")");
    EXPECT_FALSE(noNew.GetNew());
    CActionUserLogin& refused = Deliver(env, new CActionUserLogin("u", 9, std::string("pw")),
                                        R"("suc":0,"err_msg":"bad","err_code":2,"err_msg_var":[],"pid":3,"token":"t")");
    EXPECT_EQ(refused.GetPid(), 9);
    EXPECT_EQ(refused.GetToken(), "");
    EXPECT_FALSE(refused.GetSuc());
    EXPECT_EQ(refused.GetErrMsg(), "bad");
}
