// Cards and hands: card codes, totals and the rule questions of the game.
#include "blackjack/storage/CBJCards.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

using blackjack::storage::CBJCard;
using blackjack::storage::CBJCards;

namespace {

// Card code of a rank in a suit: rank 1 ace .. 13 king.
int Code(int rank, int suit = 1) { return (suit - 1) * 13 + rank; }

// Builds a hand through AddCard, one code at a time in the order given, so its totals come from
// the same running update that a dealt hand uses. A code of 0 adds a face-down card. Each call
// returns a new hand, so tests can change theirs freely.
Poco::SharedPtr<CBJCards> Hand(std::initializer_list<int> codes)
{
    Poco::SharedPtr<CBJCards> hand(new CBJCards());
    for (int code : codes)
        hand->AddCard(code);
    return hand;
}

// One card code with what it must decode to. The error flag expects the word "Error" on standard
// output, and together with faceDown it tells code 0, a valid hidden card, from a code out of
// range, since both give suit 0 and value 0.
struct DecodeCase
{
    int code;
    int suit;
    int value;
    bool faceDown;
    bool error;
};

class CardDecode : public ::testing::TestWithParam<DecodeCase>
{
};

// Checks the decoded card and the message printed on the way. MakeCard has to run between the
// start and the end of the capture, because the error is seen only as printed text.
TEST_P(CardDecode, GivesSuitValueAndFace)
{
    const DecodeCase& c = GetParam();
    ::testing::internal::CaptureStdout();
    Poco::SharedPtr<CBJCard> card = CBJCard::MakeCard(c.code);
    // Pushes out anything still held in the C output buffer, so that the captured text is complete
    // before it is read.
    std::fflush(stdout);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.suit, card->GetSuit());
    EXPECT_EQ(c.value, card->GetCardValue());
    EXPECT_EQ(c.faceDown, card->GetIsFaceDown());
    // The code must survive decoding unchanged even when it is out of range: 53 still reports 53
    // although its suit and value are 0.
    EXPECT_EQ(c.code, card->GetCardActualValue());
    EXPECT_EQ(c.error, out.find("Error") != std::string::npos) << out;
}

// The rows sit on the edges of the suits. Decoding reverses Code: for 14, (14 - 1) / 13 + 1 gives
// suit 2 and (14 - 1) % 13 + 1 gives value 1, while 13 is still the king of suit 1. The valid
// range ends at 52. The row for -13 is there because it divides by 13 without remainder, and it
// must fail just as -1 does.
INSTANTIATE_TEST_SUITE_P(Codes, CardDecode,
                         ::testing::Values(DecodeCase{1, 1, 1, false, false}, DecodeCase{13, 1, 13, false, false},
                                           DecodeCase{14, 2, 1, false, false}, DecodeCase{26, 2, 13, false, false},
                                           DecodeCase{27, 3, 1, false, false}, DecodeCase{52, 4, 13, false, false},
                                           DecodeCase{0, 0, 0, true, false}, DecodeCase{53, 0, 0, false, true},
                                           DecodeCase{-1, 0, 0, false, true}, DecodeCase{-13, 0, 0, false, true}));

