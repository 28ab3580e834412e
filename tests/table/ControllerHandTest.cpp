// Whole hands at the emulator's table: the user against a bot and the dealer, every move of the
// hand through the controller, the view told in order.
#include "TableFixture.h"

#include "blackjack/storage/CBJGameInfo.h"

#include <algorithm>
#include <sstream>

namespace tabletest {
namespace {

// The steps of a hand the view must show, in order.
const std::vector<std::string> kPlay = {"Join", "StartNewGame", "Hit", "Stand", "Double", "Split", "Insure",
                                        "Insurance", "Bust", "Dealer", "EndGame", "Leave", "Next"};

struct HandCase
{
    const char* name;
    std::vector<int> deck; // B1 first, U first, hole, B1 second, U second, up, then draws in play order
    std::vector<std::string> botScript;
    std::deque<std::string> moves;
    int insurance; // -1 no question expected, 0 decline, 1 buy
    std::vector<std::string> expected;
    std::string ownHands; // the user's cards when the hand ends, hands apart by "|"
};

class HandTest : public TableControllerTest, public ::testing::WithParamInterface<HandCase>
{
};

TEST_P(HandTest, OneHandFromTheBetToTheNextGame)
{
    const HandCase& c = GetParam();
    OpenTable({c.botScript});
    Emulator().ScriptDeck(tableId, c.deck);
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    EXPECT_EQ(std::vector<int>{0}, listener.getTable);
    EXPECT_EQ(std::vector<int>{0}, listener.join);
    const long long firstGame = GameId();
    // A gift-for-table popup still open when the hand ends is closed with it.
    Poco::AutoPtr<QVTemplate::controller::CGiftForTablePopupControllerAbstract> popup(
        new QVTemplate::controller::CGiftForTablePopupControllerAbstract(nullptr, nullptr, nullptr));
    controller->SetGiftForTablePopupController(popup);
    std::string hands;
    view->onEndGame = [&] { hands = OwnHands(); };
    ASSERT_TRUE(PlayHand(c.moves, c.insurance)) << Join(view->log) << Join(Emulator().Trace()) << elapsed;
    EXPECT_EQ(std::vector<long long>{firstGame + 1}, view->endGames);
    EXPECT_EQ(firstGame + 1, GameId()) << "the stream moved on to the next game";
    EXPECT_EQ(c.expected, view->Only(kPlay)) << Join(view->log);
    EXPECT_EQ(1u, listener.getTable.size()) << "heard once";
    EXPECT_EQ(1u, listener.join.size()) << "heard once";
    EXPECT_EQ(0, controller->GetInsuranceCount()) << "a new game starts the count again";
    EXPECT_FALSE(controller->IsOwnPlayerBet()) << "the bet belonged to the hand that ended";
    EXPECT_EQ(c.ownHands, hands);
    EXPECT_EQ(1, popup->GetCloseCalls());
}

INSTANTIATE_TEST_SUITE_P(
    Hands, HandTest,
    ::testing::Values(
        // B1 10+7 stands; U 5+6 hits a 4 and stands; the dealer holds 10+8.
        HandCase{"hit_and_stand",
                 {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2), Code(3)},
                 {},
                 {"hit", "stand"},
                 -1,
                 {"StartNewGame", "Next B1", "Stand B1 0", "Next U", "Hit U 4 0", "Stand U 0", "Next nobody",
                  "Next nobody", "DealerShows 23", "EndGameCardValue", "EndGame"},
                 "5,6,4"},
        // B1 10+6 hits a 10 and busts.
        HandCase{"bot_hits_and_busts",
                 {Code(10), Code(5), Code(10, 2), Code(6), Code(6), Code(8), Code(10, 3), Code(4), Code(2)},
                 {"hit"},
                 {"hit", "stand"},
                 -1,
                 {"StartNewGame", "Next B1", "Hit B1 36 0", "Bust B1 0", "Stand B1 0", "Next U", "Hit U 4 0",
                  "Stand U 0", "Next nobody", "Next nobody", "DealerShows 23", "EndGameCardValue", "EndGame"},
                 "5,6,4"},
        // U doubles on 11 and draws a 9: the double stands by itself.
        HandCase{"double",
                 {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(9), Code(2), Code(3)},
                 {},
                 {"double"},
                 -1,
                 {"StartNewGame", "Next B1", "Stand B1 0", "Next U", "Double U 9 0", "Stand U 0", "Next nobody",
                  "Next nobody", "DealerShows 23", "EndGameCardValue", "EndGame"},
                 "5,6,9"},
        // U splits 8/8: the first hand draws a 3, the second a 10; the second hand keeps the 8 of diamonds.
        HandCase{"split_two_hands",
                 {Code(10), Code(8), Code(10, 2), Code(7), Code(8, 2), Code(8, 3), Code(3), Code(10, 3), Code(2)},
                 {},
                 {"split", "stand", "stand"},
                 -1,
                 {"StartNewGame", "Next B1", "Stand B1 0", "Next U", "Split U 3 36 1 0", "Stand U 0", "Stand U 1",
                  "Next nobody", "Next nobody", "DealerShows 23", "EndGameCardValue", "EndGame"},
                 "8,3|21,36"},
        // U splits 8/8, draws another 8 and splits again: three hands.
        HandCase{"split_three_hands",
                 {Code(10), Code(8), Code(10, 2), Code(7), Code(8, 2), Code(8, 3), Code(8, 4), Code(10, 3), Code(2),
                  Code(9), Code(3)},
                 {},
                 {"split", "split", "stand", "stand", "stand"},
                 -1,
                 {"StartNewGame", "Next B1", "Stand B1 0", "Next U", "Split U 47 36 1 0", "Split U 2 9 2 0",
                  "Stand U 0", "Stand U 1", "Stand U 2", "Next nobody", "Next nobody", "DealerShows 23",
                  "EndGameCardValue", "EndGame"},
                 "8,2|21,36|47,9"},
        // An ace up: U buys insurance, the bot declines, the dealer has no blackjack.
        HandCase{"insurance_lost",
                 {Code(10), Code(10, 4), Code(5, 2), Code(7), Code(9), Code(1), Code(2), Code(3), Code(4)},
                 {},
                 {"stand"},
                 1,
                 {"StartNewGame", "InsurancePopup", "Insure U 250", "InsuranceLost U", "Next B1", "Stand B1 0",
                  "Next U", "Stand U 0", "Next nobody", "Next nobody", "DealerShows 18", "DealerHit 2",
                  "EndGameCardValue", "EndGame"},
                 "49,9"},
        // An ace up over a king: the dealer's blackjack pays the insurance and ends the hand.
        HandCase{"insurance_won",
                 {Code(10), Code(10, 4), Code(13, 2), Code(7), Code(9), Code(1), Code(2), Code(3), Code(4)},
                 {},
                 {},
                 1,
                 {"StartNewGame", "InsurancePopup", "Insure U 250", "DealerShows 26", "InsuranceWon U",
                  "EndGameCardValue", "EndGame"},
                 "49,9"}),
    [](const ::testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });


TEST_F(TableControllerTest, AStartRefusedOnceIsSentAgainAndTheHandGoesOn)
{
    ASSERT_TRUE(SitDownToAPlainHand()) << Join(view->log);
    const int kOtherError = 10005; // one the table has no special answer for
    Emulator().RefuseNext("start_game", kOtherError, 1);
    controller->SetBet(500, false);
    ASSERT_TRUE(RunUntil([&] { return Count(view->log, "StartNewGame") > 0; }, 60)) << Join(view->log);
    EXPECT_TRUE(HasLine(Emulator().Trace(), "refuse start_game")) << Join(Emulator().Trace());
    EXPECT_EQ(0, Count(view->log, "RejoinOffer")) << Join(view->log);
}

} // namespace
} // namespace tabletest
