// Seated players and the dealer read from the table server's JSON, and rooms from the room list.
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <limits>
#include <string>

using namespace blackjack::storage;
using blackjack::transaction::EBJTransactionType;

namespace {

// EXPECT is used because ASSERT cannot return from a function that yields a value. Text that does
// not parse is therefore reported with its content while the calling test carries on with whatever
// was read.
Json::Value J(const std::string& text)
{
    Json::Value v;
    EXPECT_TRUE(Json::Reader().parse(text, v)) << text;
    return v;
}

// Suits count from 1 and take 13 codes apiece, so Code(8) is 8 and Code(8, 2) is 13 + 8 = 21.
int Code(int rank, int suit = 1) { return (suit - 1) * 13 + rank; }

struct PlayerCase
{
    const char* name;
    const char* json;
    // When this is false the record must be refused, and the expectations below it are plain
    // fillers that are not compared.
    bool ok;
    long long pid;
    int seat;
    bool playing;
    int action;
    // Stays at the preset 77 unless the record brings a hand with a bet.
    long long bet;
    long long chips;
};

class PlayerFromJson : public ::testing::TestWithParam<PlayerCase>
{
};

TEST_P(PlayerFromJson, Maps)
{
    const PlayerCase& c = GetParam();
    CBJPlayer player;
    // Both presets show what mapping leaves alone. An action word it does not know keeps this Hit
    // (9), while a record with no action, or one that is not text, puts 1 in its place.
    player.SetLastGameAction(blackjack::transaction::EBJTransactionType_Hit);
    player.SetBet(77);
    const int code = player.Map(J(c.json)).GetFinalReturnCode();
    // A negative code means the record was refused. This has to stop the test on a mismatch, or
    // the getters below would be judged on a record that did not map as expected.
    ASSERT_EQ(c.ok, code >= 0) << code;
    if (!c.ok)
        return;
    EXPECT_EQ(c.pid, player.GetPlayerId());
    EXPECT_EQ(c.seat, player.GetPosition());
    // A seat of 0 already counts as playing. Having no seat (-1) or "wait" set to true makes it
    // false.
    EXPECT_EQ(c.playing, player.IsPlaying());
    EXPECT_EQ(c.action, player.GetLastGameAction());
    EXPECT_EQ(c.bet, player.GetBet());
    EXPECT_EQ(c.chips, player.GetChipStock());
    // Two getters for one balance: both must give the mapped "chip".
    EXPECT_EQ(c.chips, player.GetChip());
}

// In FirstHandGivesTheBet the player's bet is 100, the first hand's, and not the sum of 140. In
// BadHandFailsTheRecord one unreadable card is enough to refuse the whole player, and a seat sent
// as text does the same although chips are accepted as text.
INSTANTIATE_TEST_SUITE_P(
    Json, PlayerFromJson,
    ::testing::Values(
        PlayerCase{"SeatedNoAction", R"({"pid":90000000001,"pname":"Ann","chip":"6000000000","seat":2,"wait":false})",
                   true, 90000000001LL, 2, true, 1, 77, 6000000000LL},
        PlayerCase{"Stand", R"({"pid":5,"seat":0,"action":"stand"})", true, 5, 0, true, 10, 77, 0},
        PlayerCase{"Double", R"({"pid":5,"seat":0,"action":"double"})", true, 5, 0, true, 11, 77, 0},
        PlayerCase{"UnknownActionKeepsPrevious", R"({"pid":5,"action":"fold"})", true, 5, -1, false, 9, 77, 0},
        PlayerCase{"ActionNotTextIsNull", R"({"pid":5,"action":5})", true, 5, -1, false, 1, 77, 0},
        PlayerCase{"Watching", R"({"pid":5,"seat":1,"wait":true})", true, 5, 1, false, 1, 77, 0},
        PlayerCase{"FirstHandGivesTheBet", R"({"pid":5,"seat":1,"hand":[{"cards":[1,2],"bet":100},{"bet":40}]})",
                   true, 5, 1, true, 1, 100, 0},
        PlayerCase{"BadHandFailsTheRecord", R"({"pid":5,"hand":[{"cards":["x"]}]})", false, 0, 0, false, 0, 0, 0},
        PlayerCase{"SeatAsTextFails", R"({"pid":5,"seat":"2"})", false, 0, 0, false, 0, 0, 0}),
    [](const ::testing::TestParamInfo<PlayerCase>& info) { return std::string(info.param.name); });

TEST(Player, FacebookIdsGiftAndFlags)
{
    CBJPlayer player;
    // "insure" comes as the number 1 and "claimed" as a JSON boolean, and both have to read as
    // true.
    ASSERT_EQ(0, player.Map(J(R"({"pid":8,"fbid":"fb8","pic_fbid":"pic8","insure":1,"claimed":true,
                                   "pic_file":true,"gift":{"iid":"7000000000","end_ts":86400}})"))
                     .GetFinalReturnCode());
    EXPECT_EQ("fb8", player.GetFacebookId());
    EXPECT_EQ("pic8", player.GetPicFacebookId());
    EXPECT_TRUE(player.GetIsInsuranceBought());
    EXPECT_TRUE(player.GetHaveClaimed());
    EXPECT_TRUE(player.GetIsAvatarUploaed());
    // The gift id as decimal text like every 64-bit id; its end time in Unix seconds.
    EXPECT_EQ(7000000000LL, player.GetGiftId());
    // 86400 seconds is exactly one day after the epoch, hence 2 January 1970. Reading the value as
    // milliseconds would leave the day at 1.
    EXPECT_EQ(1970, player.GetGiftEffectEndTime().year());
    EXPECT_EQ(2, player.GetGiftEffectEndTime().day());
    EXPECT_EQ("media/VP profile pic/5.jpg", player.GetAvatarPath());
}

TEST(Player, HandOperations)
{
    CBJPlayer player;
    Poco::SharedPtr<CBJCards> hand = CBJPerson::CreateCards();
    hand->AddCard(Code(8));
    hand->AddCard(Code(8, 2));
    hand->SetBet(20);
    player.AddOneHandofCards(hand);

    // Splitting replaces one hand of two cards with two hands of one card, and both carry the full
    // stake, so the 20 staked before becomes 40 in all.
    player.SplitCard(0);
    ASSERT_EQ(2, player.GetNumOfHands());
    const int kept[2] = {Code(8), Code(8, 2)}; // each hand keeps one card of the pair
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_EQ(1, player.GetCards(i)->GetSizeOfDeck());
        EXPECT_EQ(kept[i], player.GetCards(i)->GetCard(0)->GetCardActualValue());
        EXPECT_EQ(20, player.GetCards(i)->GetBet());
        EXPECT_TRUE(player.GetCards(i)->GetIsSplited());
    }
    // The hands must be separate objects, otherwise the doubling below would change both.
    EXPECT_NE(player.GetCards(0).get(), player.GetCards(1).get());
    player.SplitCard(5); // nothing
    EXPECT_EQ(2, player.GetNumOfHands());

