// The game's friend views: the friends list's numbered rows, the online friends' room texts, and
// joining an online friend's blackjack table with every failure ending the entry.
#include "support/ScreenTest.h"

#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "app/RegisterLoader.h"
#include "blackjack/controller/BJCOnlineFriendListController.h"
#include "blackjack/ui/society/CBJFriendListCellLayer.h"
#include "blackjack/ui/society/CBJOnlineFriendListLayer.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/ui/Label.h"
#include "testserver/GameApi.h"

#include <Poco/SharedPtr.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using blackjack::controller::BJCOnlineFriendListController;

// Checks the friend rows, the room texts of online friends, and the way into a friend's table.
// SetUp puts these rooms into the static data, so that room lookups have something to find. The
// row and text tests call the factories and GetDisplayInfo directly. The join tests use
// ChosenFriend to fill in the chosen table, start with GoToGame, and follow the entry through the
// get_table request to a failure, watching the loading count, the message and the prepared flag.
const char* const kRooms = R"({"2": [{"rid": 2, "type": 1, "name": "Riverside", "min_bet": 1000,
  "notice_min_req": 5000, "action_timeout": 15}], "1": [{"rid": 11, "type": 1, "name": "Poker Lounge",
  "buy_in": 2000, "notice_min_req": 1000}]})";

// The friend the base controller chose, as its get_table reply leaves it.
class ChosenFriend : public BJCOnlineFriendListController
{
public:
    // Writes the base controller's fields directly, in place of a selection from the list. It has
    // to be called before GoToGame, which works from these values.
    void Choose(int gambleId, int roomId, long long tableId)
    {
        m_iGambleId = gambleId;
        m_iRoomId = roomId;
        m_llTableId = tableId;
        m_iTableMode = 0;
    }
};

class GameFriendsTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterLoader();
        // The tables are created before the rooms are inserted into them. An assert that fails
        // here keeps the test body from running on missing data.
        ASSERT_EQ(s_core->GetStaticDataProcessor()->CreateTables(true, false), 0);
        // A negative result is a failure; zero or more is accepted. The outer keys of the JSON are
        // the gamble ids, so room 2 belongs to gamble 2 and room 11 to gamble 1.
        ASSERT_GE(s_core->GetStaticDataProcessor()->InsertRoomList(kRooms), 0);
    }
    // Fills in nothing but the playing details, since those are what the room texts are worked out
    // from.
    static QVTemplate::storage::CPlayer Playing(int gambleId, int roomId, long long tableId)
    {
        QVTemplate::storage::CPlaying playing;
        playing.SetGamebleId(gambleId);
        playing.SetRoomId(roomId);
        playing.SetTableId(tableId);
        QVTemplate::storage::CPlayer player;
        player.SetPlaying(playing);
        return player;
    }
    // Counts over the whole log of requests, so the result is a running total and not the number
    // since the last call. A test that sends several requests has to read it at the right moment.
    static int GetTableRequests()
    {
        int n = 0;
        for (const testserver::GameApi::Seen& seen : s_api->seen())
            n += seen.command == "game/get_table";
        return n;
    }
    static std::string ShownMessage()
    {
        // The last popup found is the one that is read. No popup and a popup without a message
        // label both give "(none)", so a wait can simply compare against that text without
        // handling null.
        std::vector<QVTemplate::ui::CGenericPopup*> popups =
            engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running());
        return popups.empty() || !popups.back()->GetMessageLabel() ? "(none)"
                                                                   : popups.back()->GetMessageLabel()->getString();
    }
};

TEST_F(GameFriendsTest, EveryFriendRowShowsItsNumber)
{
    // The index starts at 0 and the shown number at 1, so index 9 must read "10", which also
    // covers two digits.
    for (int index : {0, 1, 2, 3, 9})
    {
        SCOPED_TRACE(index);
        QVTemplate::storage::CPlayer player;
        player.SetName("Ann");
        player.SetLvl(7);
        QVTemplate::ui::CFriendListCellLayerAbstract* row = blackjack::ui::CreateFriendListCellLayer(player, index);
        ASSERT_NE(row, nullptr);
        auto* rank = dynamic_cast<engine::Label*>(row->GetMember("LabelUserRank"));
        ASSERT_NE(rank, nullptr);
        EXPECT_EQ(rank->getString(), std::to_string(index + 1));
        EXPECT_EQ(dynamic_cast<engine::Label*>(row->GetMember("LabelUserLv"))->getString(), "7");
    }
}

TEST_F(GameFriendsTest, AFriendRowShowsThePlayersCardAndTheBadgeAboveTheFirstTier)
{
    for (const auto& row : {std::make_pair(1, false), std::make_pair(2, true)})
    {
        SCOPED_TRACE(row.first);
        QVTemplate::storage::CPlayer player;
        player.SetName("Bea");
        player.SetVip(row.first);
        // The two amounts are formatted differently: 1500000 chips are shortened to "1.5M", while
        // 9876 gold is written out with a thousands separator.
        player.SetChip(1500000);
        player.SetGold(9876);
        QVTemplate::ui::CFriendListCellLayerAbstract* cell = blackjack::ui::CreateFriendListCellLayer(player, 0);
        ASSERT_NE(cell, nullptr);
        auto text = [&](const char* name) { return dynamic_cast<engine::Label*>(cell->GetMember(name))->getString(); };
        EXPECT_EQ(text("LabelPlayerName"), "Bea");
        EXPECT_EQ(text("LabelUserChip"), "1.5M");
        EXPECT_EQ(text("LabelUserGold"), "9,876");
        EXPECT_EQ(cell->GetMember("VIPStatus")->isVisible(), row.second);
    }
}