// Separates two questions that are easily mixed up: a ten counts as 10 but is no face card, while
// a jack is one. The king of suit 4, code 52, also counts as 10, so the answer depends on the rank
// within the suit and not on the raw code.
TEST(Card, FaceValueTenAndEquality)
{
    EXPECT_TRUE(CBJCard::MakeCard(Code(11))->IsFaceCard());
    EXPECT_FALSE(CBJCard::MakeCard(Code(10))->IsFaceCard());
    EXPECT_TRUE(CBJCard::MakeCard(Code(10))->IsValue10());
    EXPECT_TRUE(CBJCard::MakeCard(Code(13, 4))->IsValue10());
    EXPECT_FALSE(CBJCard::MakeCard(Code(9))->IsValue10());
    // Equality compares what the cards show and not the objects, as both sides are made
    // separately. The suit counts too: codes 21 and 34 are both eights but not equal.
    EXPECT_TRUE(CBJCard::MakeCard(Code(8, 2))->IsEqual(*CBJCard::MakeCard(Code(8, 2))));
    EXPECT_FALSE(CBJCard::MakeCard(Code(8, 2))->IsEqual(*CBJCard::MakeCard(Code(8, 3))));

    // Showing a face keeps the code the card was made from.
    Poco::SharedPtr<CBJCard> hidden = CBJCard::MakeCard(0);
    hidden->ShowCard(blackjack::storage::EBJSuit_3, blackjack::storage::EBJCardValue_Queen);
    EXPECT_FALSE(hidden->GetIsFaceDown());
    EXPECT_EQ(0, hidden->GetCardActualValue());
    // A clone is a new object that equals its source, here even after the source was turned up
    // with a face that its code 0 does not describe.
    Poco::SharedPtr<CBJCard> clone = hidden->Clone();
    EXPECT_NE(hidden.get(), clone.get());
    EXPECT_TRUE(clone->IsEqual(*hidden));
}

// One hand with the expected answer to each rule question. The hard total counts every ace as 1.
// The soft total counts one ace as 11 if that stays within 21, and otherwise equals the hard
// total.
struct TotalsCase
{
    const char* name;
    std::vector<int> codes;
    bool split;
    int hard;
    int soft;
    bool bust;
    bool twentyOne;
    bool natural;
    bool dealerNatural;
    bool splitable;
};

class HandTotals : public ::testing::TestWithParam<TotalsCase>
{
};

// Asks one hand all the questions, so a change to one rule that disturbs another shows up in the
// same row.
TEST_P(HandTotals, RuleAnswers)
{
    const TotalsCase& c = GetParam();
    CBJCards hand;
    // The split mark is the only input that differs between TenAce and SplitTenAce. It leaves the
    // totals at 11 and 21 but turns both natural answers to false.
    hand.SetIsSplited(c.split);
    for (int code : c.codes)
        hand.AddCard(code);
    EXPECT_EQ(c.hard, hand.GetFirstCombinationValue());
    EXPECT_EQ(c.soft, hand.GetSecondCombinationValue());
    // Needs no column of its own: a hand has two combinations exactly when the soft and hard
    // totals differ.
    EXPECT_EQ(c.soft != c.hard, hand.HasTwoCombination());
    EXPECT_EQ(c.bust, hand.IsBust());
    // True for 21 with any number of cards, as three sevens show. The natural checks below are
    // stricter and reject that hand.
    EXPECT_EQ(c.twentyOne, hand.IsBlackJack());
    EXPECT_EQ(c.natural, hand.IsNaturalBlackJack());
    EXPECT_EQ(c.dealerNatural, hand.IsDealerNaturalBlackJack());
    EXPECT_EQ(c.splitable, hand.IsSplitable());
}