    // Only the second hand goes from 20 to 40. The call for index 3 finds no hand and changes
    // nothing, which leaves the sum at 20 + 40 = 60.
    player.DoubleBet(1);
    EXPECT_EQ(40, player.GetCards(1)->GetBet());
    EXPECT_TRUE(player.GetCards(1)->GetIsDoubled());
    player.DoubleBet(3);
    EXPECT_EQ(60, player.GetCurrentBetSum());

    Poco::SharedPtr<CBJCard> card = CBJCard::MakeCard(Code(3));
    player.AddCard(card, 2); // past the end: a new hand receives it
    ASSERT_EQ(3, player.GetNumOfHands());
    // The same card object is expected back, so the player shares the caller's card and does not
    // copy it.
    EXPECT_EQ(card.get(), player.GetCards(2)->GetCard(0).get());
    // Reading past the end gives a null pointer and creates no hand, unlike AddCard above.
    EXPECT_TRUE(player.GetCards(7).isNull());
    player.ClearCards();
    EXPECT_EQ(0, player.GetNumOfHands());
}

TEST(Player, ChipsAndBets)
{
    CBJPlayer player;
    player.SetName("Ann");
    // The amounts lie beyond 32 bits, so a narrower type anywhere between setter and getter would
    // show up here.
    player.SetChipStock(5000000000LL);
    player.AddChip(3000000000LL);
    EXPECT_EQ(8000000000LL, player.GetChipStock());
    player.DeductChip(1);
    EXPECT_EQ(7999999999LL, player.GetChip());
    player.AddToTotalBet(250);
    player.AddToTotalBet(250);
    EXPECT_EQ(500, player.GetTotalBetAmount());
    EXPECT_EQ(7999999999LL, player.GetChipStock()); // betting does not move the balance
}

