// Frames of the table socket read into their records: frames recorded from the emulator, and
// damaged copies of them that must discard the whole message.
#include "TableFixture.h"

#include "blackjack/transaction/model/CBJGameAction.h"
#include "blackjack/transaction/message/CBJGameActionMsg.h"
#include "blackjack/transaction/message/CBJGameTransactionMsg.h"
#include "blackjack/transaction/message/CBJPlayerActionMsg.h"
#include "blackjack/transaction/message/CBJTableActionMsg.h"
#include "blackjack/transaction/message/CBJTableTransactionMsg.h"
#include "QVTemplate/storage/action/game/CWSGameActionSendGift.h"
#include "QVTemplate/storage/action/game/CWSPlayerActionReceiveGift.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using namespace blackjack::transaction;
using namespace tabletest;

namespace {

// The fixtures are read from the source tree named by the FELTHAVEN_SOURCE_DIR macro, so the build
// has to define it and that tree has to be present when the tests run. `name` is a bare file name
// such as "init_ws.json".
std::string FixturePath(const std::string& name)
{
    return std::string(FELTHAVEN_SOURCE_DIR) + "/tests/tabledata/fixtures/" + name;
}

// A file that cannot be opened leaves the stream empty, which fails the test under the file's
// name. EXPECT is used because the function returns a value and googletest's ASSERT macros need a
// void function; the caller therefore carries on with an empty text.
std::string ReadFixture(const std::string& name)
{
    std::ifstream in(FixturePath(name));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// Reads a frame the way the table's transaction manager does: by "msg_type", into its record.
struct Read
{
    // Held by its base type and owned here: the AutoPtr takes over the reference that `new`
    // creates. The checks cast it down to the record they expect.
    Poco::AutoPtr<CBJTransactionMsg> msg;
    // Final return code of Map; a negative value means the message was discarded.
    int code = 0;
};

// The type is looked up from the raw JSON before any record exists, because it decides which class
// is created. The chosen record then maps the whole object itself, "msg_type" included, so a test
// can compare the record's own type with the expected one.
Read ReadFrame(const std::string& text)
{
    Read r;
    Json::Value json = Parse(text);
    const EBJTransactionMsgType type = CBJTransactionMsg::MsgTypeFromString(json["msg_type"].asString());
    switch (type)
    {
    case EBJTransactionMsgType_GameAction:
        r.msg = new CBJGameActionMsg();
        break;
    case EBJTransactionMsgType_GameTransaction:
        r.msg = new CBJGameTransactionMsg();
        break;
    case EBJTransactionMsgType_PlayerAction:
        r.msg = new CBJPlayerActionMsg();
        break;
    case EBJTransactionMsgType_TableAction:
        r.msg = new CBJTableActionMsg();
        break;
    case EBJTransactionMsgType_TableTransaction:
        r.msg = new CBJTableTransactionMsg();
        break;
    // Types without a record of their own land in the base message, which still has to map without
    // failure: the init_ws fixture takes this way and expects EBJTransactionMsgType_None.
    default:
        r.msg = new CBJTransactionMsg();
        break;
    }
    r.code = r.msg->Map(json).GetFinalReturnCode();
    return r;
}

// Gives null when the transaction holds no action or one of another class, such as a gift. The raw
// pointer takes no reference of its own, so use it only while the transaction is alive.
CBJGameAction* GameAction(const Poco::AutoPtr<CBJGameTransaction>& tran)
{
    return dynamic_cast<CBJGameAction*>(tran->GetAction().get());
}

// The whole text is compared, so a change in member order or in the quoting of "tid" fails even
// where the parsed JSON would be equal.
TEST(InitMessage, KeepsItsMemberOrderAndEscapesTheToken)
{
    EXPECT_EQ("{\"msg_type\":\"init_ws\",\"token\":\"ab12/CD+ef=\",\"tid\":\"12345\"}",
              CBJTransactionMsg::BuildInitMessage("ab12/CD+ef=", 12345));
    // 9000000000 does not fit in 32 bits; a table id narrowed on the way would come out as another
    // number.
    EXPECT_EQ("{\"msg_type\":\"init_ws\",\"token\":\"t\",\"tid\":\"9000000000\"}",
              CBJTransactionMsg::BuildInitMessage("t", 9000000000LL));
    // A token with quotes cannot break out of its string.
    const std::string hostile = "x\",\"tid\":\"1";
    Json::Value parsed = Parse(CBJTransactionMsg::BuildInitMessage(hostile, 77));
    EXPECT_EQ(hostile, parsed["token"].asString());
    EXPECT_EQ("77", parsed["tid"].asString());
    // Three members and a "tid" of 77 show that the quoted part stayed inside the token and added
    // or replaced nothing.
    EXPECT_EQ(3u, parsed.size());
}

// One row of the fixture table: the file, the type its record must report, whether mapping
// succeeds, and an optional closer look at the result.
struct FixtureCase
{
    const char* file;
    EBJTransactionMsgType type;
    bool ok;
    // May be empty. It runs for failed messages too, which is how the damaged copies pin an exact
    // return code.
    std::function<void(const Read&)> check;
};

class RecordedFrames : public ::testing::TestWithParam<FixtureCase>
{
};

TEST_P(RecordedFrames, ReadIntoTheirRecords)
{
    const FixtureCase& c = GetParam();
    Read r = ReadFrame(ReadFixture(c.file));
    EXPECT_EQ(c.ok, r.code >= 0) << r.code;
    // Keys are applied in key order, so a failed message may not have reached "msg_type".
    if (c.ok)
    {
        EXPECT_EQ(c.type, r.msg->GetMsgType());
    }
    // Calling an empty std::function throws, so rows that pass nullptr are skipped here.
    if (c.check)
        c.check(r);
}

// The checks are void functions because they use ASSERT macros. A failed ASSERT leaves the check
// alone, not the test that called it, which is why each cast is asserted before the pointer is
// used.
void JoinAction(const Read& r)
{
    auto* msg = dynamic_cast<const CBJGameActionMsg*>(r.msg.get());
    ASSERT_TRUE(msg);
    EXPECT_EQ(2, msg->GetGambleId());
    EXPECT_EQ(5000000001LL, msg->GetGameId());
    ASSERT_EQ(1u, msg->GetTranList().size());
    auto tran = msg->GetTranList()[0];
    EXPECT_EQ(EBJTransactionType_Join, GameAction(tran)->GetTranType());
    EXPECT_EQ(90000000001LL, tran->GetPlayerId());
    EXPECT_EQ(3, tran->GetTranId());
    EXPECT_EQ(3, msg->GetLastTranId());
    // Indexing the map with an absent player would yield 0, so a lost sequence number fails the
    // comparison with 3.
    EXPECT_EQ(3, tran->GetSNMap()[90000000001LL]);
    // Stamped with the message's ids and its shared status.
    EXPECT_EQ(msg->GetGameStatus().get(), tran->GetGameStatus().get());
    EXPECT_EQ(5000000001LL, tran->GetGameId());
    EXPECT_EQ(3, tran->GetRoomId());
    ASSERT_TRUE(msg->GetGameStatus());
    EXPECT_EQ(3u, msg->GetGameStatus()->GetPlayerList().size());
    EXPECT_EQ(2, msg->GetGameStatus()->GetPlayerList()[90000000001LL]->GetPosition());
}

// One frame carries two transactions, prepare_start and then start, and a single status describing
// the table after both: 500 staked out of 10000 leaves the user's chip stock at 9500.
void DealAction(const Read& r)
{
    auto* msg = dynamic_cast<const CBJGameActionMsg*>(r.msg.get());
    ASSERT_TRUE(msg);
    ASSERT_EQ(2u, msg->GetTranList().size());
    EXPECT_EQ(EBJTransactionType_PrepareStart, GameAction(msg->GetTranList()[0])->GetTranType());
    EXPECT_EQ(EBJTransactionType_Start, GameAction(msg->GetTranList()[1])->GetTranType());
    auto status = msg->GetGameStatus();
    ASSERT_TRUE(status);
    EXPECT_EQ(EBJGameStage_PlayersTurn, status->GetGameStage());
    ASSERT_TRUE(status->GetDealer());
    auto dealer = status->GetDealer()->GetCards(0);
    ASSERT_TRUE(dealer);
    EXPECT_TRUE(dealer->GetCard(0)->GetIsFaceDown());
    auto user = status->GetPlayerList()[90000000001LL];
    // Looking up an absent player gives a null entry, so this must hold before the fields below
    // are read.
    ASSERT_TRUE(user);
    EXPECT_EQ(500, user->GetBet());
    EXPECT_EQ(16, user->GetCards(0)->GetSecondCombinationValue());
    EXPECT_EQ(9500, user->GetChipStock());
    EXPECT_TRUE(user->IsPlaying());
}

// A hit reports the drawn card alone, here a 4 for hand 0, and not the full hand. The game id
// reaches the transaction although no status comes with it.
void HitTxn(const Read& r)
{
    auto* msg = dynamic_cast<const CBJGameTransactionMsg*>(r.msg.get());
    ASSERT_TRUE(msg);
    ASSERT_EQ(1u, msg->GetTranList().size());
    auto tran = msg->GetTranList()[0];
    CBJGameAction* action = GameAction(tran);
    ASSERT_TRUE(action);
    EXPECT_EQ(EBJTransactionType_Hit, action->GetTranType());
    ASSERT_TRUE(action->GetCards());
    EXPECT_EQ(4, action->GetCards()->GetCard(0)->GetCardActualValue());
    EXPECT_EQ(0, action->GetHandIndex());
    EXPECT_TRUE(tran->GetGameStatus().isNull()); // no snapshot in a plain run
    EXPECT_EQ(5000000001LL, tran->GetGameId());
}

// The dealer acts under player id 0, and its play arrives as the complete hand in GetAllCards,
// where a hit carries the new card in GetCards.
void DealerDeal(const Read& r)
{
    auto* msg = dynamic_cast<const CBJGameTransactionMsg*>(r.msg.get());
    ASSERT_TRUE(msg);
    CBJGameAction* action = GameAction(msg->GetTranList()[0]);
    EXPECT_EQ(EBJTransactionType_Deal, action->GetTranType());
    EXPECT_EQ(0, msg->GetTranList()[0]->GetPlayerId());
    ASSERT_TRUE(action->GetAllCards());
    EXPECT_TRUE(action->GetAllCards()->IsBust());
}

void ClaimTxn(const Read& r)
{
    auto* msg = dynamic_cast<const CBJGameTransactionMsg*>(r.msg.get());
    ASSERT_TRUE(msg);
    CBJGameAction* action = GameAction(msg->GetTranList()[0]);
    EXPECT_EQ(EBJTransactionType_ClaimReward, action->GetTranType());
    ASSERT_TRUE(action->GetReward());
    EXPECT_EQ(1000, action->GetReward()->GetChip());
    EXPECT_EQ(3, action->GetReward()->GetExp());
}

// The end of a hand names the game that follows, so the id differs from the 5000000001 the other
// frames of the hand carry.
void EndTxn(const Read& r)
{
    auto* msg = dynamic_cast<const CBJGameTransactionMsg*>(r.msg.get());
    ASSERT_TRUE(msg);
    CBJGameAction* action = GameAction(msg->GetTranList()[0]);
    EXPECT_EQ(EBJTransactionType_End, action->GetTranType());
    EXPECT_EQ(5000000002LL, action->GetNextGameId());
}

void PlayerRun(const Read& r)
{
    auto* msg = dynamic_cast<const CBJPlayerActionMsg*>(r.msg.get());
    ASSERT_TRUE(msg);
    EXPECT_EQ(90000000001LL, msg->GetPid());
    ASSERT_EQ(2u, msg->GetPlayerTransList().size());
    for (const auto& tran : msg->GetPlayerTransList())
        EXPECT_EQ(90000000001LL, tran->GetPlayerId()); // the message's player, not the element's "pid"
    auto gift = msg->GetPlayerTransList()[0]->GetPlayerAction();
    ASSERT_TRUE(gift);
    EXPECT_EQ(100, gift->GetActionType());
    // A transaction whose payload gives no player action is still kept in the list, with a null
    // action; code that walks the list must test for it.
    EXPECT_TRUE(msg->GetPlayerTransList()[1]->GetPlayerAction().isNull());
}

// Gifts are reached through GetAction and cast to their own class, since the GameAction helper
// looks for a CBJGameAction.
void Gifts(const Read& r)
{
    auto* msg = dynamic_cast<const CBJGameTransactionMsg*>(r.msg.get());
    ASSERT_TRUE(msg);
    ASSERT_EQ(2u, msg->GetTranList().size());
    auto sent = msg->GetTranList()[0]->GetAction();
    ASSERT_TRUE(sent);
    EXPECT_EQ(0, sent->GetActionType());
    auto* sendGift = dynamic_cast<QVTemplate::storage::CWSGameActionSendGift*>(sent.get());
    ASSERT_TRUE(sendGift);
    EXPECT_EQ(2u, sendGift->GetToPidList().size());
    EXPECT_EQ(1, msg->GetTranList()[1]->GetAction()->GetActionType());
}

// "leave" in a table frame reads as TableLeave, while "join" keeps the same type as in a game
// frame. The action texts test below shows the numbers: "leave" is 3 for a game and 22 for a
// table.
void TableFrame(const Read& r)
{
    auto* msg = dynamic_cast<const CBJTableActionMsg*>(r.msg.get());
    ASSERT_TRUE(msg);
    EXPECT_TRUE(msg->GetIsPlaying());
    ASSERT_EQ(2u, msg->GetTranList().size());
    EXPECT_EQ(EBJTransactionType_TableLeave, msg->GetTranList()[0]->GetTableAction()->GetTranType());
    EXPECT_EQ(EBJTransactionType_Join, msg->GetTranList()[1]->GetTableAction()->GetTranType());
    // Both getters must hand out the same object, so a change made through one is visible through
    // the other.
    EXPECT_EQ(msg->GetTranList()[0]->GetTableAction().get(), msg->GetTranList()[0]->GetAction().get());
    EXPECT_EQ(8, msg->GetLastTranId());
    ASSERT_TRUE(msg->GetTableStatus());
    EXPECT_EQ(2, msg->GetTableStatus()->GetPlayCount());
    // Compared as a whole, so the zeros around player 12 and his position in the order count too.
    EXPECT_EQ((std::vector<long long>{0, 12, 0}), msg->GetTableStatus()->GetSeatOrderList());
}

// For the damaged copies `ok` accepts any negative code. Where the particular code matters, a
// lambda compares it; the rows with nullptr leave it open.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, RecordedFrames,
    ::testing::Values(
        FixtureCase{"init_ws.json", EBJTransactionMsgType_None, true, nullptr},
        FixtureCase{"game_action_join.json", EBJTransactionMsgType_GameAction, true, JoinAction},
        FixtureCase{"game_action_deal.json", EBJTransactionMsgType_GameAction, true, DealAction},
        FixtureCase{"game_txn_hit.json", EBJTransactionMsgType_GameTransaction, true, HitTxn},
        FixtureCase{"game_txn_dealer.json", EBJTransactionMsgType_GameTransaction, true, DealerDeal},
        FixtureCase{"game_txn_claim.json", EBJTransactionMsgType_GameTransaction, true, ClaimTxn},
        FixtureCase{"game_txn_end.json", EBJTransactionMsgType_GameTransaction, true, EndTxn},
        FixtureCase{"player_action.json", EBJTransactionMsgType_PlayerAction, true, PlayerRun},
        FixtureCase{"game_txn_gifts.json", EBJTransactionMsgType_GameTransaction, true, Gifts},
        FixtureCase{"table_action.json", EBJTransactionMsgType_TableAction, true, TableFrame},
        // Damaged copies: one bad value discards the whole message.
        FixtureCase{"bad_game_action_second_txn.json", EBJTransactionMsgType_GameAction, false, nullptr},
        FixtureCase{"bad_game_action_status.json", EBJTransactionMsgType_GameAction, false, nullptr},
        FixtureCase{"bad_game_action_send_gift.json", EBJTransactionMsgType_GameAction, false,
                    [](const Read& r) { EXPECT_EQ(-19319, r.code); }},
        FixtureCase{"bad_game_txn_element.json", EBJTransactionMsgType_GameTransaction, false,
                    [](const Read& r) { EXPECT_EQ(-14313, r.code); }},
        FixtureCase{"bad_game_txn_game_id.json", EBJTransactionMsgType_GameTransaction, false, nullptr},
        FixtureCase{"bad_player_action_gift.json", EBJTransactionMsgType_PlayerAction, false,
                    [](const Read& r) { EXPECT_EQ(-14313, r.code); }}),
    [](const ::testing::TestParamInfo<FixtureCase>& info) {
        // googletest rejects a parameter name with a dot and advises against underscores, so
        // "game_txn_hit.json" becomes "gametxnhit". Names must stay unique after that, so two
        // files may not differ by underscores alone.
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
        return name;
    });

// The frame's own "last_gtid" and the ids of its transactions both count, and the larger wins: 3
// with a transaction 5 gives 5, while 9 with a transaction 5 stays 9.
TEST(GameActionMsg, LastTransactionIdIsTheHighestOfBoth)
{
    struct Case
    {
        int lastGtid;
        int gtid;
        long long expected;
    };
    for (const Case c : {Case{3, 5, 5}, Case{9, 5, 9}})
    {
        CBJGameActionMsg msg;
        Json::Value json = Parse("{\"msg_type\":\"send_game_action\",\"last_gtid\":" + std::to_string(c.lastGtid) +
                                 ",\"game_txn\":[{\"gtid\":" + std::to_string(c.gtid) + ",\"pid\":0}]}");
        ASSERT_GE(msg.Map(json).GetFinalReturnCode(), 0);
        EXPECT_EQ(c.expected, msg.GetLastTranId());
        // A missing payload still gives a game action, of kind null.
        EXPECT_EQ(EBJTransactionType_Null, GameAction(msg.GetTranList()[0])->GetTranType());
    }
}

TEST(GameTransaction, ActionTextsAndSequenceNumbers)
{
    struct Case
    {
        const char* action;
        bool table;
        int expected;
    };
    // `action` is raw JSON text, so strings bring their own quotes. An unknown word such as "fold"
    // gives 0, but a value that is not a string, 5 or null, gives 1.
    const Case cases[] = {{"\"leave\"", false, 3}, {"\"leave\"", true, 22}, {"\"join\"", true, 2},
                          {"\"start\"", true, 23}, {"\"end\"", true, 24},  {"\"fold\"", false, 0},
                          {"5", false, 1},         {"null", false, 1}};
    for (const Case& c : cases)
    {
        Poco::AutoPtr<CBJGameAction> action(new CBJGameAction());
        // Has to come before Map, because the same word is translated differently for a table
        // action.
        action->SetIsTableAction(c.table);
        action->Map(Parse(std::string("{\"action\":") + c.action + "}"));
        EXPECT_EQ(c.expected, action->GetTranType()) << c.action << " " << c.table;
    }

    Poco::AutoPtr<CBJGameTransaction> tran(new CBJGameTransaction());
    ASSERT_GE(tran->Map(Parse(R"({"gtid":4,"pid":7,"game_action":{"cards":[],"split_cards":[0]},
        "sn_list":[{"pid":7,"sn":3},{"pid":7,"sn":4},null,{"pid":"7","sn":9},{"pid":8}]})"))
                  .GetFinalReturnCode(),
              0);
    // For player 7 the later entry replaces the earlier, 4 over 3. The null entry, the one whose
    // pid is a string and the one without "sn" are passed over without failing the message; had
    // the string pid counted, the result would be 9.
    EXPECT_EQ((CBJGameTransaction::SNMap{{7, 4}}), tran->GetSNMap());
    CBJGameAction* action = GameAction(tran);
    EXPECT_TRUE(action->GetCards().isNull()); // an empty array leaves the list absent
    ASSERT_TRUE(action->GetSplitCards());
    // Card code 0 stands for a face-down card, so an array holding 0 is a list of one card and not
    // an empty one.
    EXPECT_TRUE(action->GetSplitCards()->GetCard(0)->GetIsFaceDown());
}

// Every frame the emulator pushes in a hand reads without failure, so the fixtures cannot drift
// away from what the table actually sends. With FH_RECORD_TABLE_FIXTURES set to a directory the
// frames are also written there.
TEST(RecordedFrames, EveryFrameOfALiveHandReads)
{
    // The moves are chosen to draw many kinds of frame: the deal, a hit, a stand, the dealer's
    // play, a claim and the end, followed by a request for the player's own transactions.
    TableFixture f;
    f.DealScriptedHand();
    f.UserMove("bj_hit");
    f.UserMove("bj_stand");
    f.Stage(3);
    f.Act("claim_reward", {{"game_id", std::to_string(f.emulator.GetGameId(f.table))},
                           {"pid", std::to_string(f.user)},
                           {"chip", "1000"},
                           {"exp", "3"},
                           {"win", "1"}});
    f.Stage(4);
    f.Act("list_player_txn", {{"ptid", "0"}});
    const std::vector<std::string> frames = f.socket->All();
    // Without this a stream that stayed almost empty would pass, as the loop below would have
    // little or nothing to check.
    ASSERT_GT(frames.size(), 10u);
    const char* dir = std::getenv("FH_RECORD_TABLE_FIXTURES");
    int index = 0;
    for (const std::string& frame : frames)
    {
        Read r = ReadFrame(frame);
        EXPECT_GE(r.code, 0) << frame;
        // std::ofstream does not create directories, so the named one must exist beforehand. The
        // index gives file names in the order the frames were pushed.
        if (dir)
            std::ofstream(std::string(dir) + "/frame_" + std::to_string(index++) + ".json") << frame << "\n";
    }
}

} // namespace