// AceFiveAce gives 1 + 5 + 1 = 7 hard and 17 soft, as only one ace is raised by 10. FiveAceSix is
// 12 hard, and 22 would be bust, so its soft total stays 12. The dealer's natural depends on
// order: king then ace counts, ace then king does not, although both are naturals otherwise.
// Splitting needs exactly two cards of equal worth, so ten and king qualify but three eights do
// not. A hidden card adds nothing: 5, hidden, 6 gives 11.
INSTANTIATE_TEST_SUITE_P(
    Hands, HandTotals,
    ::testing::Values(
        TotalsCase{"AceAce", {Code(1), Code(1, 2)}, false, 2, 12, false, false, false, false, true},
        TotalsCase{"TenAce", {Code(10), Code(1)}, false, 11, 21, false, true, true, true, false},
        TotalsCase{"FiveAceSix", {Code(5), Code(1), Code(6)}, false, 12, 12, false, false, false, false, false},
        TotalsCase{"AceFiveAce", {Code(1), Code(5), Code(1, 2)}, false, 7, 17, false, false, false, false, false},
        TotalsCase{"TenSixKing", {Code(10), Code(6), Code(13)}, false, 26, 26, true, false, false, false, false},
        TotalsCase{"SevenSevenSeven", {Code(7), Code(7, 2), Code(7, 3)}, false, 21, 21, false, true, false, false,
                   false},
        TotalsCase{"SplitTenAce", {Code(10), Code(1)}, true, 11, 21, false, true, false, false, false},
        TotalsCase{"DealerKingAce", {Code(13), Code(1)}, false, 11, 21, false, true, true, true, false},
        TotalsCase{"DealerAceKing", {Code(1), Code(13)}, false, 11, 21, false, true, true, false, false},
        TotalsCase{"JackQueen", {Code(11), Code(12)}, false, 20, 20, false, false, false, false, true},
        TotalsCase{"TenKing", {Code(10), Code(13)}, false, 20, 20, false, false, false, false, true},
        TotalsCase{"EightEightEight", {Code(8), Code(8, 2), Code(8, 3)}, false, 24, 24, true, false, false, false,
                   false},
        TotalsCase{"HiddenBetween", {Code(5), 0, Code(6)}, false, 11, 11, false, false, false, false, false},
        TotalsCase{"OneAce", {Code(1)}, false, 1, 11, false, false, false, false, false},
        TotalsCase{"Empty", {}, false, 0, 0, false, false, false, false, false}),
    [](const ::testing::TestParamInfo<TotalsCase>& info) { return std::string(info.param.name); });

// Covers both ways to name the revealed card, by code and by suit with value. Either must turn the
// card over where it lies and bring the totals up to date.
TEST(Hand, FlippingAHiddenCardRecomputesTotals)
{
    Poco::SharedPtr<CBJCards> hand = Hand({Code(5), 0, Code(6)});
    hand->FlipTheFirstDownCard(Code(1, 3));
    // The ace fits only as 1 here: 5 + 1 + 6 = 12, while 22 would be bust, so both totals agree.
    EXPECT_EQ(12, hand->GetFirstCombinationValue());
    EXPECT_EQ(12, hand->GetSecondCombinationValue());
    EXPECT_FALSE(hand->GetCard(1)->GetIsFaceDown());

    Poco::SharedPtr<CBJCards> dealer = Hand({0, Code(13)});
    dealer->FlipTheFirstDownCard(blackjack::storage::EBJSuit_2, blackjack::storage::EBJCardValue_Ace);
    EXPECT_EQ(21, dealer->GetSecondCombinationValue());
    // With nothing hidden only the totals are recomputed.
    dealer->FlipTheFirstDownCard(Code(5));
    // Had the five been added or put over a card that is already open, the total would no longer
    // be 21.
    EXPECT_EQ(21, dealer->GetSecondCombinationValue());
}

// The hand answers for its first and second card separately from the list, so these answers must
// be kept in step with every add, insert and remove. The checks compare pointers, as an equal card
// from elsewhere would not do.
TEST(Hand, FirstAndSecondCardFollowEveryChange)
{
    Poco::SharedPtr<CBJCards> hand = Hand({Code(2)});
    EXPECT_EQ(hand->GetCard(0).get(), hand->GetFirstCard().get());
    EXPECT_TRUE(hand->GetSecondCard().isNull());
    hand->AddCard(Code(3));
    EXPECT_EQ(hand->GetCard(1).get(), hand->GetSecondCard().get());

    Poco::SharedPtr<CBJCard> front = CBJCard::MakeCard(Code(9));
    // Inserting at the front moves both: the nine becomes first and the old first card, the two,
    // becomes second. The total is 9 + 2 + 3 = 14.
    hand->InsertCard(front, 0);
    EXPECT_EQ(front.get(), hand->GetFirstCard().get());
    EXPECT_EQ(Code(2), hand->GetSecondCard()->GetCardActualValue());
    EXPECT_EQ(14, hand->GetFirstCombinationValue());

    Poco::SharedPtr<CBJCard> back = CBJCard::MakeCard(Code(4));
    // An index past the end appends instead of failing, so the hand is now 9, 2, 3, 4.
    hand->InsertCard(back, 99);
    EXPECT_EQ(back.get(), hand->GetLastCard().get());

    hand->RemoveLastCard();
    hand->RemoveLastCard();
    EXPECT_EQ(2, hand->GetSizeOfDeck());
    // Takes away the two and leaves only the nine, so the second card must become null and the
    // total must drop to 9.
    hand->RemoveLastCard();
    EXPECT_TRUE(hand->GetSecondCard().isNull());
    EXPECT_EQ(9, hand->GetFirstCombinationValue());
    hand->RemoveLastCard();
    hand->RemoveLastCard(); // empty: nothing happens
    EXPECT_EQ(0, hand->GetSizeOfDeck());
    EXPECT_TRUE(hand->GetFirstCard().isNull());
    EXPECT_TRUE(hand->GetLastCard().isNull());
    // Indexes out of range, negative ones included, give a null pointer, so callers have to test
    // the result before using it.
    EXPECT_TRUE(hand->GetCard(-1).isNull());
    EXPECT_TRUE(hand->GetCard(0).isNull());
}

