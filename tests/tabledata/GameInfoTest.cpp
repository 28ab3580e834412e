// The table state: turn order, sequence numbers, copies for the view.
#include "blackjack/storage/CBJGameInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blackjack::storage;

namespace {

// Builds a player with just what the turn order looks at. One who is watching has a seat but is
// passed over when the next to act is chosen.
Poco::SharedPtr<CBJPlayer> Player(long long id, int seat, bool watching = false)
{
    Poco::SharedPtr<CBJPlayer> p(new CBJPlayer());
    p->SetPlayerId(id);
    p->SetPosition(seat);
    p->SetIsViewing(watching);
    return p;
}

// Fixes the state before any data arrives. The dealer already exists but has no hand, and -1
// stands for no current or virtual player, since 0 is used as an id for the sequence numbers.
TEST(GameInfo, Defaults)
{
    CBJGameInfo info;
    EXPECT_EQ(2, info.GetGamebleId());
    EXPECT_EQ(0, info.GetGameStage());
    EXPECT_TRUE(info.GetPlayerList().empty());
    ASSERT_TRUE(info.GetDealer());
    EXPECT_EQ(0, info.GetDealer()->GetNumOfHands());
    EXPECT_EQ(-1, info.GetCurrentPlayerId());
    EXPECT_EQ(-1, info.GetVirtualPlayerId());
    EXPECT_TRUE(info.GetActivePlayer().isNull());
}

TEST(GameInfo, StageKeepsTheStageBeforeTheLastChange)
{
    CBJGameInfo info;
    info.SetGameStage(blackjack::transaction::EBJGameStage_Insurance);
    info.SetGameStage(blackjack::transaction::EBJGameStage_PlayersTurn);
    // Setting the stage it already has must not count as a change. Otherwise the last stage would
    // become 2 as well and the step from insurance, 1, would be lost.
    info.SetGameStage(blackjack::transaction::EBJGameStage_PlayersTurn);
    EXPECT_EQ(2, info.GetGameStage());
    EXPECT_EQ(1, info.GetLastGameStage());
}

// A seat order and the player expected to follow a given id.
struct TurnCase
{
    const char* name;
    std::vector<long long> seats;
    long long asked;        // GetNextPlayer of this id
    long long expectedNext; // 0: none
};

class TurnOrder : public ::testing::TestWithParam<TurnCase>
{
};

// Players 17 (watching), 23 and 9 (playing); 42 is not at the table.
TEST_P(TurnOrder, FollowsTheSeatOrder)
{
    const TurnCase& c = GetParam();
    CBJGameInfo info;
    info.AddPlayer(Player(17, 1, true));
    info.AddPlayer(Player(23, 2));
    info.AddPlayer(Player(9, 3));
    // The seat list decides who is next, not the positions given above. In the row {9, 0, 23}
    // player 23 comes last and has no successor, although 9 holds the higher position.
    info.SetSeatOrderList(c.seats);
    Poco::SharedPtr<CBJPlayer> next = info.GetNextPlayer(c.asked);
    EXPECT_EQ(c.expectedNext, next ? next->GetPlayerId() : 0);
}

// Entries of 0, ids with no player at the table and watchers are passed over, so 23 is followed by
// 9 in three differently filled lists. The search ends with the list and does not start again at
// the front. An id that is not listed has no next player at all.
INSTANTIATE_TEST_SUITE_P(Seats, TurnOrder,
                         ::testing::Values(TurnCase{"AfterFirst", {0, 17, 23, 9}, 23, 9},
                                           TurnCase{"LastHasNoNext", {0, 17, 23, 9}, 9, 0},
                                           TurnCase{"StrangerHasNoNext", {0, 17, 23, 9}, 42, 0},
                                           TurnCase{"SkipsTheWatcher", {23, 17, 0, 9}, 23, 9},
                                           TurnCase{"SkipsMissingIds", {23, 55, 0, 9}, 23, 9},
                                           TurnCase{"NoWrapAround", {9, 0, 23}, 23, 0}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// Walks one table through a whole round and then through players leaving, so each step builds on
// the state left by the one before.
TEST(GameInfo, FirstPlayerAndActivePlayerOverAnUnevenSeatOrder)
{
    CBJGameInfo info;
    info.AddPlayer(Player(17, 1, true));
    info.AddPlayer(Player(23, 2));
    info.AddPlayer(Player(9, 3));
    info.SetSeatOrderList({0, 17, 23, 9});
    // Passes over the empty entry and the watching player 17, so 23 is the first to act.
    info.InitFirstPlayer();
    ASSERT_TRUE(info.GetActivePlayer());
    EXPECT_EQ(23, info.GetActivePlayer()->GetPlayerId());
    EXPECT_EQ(9, info.GetNextActivePlayer()->GetPlayerId());
    EXPECT_EQ(23, info.GetActivePlayer()->GetPlayerId()); // asking does not move
    // Unlike GetNextActivePlayer, this moves the turn. After the last player it returns null and
    // leaves nobody active, which is how the end of the round shows.
    EXPECT_EQ(9, info.UpdateNextActivePlayer(23)->GetPlayerId());
    EXPECT_TRUE(info.UpdateNextActivePlayer(9).isNull());
    EXPECT_TRUE(info.GetActivePlayer().isNull());
    // Sets the active player directly by id, even though the round had already run out.
    EXPECT_EQ(23, info.UpdateActivePlayer(23)->GetPlayerId());

    // The smallest playing position, whatever the map order.
    EXPECT_EQ(23, info.GetFirstPlayer()->GetPlayerId());
    EXPECT_EQ(2, info.GetPlayingPlayerCount());
    EXPECT_EQ(3, info.GetPlayerCount());
    // Leaving only marks the player: the count drops to 2 and the first player becomes 9, but the
    // entry stays in the list. That is why the list still has two players, 17 and 23, after 9 is
    // removed further down.
    info.SetPlayerAsLeft(23);
    EXPECT_EQ(9, info.GetFirstPlayer()->GetPlayerId());
    EXPECT_EQ(2, info.GetPlayerCount());
    EXPECT_EQ(17, info.GetPlayerByPos(1)->GetPlayerId());
    EXPECT_TRUE(info.GetPlayerByPos(4).isNull());
    EXPECT_TRUE(info.GetPlayerByPos(0).isNull());

    info.SetSeatOrderList({9, 0, 17});
    // Rewrites each position to the index in the seat list. The 0 in the middle keeps its place,
    // so 17 gets position 2 and not 1.
    info.UpdatePlayerSequence();
    EXPECT_EQ(0, info.GetPlayer(9)->GetPosition());
    EXPECT_EQ(2, info.GetPlayer(17)->GetPosition());

    EXPECT_TRUE(info.RemovePlayer(9));
    // Removing an id that is already gone changes nothing and reports false.
    EXPECT_FALSE(info.RemovePlayer(9));
    info.AddPlayer(Poco::SharedPtr<CBJPlayer>()); // a null player is never entered
    EXPECT_EQ(2u, info.GetPlayerList().size());
}

// One attempt to set a number, whether it must be taken, and what must be stored afterwards.
struct SnStep
{
    long long id;
    long long sn;
    bool accepted;
    long long stored;
};

// A number is taken only if it is greater than the stored one, so an old or repeated number cannot
// set a player back. Id 0 stands for the dealer and the table as a whole.
TEST(GameInfo, SequenceNumbersOnlyMoveForward)
{
    CBJGameInfo info;
    Poco::SharedPtr<CBJPlayer> five = Player(5, 0);
    info.AddPlayer(five);
    EXPECT_EQ(0, five->GetSN()); // no stored number yet
    // The steps run in order on the same state, so moving one changes what the later ones expect.
    // The second and third show that a lower number and an equal one are both refused: 10 and 12
    // against a stored 12.
    const SnStep steps[] = {
        {5, 12, true, 12},   {5, 10, false, 12},  {5, 12, false, 12},          {5, 13, true, 13},
        {0, 3, true, 3},     {0, -1, false, 3},   {7, 4, true, 4}, // no such player: stored all the same
        {5, 5000000000LL, true, 5000000000LL}, // beyond 32 bits
    };
    for (const SnStep& s : steps)
    {
        EXPECT_EQ(s.accepted, info.SetPlayerSN(s.id, s.sn)) << s.id << " " << s.sn;
        EXPECT_EQ(s.stored, info.GetPlayerSN(s.id));
    }
    // The number is also written into the player object, and for id 0 into the dealer, so both
    // places have to agree.
    EXPECT_EQ(5000000000LL, five->GetSN());
    EXPECT_EQ(3, info.GetDealer()->GetSN());
    EXPECT_EQ(3, info.GetGloablSN());

    // Each entry is held to the same rule: 2 for the table is ignored because 3 is stored, while
    // player 5 moves on and the unknown id 8 gets its first number.
    info.UpdateSN({{0, 2}, {5, 6000000000LL}, {8, 1}});
    EXPECT_EQ(3, info.GetGloablSN());
    EXPECT_EQ(6000000000LL, info.GetPlayerSN(5));
    EXPECT_EQ(1, info.GetPlayerSN(8));

    Poco::SharedPtr<CBJPlayer> again = Player(5, 1);
    // A new object for a known id takes over the stored number when it is added, so replacing a
    // player does not start the count again.
    info.AddPlayer(again);
    EXPECT_EQ(6000000000LL, again->GetSN());
    info.ResetSN();
    EXPECT_EQ(0, info.GetPlayerSN(5));
}

// The view works on a clone while the table goes on changing, so every object reachable from it
// has to be a separate one. The copy constructor at the end shows the opposite, shared players and
// dealer.
TEST(GameInfo, CloneIsolatesTheView)
{
    CBJGameInfo info;
    info.SetGameId(6000000001LL);
    Poco::AutoPtr<CBJRoom> room(new CBJRoom());
    room->SetRoomId(4);
    info.SetRoom(room);
    Poco::SharedPtr<CBJTable> table(new CBJTable());
    table->SetTableId(99);
    info.SetTable(table);
    EXPECT_EQ(4, info.GetRoomId());
    EXPECT_EQ(99, info.GetTableId());
    Poco::SharedPtr<CBJPlayer> p = Player(5, 0);
    Poco::SharedPtr<CBJCards> hand = CBJPerson::CreateCards();
    hand->AddCard(10);
    p->AddOneHandofCards(hand);
    info.AddPlayer(p);
    info.AddPlayer(Player(6, 1));
    info.SetSeatOrderList({5, 6});
    info.InitFirstPlayer();
    info.SetPlayerSN(5, 9);

    Poco::SharedPtr<CBJGameInfo> clone = info.Clone();
    EXPECT_NE(info.GetPlayer(5).get(), clone->GetPlayer(5).get());
    EXPECT_NE(info.GetDealer().get(), clone->GetDealer().get());
    EXPECT_NE(info.GetRoom().get(), clone->GetRoom().get());
    EXPECT_NE(info.GetTable().get(), clone->GetTable().get());
    // The active player must be the clone's own player 5. A pointer left on the original would let
    // the view act on the live table.
    EXPECT_EQ(clone->GetPlayer(5).get(), clone->GetActivePlayer().get());
    EXPECT_EQ(6000000001LL, clone->GetGameId());
    EXPECT_EQ(9, clone->GetPlayerSN(5));
    EXPECT_EQ(info.GetSeatOrderList(), clone->GetSeatOrderList());
    // Goes three levels down, from game to player to hand. The original hand keeps its single
    // card.
    clone->GetPlayer(5)->GetCards(0)->AddCard(7);
    EXPECT_EQ(1, info.GetPlayer(5)->GetCards(0)->GetSizeOfDeck());

    CBJGameInfo copy(info); // the copy constructor shares
    EXPECT_EQ(info.GetPlayer(5).get(), copy.GetPlayer(5).get());
    EXPECT_EQ(info.GetDealer().get(), copy.GetDealer().get());
}

// Prepares the same table for another game: who sits where is kept, while hands, game id, stage,
// current player and sequence numbers return to their defaults.
TEST(GameInfo, ResetKeepsPlayersAndSeatsAndClearsTheRest)
{
    CBJGameInfo info;
    Poco::SharedPtr<CBJPlayer> p = Player(5, 0);
    p->AddOneHandofCards(CBJPerson::CreateCards());
    info.AddPlayer(p);
    info.SetSeatOrderList({5});
    info.SetGameId(3);
    info.SetCurrentPlayerId(5);
    info.SetGameStage(blackjack::transaction::EBJGameStage_Ended);
    info.SetPlayerSN(5, 4);
    info.ResetGameInfo();
    EXPECT_EQ(1u, info.GetPlayerList().size());
    EXPECT_EQ(1u, info.GetSeatOrderList().size());
    // The player object is still the same one, so its hands were emptied in place.
    EXPECT_EQ(0, p->GetNumOfHands());
    EXPECT_EQ(0, info.GetGameId());
    EXPECT_EQ(-1, info.GetCurrentPlayerId());
    EXPECT_EQ(0, info.GetGameStage());
    EXPECT_EQ(0, info.GetPlayerSN(5));

    info.ClearPlayersAndDealer();
    EXPECT_TRUE(info.GetPlayerList().empty());
    // After this call the dealer is null, unlike in a new object, so code that runs afterwards
    // must allow for that. The two calls below must work without one, and the table's number is
    // still stored.
    EXPECT_TRUE(info.GetDealer().isNull());
    info.ClearPlayerCards(); // without a dealer
    info.SetPlayerSN(0, 1);  // without a dealer
    EXPECT_EQ(1, info.GetGloablSN());
}

} // namespace