TEST(Player, CloneAndCopyAndSync)
{
    CBJPlayer source;
    source.SetPlayerId(12);
    source.SetPosition(3);
    // The two deltas are set to non-zero values so that the clone's zeros below prove a reset.
    source.SetLastChipDelta(900);
    source.SetLastExpDelta(4);
    Poco::SharedPtr<CBJCards> hand = CBJPerson::CreateCards();
    hand->AddCard(Code(5));
    source.AddOneHandofCards(hand);

    // A clone keeps identity and seat, starts with zero deltas and owns new hands and new cards.
    // Adding a six to its hand therefore leaves the source's hand at one card.
    Poco::SharedPtr<CBJPlayer> clone = source.Clone();
    EXPECT_EQ(12, clone->GetPlayerId());
    EXPECT_EQ(3, clone->GetPosition());
    EXPECT_EQ(0, clone->GetLastChipDelta());
    EXPECT_EQ(0, clone->GetLastExpDelta());
    EXPECT_NE(source.GetCards(0).get(), clone->GetCards(0).get());
    EXPECT_NE(source.GetCards(0)->GetCard(0).get(), clone->GetCards(0)->GetCard(0).get());
    clone->GetCards(0)->AddCard(Code(6));
    EXPECT_EQ(1, source.GetCards(0)->GetSizeOfDeck());

    // The copy constructor also drops the deltas but shares the hand objects, so a card added
    // through one player would be seen in the other. Clone is the call for an independent hand.
    CBJPlayer copy(source);
    EXPECT_EQ(source.GetCards(0).get(), copy.GetCards(0).get());
    EXPECT_EQ(0, copy.GetLastChipDelta());
    // The copy binds its own keys.
    copy.Map(J(R"({"seat":4})"));
    // The seat 4 mapped into the copy must not reach the source. Were the keys still bound to the
    // source's fields, this would read 4.
    EXPECT_EQ(3, source.GetPosition());

    CBJPlayer target;
    target.SetLastChipDelta(11);
    // Sync takes over the seat and makes its own hands, yet the target keeps its own delta of 11
    // and does not receive the source's 900.
    target.Sync(source);
    EXPECT_EQ(3, target.GetPosition());
    EXPECT_EQ(11, target.GetLastChipDelta());
    EXPECT_NE(source.GetCards(0).get(), target.GetCards(0).get());
}

TEST(Dealer, CloneAndFlip)
{
    CBJDealer dealer;
    // Card code 0 stands for a face-down card, and 13 is the king beside it.
    ASSERT_EQ(0, dealer.Map(J(R"({"hand":[{"cards":[0,13]}],"action":"deal"})")).GetFinalReturnCode());
    EXPECT_EQ(14, dealer.GetLastGameAction());
    // Cloned before the flip, so that the clone's card, still face down afterwards, proves the
    // cards are not shared.
    Poco::SharedPtr<CBJDealer> clone = dealer.Clone();
    dealer.ShowTheFaceDownCard(Code(1), 0);
    // The revealed ace counts 11 in the second combination, and with the king's 10 that makes 21.
    EXPECT_EQ(21, dealer.GetCards(0)->GetSecondCombinationValue());
    EXPECT_TRUE(clone->GetCards(0)->GetCard(0)->GetIsFaceDown());
    dealer.ShowTheFaceDownCard(Code(1), 4); // no such hand: nothing
}