TEST_F(GameFriendsTest, AnOnlineFriendAtBlackjackShowsBlackjackAndTheRoomsMinimum)
{
    struct Case
    {
        int gamble, room;
        long long table;
        const char* name;
        const char* buyIn;
    };
    // The 5K comes from the room's notice_min_req of 5000, not from its min_bet of 1000. For
    // gamble 2 the name is the fixed "Blackjack" and not the room's "Riverside".
    const Case cases[] = {
        {2, 2, 5000000001LL, "Blackjack", "Min Bet 5K"},
        {2, 2, 0, "Blackjack", "Min Bet 0"}, // not at a table: no room looked up
        {1, 11, 7, "Poker Lounge", "(kept)"},  // another game: only the room's name
    };
    blackjack::ui::CBJOnlineFriendListLayer layer;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string name;
        // Filled in beforehand to show whether GetDisplayInfo writes to it: for another game the
        // marker must survive, while at blackjack without a table it is overwritten with "Min Bet
        // 0".
        std::string buyIn = "(kept)";
        layer.GetDisplayInfo(name, buyIn, Playing(c.gamble, c.room, c.table));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(buyIn, c.buyIn);
    }
}

TEST_F(GameFriendsTest, JoiningAFriendEntersOnlyABlackjackTableAndAnyFailureEndsTheEntry)
{
    SignIn();
    Poco::AutoPtr<ChosenFriend> other(new ChosenFriend());
    // Gamble 1 is not blackjack, so GoToGame has to leave the entry unprepared and the loading
    // count at 0.
    other->Choose(1, 11, 7);
    other->GoToGame();
    EXPECT_FALSE(other->GetTableEntry().IsPrepared()) << "not blackjack";
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);

    Poco::AutoPtr<ChosenFriend> chosen(new ChosenFriend());
    chosen->Choose(2, 2, 5000000001LL);
    testserver::GameApi::Misbehaviour refuse;
    refuse.command = "game/get_table";
    // The refusal is set before GoToGame so that it is in place when the request arrives, and it
    // is set again for the second attempt further down.
    s_api->misbehave(refuse);
    chosen->GoToGame();
    // Checked before any reply has been pumped: GoToGame prepares the entry and raises the loading
    // count at once, and the failure then has to undo both.
    EXPECT_TRUE(chosen->GetTableEntry().IsPrepared());
    EXPECT_EQ(Scene()->GetLoadingCount(), 1);
    ASSERT_TRUE(Pump([] { return ShownMessage() != "(none)"; }));
    EXPECT_EQ(ShownMessage(), "No available table.");
    EXPECT_EQ(GetTableRequests(), 1);
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    // The loading count is already back to 0 here, but the entry may be released some frames
    // later, so the flag is waited for and not read once.
    EXPECT_TRUE(Pump([&] { return !chosen->GetTableEntry().IsPrepared(); }));
    Advance(0.5);
    EXPECT_TRUE(TapNamed("OkBtn"));

    // A failure naming another gamble still ends the entry.
    Poco::AutoPtr<ChosenFriend> stray(new ChosenFriend());
    stray->Choose(2, 2, 9);
    s_api->misbehave(refuse);
    stray->GoToGame();
    // The reply names gamble 1 while the entry was made for gamble 2. Ignoring it as belonging to
    // someone else would leave the loading count raised and the entry prepared.
    Poco::SharedPtr<QVTemplate::storage::CActionGameGetTable> reply(new QVTemplate::storage::CActionGameGetTable(1, 2, 0));
    // Handed straight to the controller, without waiting for the server's own refusal, so the
    // mismatched reply is the first one handled.
    stray->OnGetTable(-1, reply.get());
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    EXPECT_TRUE(Pump([&] { return !stray->GetTableEntry().IsPrepared(); }));
}

TEST_F(GameFriendsTest, ARefusedJoinAtAFriendsTableEndsTheEntry)
{
    SignIn();
    Poco::AutoPtr<ChosenFriend> chosen(new ChosenFriend());
    chosen->Choose(2, 2, 5000000001LL);
    chosen->GoToGame();
    // Waits until the server has seen the request; the entry must still be prepared then, or the
    // join failure below would have nothing to end.
    ASSERT_TRUE(Pump([] { return GetTableRequests() == 1; }));
    ASSERT_TRUE(chosen->GetTableEntry().IsPrepared());
    // This server has no table sockets: the join's reply is handed over as the table gives it.
    Poco::SharedPtr<QVTemplate::storage::CActionGameJoin> join(
        new QVTemplate::storage::CActionGameJoin(2, 2, 5000000001LL, true));
    // The join repeats the gamble, room and table given to Choose, so it matches the entry. The
    // result -30001 must come out as the room-full text, unlike the table refusal in the test
    // before.
    chosen->OnJoinGame(-30001, join.get());
    ASSERT_TRUE(Pump([] { return ShownMessage() != "(none)"; }));
    EXPECT_EQ(ShownMessage(), "The room is full.");
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    EXPECT_TRUE(Pump([&] { return !chosen->GetTableEntry().IsPrepared(); }));
    Advance(0.5);
    EXPECT_TRUE(TapNamed("OkBtn"));
}

} // namespace