// The two ways to duplicate a hand differ in ownership. Clone makes new cards, while the copy
// constructor copies the list and keeps pointing at the same card objects, so changing a card
// through a copy also shows in the source.
TEST(Hand, CloneSharesNoCardWhileCopyShares)
{
    Poco::SharedPtr<CBJCards> hand = Hand({Code(10), Code(6), Code(2)});
    // Too large for 32 bits, so a narrowing anywhere on the way to the clone would change the bet.
    hand->SetBet(5000000000LL);
    hand->SetIsDoubled(true);

    Poco::SharedPtr<CBJCards> clone = hand->Clone();
    ASSERT_EQ(3, clone->GetSizeOfDeck());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(hand->GetCard(i).get(), clone->GetCard(i).get());
        EXPECT_TRUE(hand->GetCard(i)->IsEqual(*clone->GetCard(i)));
    }
    // The clone's first and second card must point into its own list. If they still pointed at the
    // source's cards, the two hands would be tied together again.
    EXPECT_EQ(clone->GetCard(0).get(), clone->GetFirstCard().get());
    EXPECT_EQ(clone->GetCard(1).get(), clone->GetSecondCard().get());
    EXPECT_EQ(5000000000LL, clone->GetBet());
    EXPECT_TRUE(clone->GetIsDoubled());
    // Changes the card inside the clone only. The source still shows its ten, which proves that no
    // card object is shared.
    clone->GetCard(0)->SetCard(Code(1));
    EXPECT_EQ(10, hand->GetCard(0)->GetCardValue());

    CBJCards copy(*hand);
    EXPECT_EQ(hand->GetCard(1).get(), copy.GetCard(1).get());
    EXPECT_EQ(hand->GetFirstCard().get(), copy.GetFirstCard().get());
    // The copy binds its own keys: mapping it leaves the source alone.
    Json::Value json;
    json["bet"] = 7;
    EXPECT_EQ(0, copy.Map(json).GetFinalReturnCode());
    EXPECT_EQ(7, copy.GetBet());
    EXPECT_EQ(5000000000LL, hand->GetBet());
}

// The added cards are the same objects as in the source hand. Adding the hand to itself doubles
// the cards present at the start, from two to four, so the total is (4 + 5) * 2 = 18.
TEST(Hand, AddCardsSharesTheOtherHandsCards)
{
    Poco::SharedPtr<CBJCards> source = Hand({Code(4), Code(5)});
    CBJCards target;
    target.AddCards(*source);
    target.AddCards(target); // adding itself must not loop
    ASSERT_EQ(4, target.GetSizeOfDeck());
    EXPECT_EQ(source->GetCard(0).get(), target.GetCard(0).get());
    EXPECT_EQ(18, target.GetFirstCombinationValue());
}

