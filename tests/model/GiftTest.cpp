// Gift push actions, consumed gifts and the other records that read JSON themselves.
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "ModelTestUtil.h"
#include "QVTemplate/storage/model/shop/CConsumedGift.h"
#include "QVTemplate/storage/model/bonus/CMiniGame.h"
#include "QVTemplate/storage/model/user/CTpUserStat.h"
#include "QVTemplate/storage/action/game/CWSGameActionSendGift.h"
#include "QVTemplate/storage/action/game/CWSGameActionUseGift.h"
#include "QVTemplate/storage/action/game/CWSPlayerActionReceiveGift.h"
#include "QVTemplate/storage/store/GiftItemLookup.h"

using namespace QVTemplate::storage;
using modeltest::Parse;
using modeltest::Text;

namespace {

// The static items the tests know: item 4 animates with mode 7.
Poco::SharedPtr<CItem> TestItems(int iid)
{
    // An id other than 4 gives a null pointer, which stands for an item the lookup does not know;
    // the tests use item 99 and item 2 for that.
    if (iid != 4)
        return Poco::SharedPtr<CItem>();
    Poco::SharedPtr<CItem> item(new CItem);
    item->SetIid(4);
    item->SetAnimationMode(7);
    return item;
}

// The lookup is installed through a free function and not held by the fixture, so TearDown has to
// take it out again; otherwise TestItems would stay in force for the tests that run afterwards.
class GiftTest : public ::testing::Test
{
protected:
    void SetUp() override { SetGiftItemLookup(&TestItems); }
    void TearDown() override { SetGiftItemLookup(nullptr); }
};

// One message with the verdict expected from each of the three CanParse functions, so a message
// claimed by two actions shows up as a failure.
struct CanParseCase
{
    const char* message;
    bool send, use, receive;
};

// The last five rows must be refused by all three: another action, an object inside an array, no
// action member, and an action that is a number or null. CanParse has to check the kind of a value
// before it compares, or the array and number rows would throw.
TEST_F(GiftTest, EachActionRecognisesOnlyItsOwnMessages)
{
    const CanParseCase cases[] = {
        {R"({"action":"send_gift"})", true, false, false},
        {R"({"action":"use_gift"})", false, true, false},
        {R"({"action":"recv_gift"})", false, false, true},
        {R"({"action":"join_game"})", false, false, false},
        {R"([{"action":"use_gift"}])", false, false, false},
        {R"({"iid":4})", false, false, false},
        {R"({"action":7})", false, false, false},
        {R"({"action":null})", false, false, false},
    };
    for (const CanParseCase& c : cases)
    {
        const Json::Value m = Parse(c.message);
        EXPECT_EQ(CWSGameActionSendGift::CanParse(m), c.send) << c.message;
        EXPECT_EQ(CWSGameActionUseGift::CanParse(m), c.use) << c.message;
        EXPECT_EQ(CWSPlayerActionReceiveGift::CanParse(m), c.receive) << c.message;
    }
}

struct ReadCase
{
    const char* name;
    const char* message;
    // Runs one action on the message and renders the result with Text; SendGift, UseGift and
    // ReceiveGift below are the functions used here.
    std::function<std::string(Json::Value&)> read;
    std::string expected;
    // Text that must occur somewhere in the captured output. An empty one is found at position 0
    // of any output, so it checks nothing.
    std::string line;
};

// googletest finds this function by argument-dependent lookup and prints the row's name with a
// failure; without it the failure would show the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Renders the outcome, sender, receivers, item, duration, animation mode, category and type, in
// that order. The fields are read even when ProcessResponse returns false, so a row also shows how
// far a refused message got.
std::string SendGift(Json::Value& m)
{
    Poco::AutoPtr<CWSGameActionSendGift> a(new CWSGameActionSendGift);
    const bool ok = a->ProcessResponse(m);
    std::string to;
    // A comma follows each id, so one receiver reads as "9," and an empty list leaves an empty
    // field between two bars.
    for (long long pid : a->GetToPidList())
        to += std::to_string(pid) + ",";
    return Text(ok, a->GetFromPid(), to, a->GetItemId(), a->GetDuration(), a->GetAnimation_mode(), a->GetActionCat(), a->GetActionType());
}

// Renders the outcome, item, duration, animation mode, category and type; for item 4 lasting 3600
// that is "1|4|3600|7|0|1", where the 7 comes from TestItems and not from the message.
std::string UseGift(Json::Value& m)
{
    Poco::AutoPtr<CWSGameActionUseGift> a(new CWSGameActionUseGift);
    const bool ok = a->ProcessResponse(m);
    return Text(ok, a->GetItemId(), a->GetDuration(), a->GetAnimationMode(), a->GetActionCat(), a->GetActionType());
}

// Renders the outcome, gift id, sender, receiver, item, duration, category and type. The category
// 1 and type 100 are there even for a refused message.
std::string ReceiveGift(Json::Value& m)
{
    Poco::AutoPtr<CWSPlayerActionReceiveGift> a(new CWSPlayerActionReceiveGift);
    const bool ok = a->ProcessResponse(m);
    return Text(ok, a->GetPgId(), a->GetFromPid(), a->GetToPid(), a->GetItemId(), a->GetDuration(), a->GetActionCat(), a->GetActionType());
}

class GiftReadTable : public GiftTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(GiftReadTable, ReadsTheMessage)
{
    Json::Value m = Parse(GetParam().message);
    ::testing::internal::CaptureStdout();
    // The capture ends before the checks below, so their own failure text is not swallowed with
    // the diagnostics.
    const std::string got = GetParam().read(m);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(got, GetParam().expected);
    EXPECT_NE(out.find(GetParam().line), std::string::npos) << out;
}

// In the first row "x" is skipped with a diagnostic while null is read as 0, giving "5,7,0,".
// 9223372036854775808 is one more than a signed 64-bit number holds and is skipped like 1e30. A
// single number out of range still succeeds with no receivers, whereas the text "9" is refused.
// Members are read in a fixed order: without frm_pid the item stays 0, but without dur the item 2
// is already stored.
const ReadCase kReads[] = {
    {"send to a list skipping a text", R"({"frm_pid":4294967297,"iid":4,"dur":60,"to_pid":[5,"x",7,null]})", SendGift, "1|4294967297|5,7,0,|4|60|7|0|0", "Unable to convert value to Int64 in CWSGameActionSendGift"},
    {"send to one number", R"({"frm_pid":1,"iid":2,"dur":60,"to_pid":9})", SendGift, "1|1|9,|2|60|0|0|0", ""},
    {"send to a list with an id past 64 bits skips it", R"({"frm_pid":1,"iid":2,"dur":60,"to_pid":[5,9223372036854775808,7,1e30]})", SendGift, "1|1|5,7,|2|60|0|0|0", "Unable to convert value to Int64 in CWSGameActionSendGift"},
    {"send to one id past 64 bits names nobody", R"({"frm_pid":1,"iid":2,"dur":60,"to_pid":18446744073709551615})", SendGift, "1|1||2|60|0|0|0", "Unable to convert value to Int64 in CWSGameActionSendGift"},
    {"send to a text refused", R"({"frm_pid":1,"iid":2,"dur":60,"to_pid":"9"})", SendGift, "0|1||2|60|0|0|0", ""},
    {"send without sender", R"({"iid":2})", SendGift, "0|0||0|0|0|0|0", "Unable to convert frm_pid to Int64"},
    {"send without duration", R"({"frm_pid":1,"iid":2})", SendGift, "0|1||2|0|0|0|0", "Unable to convert dur to int"},
    {"use a known item", R"({"iid":4,"dur":3600})", UseGift, "1|4|3600|7|0|1", ""},
    {"use an unknown item animates with mode 0", R"({"iid":99,"dur":5})", UseGift, "1|99|5|0|0|1", ""},
    {"use without duration", R"({"iid":4})", UseGift, "0|4|0|0|0|1", ""},
    {"receive", R"({"pgid":9,"frm_pid":4294967297,"to_pid":3,"iid":4,"dur":60})", ReceiveGift, "1|9|4294967297|3|4|60|1|100", ""},
    {"receive without duration keeps the four ids", R"({"pgid":9,"frm_pid":2,"to_pid":3,"iid":4})", ReceiveGift, "0|9|2|3|4|0|1|100", "param missing: dur"},
};
// Makes one test per row, numbered from 0 in table order; a new row in the middle shifts the
// numbers after it.
INSTANTIATE_TEST_SUITE_P(Push, GiftReadTable, ::testing::ValuesIn(kReads));

TEST_F(GiftTest, ReadingAMessageLeavesItAsItWas)
{
    // Each text lacks members that at least one of the three actions reads. In jsoncpp a lookup
    // with the non-const operator[] adds a null member for an absent key, and the comparison with
    // the copy would reveal that.
    for (const char* text : {R"({"frm_pid":1,"iid":2,"dur":60})", R"({"iid":4})", R"({"pgid":9})"})
    {
        SCOPED_TRACE(text);
        Json::Value m = Parse(text);
        const Json::Value before = m;
        ::testing::internal::CaptureStdout();
        Poco::AutoPtr<CWSGameActionSendGift>(new CWSGameActionSendGift)->ProcessResponse(m);
        Poco::AutoPtr<CWSGameActionUseGift>(new CWSGameActionUseGift)->ProcessResponse(m);
        Poco::AutoPtr<CWSPlayerActionReceiveGift>(new CWSPlayerActionReceiveGift)->ProcessResponse(m);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(m, before);
    }
}

TEST_F(GiftTest, ConsumedGiftExpiresExactlyAtItsEnd)
{
    CConsumedGift gift(4294967297LL, 4);
    EXPECT_EQ(gift.GetAnimationMode(), 7);
    EXPECT_EQ(gift.GetDuration(), 0);
    EXPECT_FALSE(gift.GetIsCurrentPlayer());
    // Consume reads the clock somewhere between these two moments, so the end of the gift lies
    // between before + hour and after + hour.
    const Poco::Timestamp before;
    gift.Consume(3600);
    const Poco::Timestamp after;
    EXPECT_EQ(gift.GetDuration(), 3600);
    // Poco counts microseconds, so this is 3600 * 1000000 = 3600000000, more than a 32-bit int
    // holds; the LL keeps the product in 64 bits.
    const Poco::Timestamp::TimeDiff hour = 3600LL * Poco::Timestamp::resolution();
    EXPECT_FALSE(gift.IsExpired(before + hour - 1));
    EXPECT_TRUE(gift.IsExpired(after + hour));
    // Find the exact end: expired at it, not one microsecond before.
    Poco::Timestamp end = before + hour;
    // Steps one microsecond at a time from the earliest possible end. The loop needs at most after
    // - before steps, because the gift has expired by after + hour.
    while (!gift.IsExpired(end))
        end += 1;
    EXPECT_FALSE(gift.IsExpired(end - 1));
    EXPECT_LE(end - before, hour + (after - before));
}

TEST_F(GiftTest, ConsumedGiftOfAnUnknownItemHasModeZero)
{
    CConsumedGift gift(1, 99);
    EXPECT_EQ(gift.GetAnimationMode(), 0);
    // With no duration the end is the moment of the call itself, and a moment taken later is
    // already at or past it.
    gift.Consume(0);
    EXPECT_TRUE(gift.IsExpired(Poco::Timestamp()));
}

TEST(TpUserStat, ReadsTheGambleOneNode)
{
    // Only the member "1" is read, so a reply with just "2" leaves the counts at 0 and both
    // containers empty.
    const CTpUserStat none(Parse(R"({"2":{"tp_play":4}})"));
    EXPECT_EQ(Text(none.GetHandsPlayCount(), none.GetWinPattern().size(), none.GetBestHand().size(), none.GetWinBiggestChipsCount()), "0|0|0|0");

    // The hand keeps its three elements although the last is a text, so the position of a card
    // stays the same as in the reply; element 1 is 12.
    CTpUserStat stat(Parse(R"({"1":{"tp_play":4,"tp_win":2,"tp_win_patt":{"a":1},"tp_fold":3,"tp_win_biggest_chip":70000,"tp_best_hand":[1,12,"x"]}})"));
    EXPECT_EQ(Text(stat.GetHandsPlayCount(), stat.GetHandsWonCount(), stat.GetWinPattern().size(), stat.GetFoldCount(), stat.GetWinBiggestChipsCount(), stat.GetBestHand().size(), stat.GetBestHand()[1]),
              "4|2|0|3|70000|3|12");
    CTpUserStat copy(stat);
    EXPECT_EQ(copy.GetFoldCount(), 3);

    // A game member that is no object is refused: nothing read, nothing thrown.
    for (const char* reply : {R"({"1":7})", R"({"1":"tp_play"})", R"({"1":[{"tp_play":4}]})", R"({"1":null})"})
    {
        SCOPED_TRACE(reply);
        // The pointer is declared outside the macro so that the record outlives the statement in
        // which it is built.
        std::unique_ptr<CTpUserStat> refused;
        ASSERT_NO_THROW(refused.reset(new CTpUserStat(Parse(reply))));
        EXPECT_EQ(Text(refused->GetHandsPlayCount(), refused->GetWinPattern().size(), refused->GetBestHand().size()), "0|0|0");
    }
}

TEST(MiniGame, RewardsAndCellsFromValuesAndTexts)
{
    CMiniGame game;
    // The empty object still makes a record, with chance 0 and an empty id list that is not null.
    // In the second reward "a" is no number and 4294967296 does not fit an int, so 5, 7 and 9
    // remain.
    Json::Value rewards = Parse(R"([{}, {"r":5,"gift":[5,"a",7,4294967296,9],"gold":3,"chip":6000000000}])");
    EXPECT_EQ(game.ProcessRewards(rewards), 1);
    auto list = game.GetMiniGameRewardList();
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(Text((*list)[0]->GetChance(), (*list)[0]->GetGiftIds()->size()), "0|0");
    EXPECT_EQ(*(*list)[1]->GetGiftIds(), (std::vector<int>{5, 7, 9})) << "an id past 32 bits is skipped";
    EXPECT_EQ(Text((*list)[1]->GetChance(), (*list)[1]->GetGold(), (*list)[1]->GetChip()), "5|3|6000000000");
    EXPECT_TRUE(game.GetJRewards().isNull()); // the value forms leave the raw JSON alone

    // The first cell has both amounts and chip wins: type 1, amount 10. The second is a gold cell,
    // type 2, whose text amount reads as 0. The third names neither and makes no cell, hence two
    // cells from three elements.
    Json::Value cells = Parse(R"([{"chip":10,"gold":2},{"gold":"x"},{"none":1}])");
    game.ProcessCells(cells);
    auto c = game.GetMiniGameCellList();
    ASSERT_EQ(c->size(), 2u);
    EXPECT_EQ(Text((*c)[0]->GetCellType(), (*c)[0]->GetAmount(), (*c)[1]->GetCellType(), (*c)[1]->GetAmount()), "1|10|2|0");

    // The text forms differ on empty input: the cells report success and the rewards report
    // failure, yet both leave their list null. A caller must check the list itself before using
    // it.
    CMiniGame fresh;
    EXPECT_TRUE(fresh.ProcessCells(std::string()));
    EXPECT_TRUE(fresh.GetMiniGameCellList().isNull());
    EXPECT_FALSE(fresh.ProcessRewards(std::string()));
    EXPECT_TRUE(fresh.GetMiniGameRewardList().isNull());
    // A comment in front of the array is accepted by the text form, and one reward is read from
    // behind it.
    EXPECT_TRUE(fresh.ProcessRewards(std::string(R"(/* kept */ [{"r":1}])")));
    EXPECT_EQ(fresh.GetMiniGameRewardList()->size(), 1u);
    EXPECT_TRUE(fresh.ProcessCells(std::string(R"([{"gold":4}])")));
    EXPECT_EQ((*fresh.GetMiniGameCellList())[0]->GetAmount(), 4);
}

} // namespace