struct RoomCase
{
    const char* name;
    const char* json;
    long long id;
    int type;
    const char* roomName;
    long long minBet;
    int timeout;
    int order;
    // The expected requirements in list order, as pairs of GetRoomReq and GetValue.
    std::vector<std::pair<int, double>> reqs;
};

class RoomFromJson : public ::testing::TestWithParam<RoomCase>
{
};

TEST_P(RoomFromJson, Reads)
{
    const RoomCase& c = GetParam();
    // The AutoPtr takes over the reference the new room starts with, so no release is needed here.
    Poco::AutoPtr<CBJRoom> room(new CBJRoom());
    Json::Value json = J(c.json);
    EXPECT_TRUE(room->ProcessResponse(json));
    EXPECT_EQ(c.id, room->GetRoomId());
    EXPECT_EQ(c.type, room->GetRoomType());
    EXPECT_EQ(c.roomName, room->GetRoomName());
    EXPECT_EQ(c.minBet, room->GetMinBet());
    EXPECT_EQ(c.timeout, room->GetDecisionTimeout());
    EXPECT_EQ(c.order, room->GetOrder());
    const CBJRoom::RoomReqList reqs = room->GetRoomReqList();
    // Must stop the test on a difference, because the loop indexes both lists with one counter.
    ASSERT_EQ(c.reqs.size(), reqs.size());
    for (size_t i = 0; i < reqs.size(); ++i)
    {
        EXPECT_EQ(c.reqs[i].first, reqs[i]->GetRoomReq());
        EXPECT_DOUBLE_EQ(c.reqs[i].second, reqs[i]->GetValue());
    }
}