// Both lookups go by card equality and not by pointer. The count is 1 although the hand holds two
// eights, because their suits differ.
TEST(Hand, CountAndFindExtra)
{
    Poco::SharedPtr<CBJCards> longer = Hand({Code(8), Code(8, 2), Code(3)});
    Poco::SharedPtr<CBJCards> shorter = Hand({Code(8), Code(8, 2)});
    EXPECT_EQ(1, longer->GetCount(*CBJCard::MakeCard(Code(8))));
    Poco::SharedPtr<CBJCard> extra = longer->FindExtra(*shorter);
    ASSERT_TRUE(extra);
    EXPECT_EQ(Code(3), extra->GetCardActualValue());
    // The order of the cards does not matter: the same two eights swapped leave nothing extra,
    // which is reported as null.
    EXPECT_TRUE(shorter->FindExtra(*Hand({Code(8, 2), Code(8)})).isNull());
}

// Each field is first given a value other than its default, so one that Clear forgets is caught.
// The ace and king had a soft total of 21, which must fall to 0 together with the cards.
TEST(Hand, ClearResetsEveryField)
{
    Poco::SharedPtr<CBJCards> hand = Hand({Code(1), Code(13)});
    hand->SetBet(100);
    hand->SetIsSplited(true);
    hand->SetIsDoubled(true);
    hand->SetIsBlackJack(true);
    hand->Clear();
    EXPECT_EQ(0, hand->GetSizeOfDeck());
    EXPECT_EQ(0, hand->GetBet());
    EXPECT_EQ(0, hand->GetSecondCombinationValue());
    EXPECT_FALSE(hand->GetIsSplited());
    EXPECT_FALSE(hand->GetIsDoubled());
    EXPECT_FALSE(hand->GetIsBlackJack());
    EXPECT_TRUE(hand->GetFirstCard().isNull());
}

// One JSON text and the hand it must produce. Codes, bet and doubled are compared only if ok is
// true.
struct HandJsonCase
{
    const char* name;
    const char* json;
    bool ok;
    std::vector<int> codes;
    long long bet;
    bool doubled;
};

class HandFromJson : public ::testing::TestWithParam<HandJsonCase>
{
};

TEST_P(HandFromJson, Maps)
{
    const HandJsonCase& c = GetParam();
    Json::Value json;
    ASSERT_TRUE(Json::Reader().parse(c.json, json));
    CBJCards hand;
    const int code = hand.Map(json).GetFinalReturnCode();
    // Zero or more means that mapping succeeded and a negative code that it failed. The code is
    // printed when the expectation does not hold.
    EXPECT_EQ(c.ok, code >= 0) << code;
    if (!c.ok)
        return;
    // Stops here on a wrong size, as the loop below would otherwise call through a null card.
    ASSERT_EQ(static_cast<int>(c.codes.size()), hand.GetSizeOfDeck());
    for (size_t i = 0; i < c.codes.size(); ++i)
        EXPECT_EQ(c.codes[i], hand.GetCard(static_cast<int>(i))->GetCardActualValue());
    EXPECT_EQ(c.bet, hand.GetBet());
    EXPECT_EQ(c.doubled, hand.GetIsDoubled());
}

// Types are judged per field: a bet may come as decimal text, which is how "6000000000" arrives
// whole, but a card given as text fails the mapping. A null card is left out, so [5,null,6] gives
// two cards and not a hidden one in between. A null or absent bet leaves 0.
INSTANTIATE_TEST_SUITE_P(
    Json, HandFromJson,
    ::testing::Values(HandJsonCase{"Full", R"({"cards":[0,14],"bet":200,"double":true})", true, {0, 14}, 200, true},
                      HandJsonCase{"BigBetAsText", R"({"cards":[1],"bet":"6000000000"})", true, {1}, 6000000000LL,
                                   false},
                      HandJsonCase{"NullsSkipped", R"({"cards":[5,null,6],"bet":null})", true, {5, 6}, 0, false},
                      HandJsonCase{"Empty", R"({})", true, {}, 0, false},
                      HandJsonCase{"CardAsTextFails", R"({"cards":["5"]})", false, {}, 0, false},
                      HandJsonCase{"BetNotNumberFails", R"({"bet":"lots"})", false, {}, 0, false}),
    [](const ::testing::TestParamInfo<HandJsonCase>& info) { return std::string(info.param.name); });

} // namespace
