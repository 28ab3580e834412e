// The virtual dealer's rules, table records and room prerequisites.
#include "blackjack/storage/CBJRoomRequirement.h"
#include "blackjack/storage/CBJTable.h"
#include "blackjack/utils/CBJHelper.h"
#include "blackjack/virtualPlayer/CBJVirtualDealer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blackjack;

namespace {

int Code(int rank, int suit = 1) { return (suit - 1) * 13 + rank; }

struct DealerCase
{
    const char* name;
    std::vector<int> codes;
    storage::EBJDecisionType decision;
    // Whether ThinkAction must leave the hand marked as a blackjack.
    bool flagged;
};

class VirtualDealer : public ::testing::TestWithParam<DealerCase>
{
};

TEST_P(VirtualDealer, Decides)
{
    const DealerCase& c = GetParam();
    Poco::SharedPtr<storage::CBJCards> hand(new storage::CBJCards());
    for (int code : c.codes)
        hand->AddCard(code);
    virtualPlayer::CBJVirtualDealer dealer;
    // The decision also writes to the hand passed in, so the flag is read from the caller's
    // pointer afterwards. The dealer keeps that same hand and makes no copy.
    EXPECT_EQ(c.decision, dealer.ThinkAction(hand));
    EXPECT_EQ(c.flagged, hand->GetIsBlackJack());
    EXPECT_EQ(hand.get(), dealer.GetCards().get());
}

// Card order matters: king then ace is a flagged blackjack, while ace then king stands without the
// flag. Three sevens also make 21 but only stand. Ace and six stand as 11 + 6 = 17, and ten and
// six, 16, expect None where 14 expects Hit.
INSTANTIATE_TEST_SUITE_P(
    Hands, VirtualDealer,
    ::testing::Values(DealerCase{"KingAce", {Code(13), Code(1)}, storage::EBJDecisionType_BlackJack, true},
                      DealerCase{"AceKing", {Code(1), Code(13)}, storage::EBJDecisionType_Stand, false},
                      DealerCase{"SevenSevenSeven", {Code(7), Code(7, 2), Code(7, 3)}, storage::EBJDecisionType_Stand,
                                 false},
                      DealerCase{"TenFour", {Code(10), Code(4)}, storage::EBJDecisionType_Hit, false},
                      DealerCase{"TenSeven", {Code(10), Code(7)}, storage::EBJDecisionType_Stand, false},
                      DealerCase{"TenSix", {Code(10), Code(6)}, storage::EBJDecisionType_None, false},
                      DealerCase{"AceSix", {Code(1), Code(6)}, storage::EBJDecisionType_Stand, false}),
    [](const ::testing::TestParamInfo<DealerCase>& info) { return std::string(info.param.name); });

TEST(VirtualDealer, EndTheGameClearsItsRecord)
{
    virtualPlayer::CBJVirtualDealerInfo info;
    info.GetCards()->AddCard(Code(5));
    info.SetDecision(storage::EBJDecisionType_Hit);
    EXPECT_TRUE(info.HasConclusion());
    // The reset drops the decision and empties the cards, but GetCards must still return a usable
    // hand afterwards.
    info.ResetInformation();
    EXPECT_FALSE(info.HasConclusion());
    EXPECT_EQ(0, info.GetCards()->GetSizeOfDeck());
}

TEST(Helper, SeededDrawsRepeatAndStayInRange)
{
    std::vector<int> first;
    utils::CBJHelper::SetSeedNum(10);
    for (int i = 0; i < 50; ++i)
        first.push_back(utils::CBJHelper::GetRandomNumber(7));
    // Setting the same seed restarts the sequence, so draw i must equal first[i]. Any further draw
    // placed between this call and the loop would shift the comparison. The bound is exclusive: 7
    // gives 0 to 6.
    utils::CBJHelper::SetSeedNum(10);
    for (int i = 0; i < 50; ++i)
    {
        const int n = utils::CBJHelper::GetRandomNumber(7);
        EXPECT_EQ(first[i], n);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 7);
    }
    EXPECT_EQ(0, utils::CBJHelper::GetRandomNumber(0)); // no division by zero
}

TEST(TableRecord, DefaultsAndClone)
{
    storage::CBJTable table;
    EXPECT_EQ(0, table.GetTableId());
    EXPECT_EQ(0, table.GetTableStyle());
    // The type starts at -1, unlike the id and the style, which start at 0.
    EXPECT_EQ(-1, table.GetTableType());
    table.SetTableId(90000000001LL);
    Poco::SharedPtr<storage::CBJTable> clone = table.Clone();
    EXPECT_NE(&table, clone.get());
    EXPECT_EQ(90000000001LL, clone->GetTableId());
}

TEST(RoomRequirement, KnownKeyOnly)
{
    storage::CBJRoomRequirement req;
    // An unknown key is refused with code 5 and the requirement keeps type 0. The known key
    // returns 0 and sets type 1.
    EXPECT_EQ(5, req.SetKeyAndValue("min_level", Json::Value(3)));
    EXPECT_EQ(0, req.GetRoomReq());
    EXPECT_EQ(0, req.SetKeyAndValue("rd_construct_time", Json::Value(1.5)));
    EXPECT_EQ(1, req.GetRoomReq());
    EXPECT_DOUBLE_EQ(1.5, req.GetValue());
    // A text where a number belongs reads as 0 instead of throwing.
    EXPECT_EQ(0, req.SetKeyAndValue("rd_construct_time", Json::Value("soon")));
    // The object is reused, so the 0.0 has replaced the 1.5 stored before. The unreadable text did
    // not leave the old value standing.
    EXPECT_DOUBLE_EQ(0.0, req.GetValue());
}

} // namespace