// An unfamiliar prerequisite key still yields an entry, with type 0 and value 0.0 although 3 was
// sent, while a null member yields none. A "prereq" that is not an object gives an empty list and
// the room is still accepted. Without "action_timeout" the timeout is 10.
INSTANTIATE_TEST_SUITE_P(
    Rooms, RoomFromJson,
    ::testing::Values(
        RoomCase{"Full", R"({"rid":7,"type":1,"name":"Easy","min_bet":100,"action_timeout":15,"order":2})", 7, 1, "Easy",
                 100, 15, 2, {}},
        RoomCase{"DefaultTimeout", R"({"rid":7,"name":"Easy","min_bet":"5000000000"})", 7, 0, "Easy", 5000000000LL, 10,
                 0, {}},
        RoomCase{"ConstructTime", R"({"rid":1,"prereq":{"rd_construct_time":1.5}})", 1, 0, "", 0, 10, 0, {{1, 1.5}}},
        RoomCase{"OtherPrerequisite", R"({"rid":1,"prereq":{"min_level":3,"skipped":null}})", 1, 0, "", 0, 10, 0,
                 {{0, 0.0}}},
        RoomCase{"PrerequisiteArray", R"({"rid":1,"prereq":[{"rd_construct_time":1}]})", 1, 0, "", 0, 10, 0, {}},
        RoomCase{"PrerequisiteNumber", R"({"rid":1,"prereq":4})", 1, 0, "", 0, 10, 0, {}}),
    [](const ::testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

TEST(Room, BadValueFailsAndRequestAndName)
{
    Poco::AutoPtr<CBJRoom> room(new CBJRoom());
    Json::Value bad = J(R"({"rid":"seven"})");
    EXPECT_FALSE(room->ProcessResponse(bad));
    EXPECT_EQ("bj_room_list", room->GetName());
    Json::Value request;
    // The request carries an empty array under the same key that GetName returns.
    room->PopulateRequest(request);
    EXPECT_TRUE(request["bj_room_list"].isArray());
    EXPECT_EQ(0u, request["bj_room_list"].size());
}

TEST(Room, ChipColours)
{
    Poco::AutoPtr<CBJRoom> room(new CBJRoom());
    room->SetMinBet(100);
    // The colour depends on the amount as a multiple of the minimum bet, and the upper end of a
    // band belongs to it: 500 is 5 x 100 and still colour 1, while 501 is already 2. Past 100 x
    // the colour is 7.
    const long long amounts[] = {0, 500, 501, 1000, 2500, 5000, 10000, 10001};
    const int colours[] = {1, 1, 2, 2, 6, 4, 3, 7};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(colours[i], room->GetChipColor(amounts[i])) << amounts[i];
    room->SetMinBet(3000000000LL); // 64-bit throughout
    // 20000000000 is about 6.7 times the minimum, which falls between 5 x and 10 x.
    EXPECT_EQ(2, room->GetChipColor(20000000000LL));
    // A minimum bet whose multiples pass 64 bits: each band is still the right one.
    struct Big
    {
        long long minBet;
        long long amount;
        int colour;
    };
    const long long kMax = std::numeric_limits<long long>::max();
    // The ratios decide the rows: 6 and about 9.2 give colour 2, 22.5 gives 6, 90 gives 3, and an
    // amount equal to the minimum gives 1.
    const Big big[] = {
        {1000000000000000000LL, 6000000000000000000LL, 2}, // 10 x passes 2^63
        {1000000000000000000LL, kMax, 2},
        {400000000000000000LL, 9000000000000000000LL, 6},  // 25 x passes
        {100000000000000000LL, 9000000000000000000LL, 3},  // 100 x passes
        {kMax, kMax, 1},
        {kMax, 1, 1},
    };
    for (const Big& b : big)
    {
        room->SetMinBet(b.minBet);
        EXPECT_EQ(b.colour, room->GetChipColor(b.amount)) << b.minBet << " " << b.amount;
    }
}

TEST(Room, CloneSharesNoRequirement)
{
    Poco::AutoPtr<CBJRoom> room(new CBJRoom());
    Json::Value json = J(R"({"rid":3,"prereq":{"rd_construct_time":2}})");
    ASSERT_TRUE(room->ProcessResponse(json));
    Poco::AutoPtr<CBJRoom> clone = room->Clone();
    ASSERT_EQ(1u, clone->GetRoomReqList().size());
    EXPECT_NE(room->GetRoomReqList()[0].get(), clone->GetRoomReqList()[0].get());
    EXPECT_EQ(3, clone->GetRoomId());
    // The copy constructor shares the requirement objects that Clone duplicates.
    CBJRoom copy(*room);
    EXPECT_EQ(room->GetRoomReqList()[0].get(), copy.GetRoomReqList()[0].get());
}

} // namespace

#include "blackjack/storage/CBJPlayerStat.h"

namespace {

TEST(PlayerStat, ReadsTheBlackjackMember)
{
    struct Case
    {
        const char* json;
        long long totalWinning;
        long long biggest;
        int plays;
        int naturals;
    };
    // The counts are taken from member "2"; the same key under "1" is ignored, and an array in
    // place of the object reads as zeros. A count that is not a number becomes 0 without spoiling
    // its neighbours, so bj_bj is still 2.
    const Case cases[] = {
        {R"({"2":{"bj_win_chip":6000000000,"bj_win_biggest_chip":2500,"bj_win":4,"bj_play":9,"bj_lose":3,
              "bj_push":2,"bj_bj":1}})",
         6000000000LL, 2500, 9, 1},
        {R"({"1":{"bj_play":9}})", 0, 0, 0, 0},
        {R"([1,2])", 0, 0, 0, 0},
        {R"({"2":{"bj_play":"many","bj_bj":2}})", 0, 0, 0, 2},
    };
    for (const Case& c : cases)
    {
        CBJPlayerStat stat(J(c.json));
        EXPECT_EQ(c.totalWinning, stat.GetTotalWinning()) << c.json;
        EXPECT_EQ(c.biggest, stat.GetWinBiggestChipsCount()) << c.json;
        EXPECT_EQ(c.plays, stat.GetPlayCount()) << c.json;
        EXPECT_EQ(c.naturals, stat.GetBlackJackCount()) << c.json;
        // The cast picks the constructor that takes the base class. Without it the ordinary copy
        // constructor would be tested instead.
        CBJPlayerStat copy(static_cast<const QVTemplate::storage::CGameUserStat&>(stat));
        EXPECT_EQ(stat.GetPlayCount(), copy.GetPlayCount());
    }
}

} // namespace
