/*
 * Drives CTableRoad against a test server and a small stored room list, from looking up a room id
 * to the error box after a refused table. The fixture loads the list that FindRoom searches, so a
 * lookup depends on SetUp having stored it. EnterRoom looks up the room, puts up one loading
 * overlay and asks the server for a table; the answer ends the entry and takes the overlay down.
 * The refusal is arranged before the first entry, because the request goes out from there.
 */
#include "support/ScreenTest.h"

#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "app/CTableRoad.h"
#include "app/RegisterLoader.h"
#include "blackjack/storage/CBJRoom.h"
#include "engine/ui/Label.h"
#include "testserver/GameApi.h"

#include <json/json.h>

#include <string>

namespace
{

// The host's road finds the room in the stored room list and prepares the table scene.
class TableRoadTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterLoader();
        // The middle entry under "2" has an id and a bet of the wrong types; the rooms on both
        // sides of it must still load.
        const std::string rooms =
            R"({"2": [{"rid": 1, "name": "Beginner", "min_bet": 100},
                      {"rid": "not a number", "min_bet": []},
                      {"rid": 2, "name": "Riverside", "min_bet": 1000, "action_timeout": 15}],
                "1": [{"rid": 3, "name": "Poker", "buy_in": 2000}]})";
        ASSERT_EQ(s_core->GetStaticDataProcessor()->CreateTables(true, false), 0);
        ASSERT_GE(s_core->GetStaticDataProcessor()->InsertRoomList(rooms), 0);
    }
};

TEST_F(TableRoadTest, ARoomIsFoundByItsIdAmongTheBlackjackRoomsOnly)
{
    struct Case
    {
        long long rid;
        bool found;
        long long minBet;
    };
    const Case cases[] = {{2, true, 1000}, {1, true, 100}, {3, false, 0}, {0, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rid);
        Poco::AutoPtr<blackjack::storage::CBJRoom> room = CTableRoad::FindRoom(c.rid);
        ASSERT_EQ(!room.isNull(), c.found);
        if (c.found)
        {
            EXPECT_EQ(room->GetMinBet(), c.minBet);
        }
    }
    // The assertion in the loop has already shown that room 2 is found, so the pointer is used
    // without a check.
    EXPECT_EQ(CTableRoad::FindRoom(2)->GetDecisionTimeout(), 15);
}

TEST_F(TableRoadTest, EnteringShowsTheOverlayAndARefusedTableEndsWithAnErrorAndNoOverlay)
{
    SignIn();
    testserver::GameApi::Misbehaviour refuse;
    refuse.command = "game/get_table";
    refuse.errMsg = "no table";
    s_api->misbehave(refuse);
    CTableRoad road;
    EXPECT_FALSE(road.EnterRoom(99)) << "no such room";
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    ASSERT_TRUE(road.EnterRoom(2));
    EXPECT_TRUE(road.IsEntering());
    EXPECT_EQ(Scene()->GetLoadingCount(), 1);
    EXPECT_FALSE(road.EnterRoom(1)) << "one entry at a time";
    // The room id travels as a multipart field, so the match takes in the line breaks around the
    // 2; an id of 25 would not match.
    auto asked = [&]
    {
        for (const auto& request : s_server->requests())
        {
            const std::string text = request.body + request.query;
            if (text.find("get_table") != std::string::npos &&
                text.find("name=\"room_id\"\r\n\r\n2\r\n") != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(Pump(asked));
    EXPECT_TRUE(Pump([&] { return !road.IsEntering(); }));
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    Advance(0.5);
    ASSERT_NE(Named("MessageLabel"), nullptr);
    EXPECT_EQ(NamedAs<engine::Label>("MessageLabel")->getString(), "No available table.");
    EXPECT_TRUE(TapNamed("OkBtn"));
    Frames(2);
    EXPECT_TRUE(CTableRoad::FindRoom(2)) << "the road can be taken again";
    EXPECT_TRUE(road.EnterRoom(2));
    EXPECT_TRUE(Pump(asked));
}

} // namespace
