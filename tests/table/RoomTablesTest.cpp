// The test server's own tables for the game's rooms: what the program and the demo sit down at.
#include "TableFixture.h"

#include "testserver/screens/BjRoomTables.h"

#include <json/json.h>

namespace tabletest {
namespace {

TEST_F(TableControllerTest, EveryRoomOfTheCatalogueGetsATableWithABotAndItsMinimumBet)
{
    Json::Value catalogue;
    Json::Value& rooms = catalogue["rooms"]["2"];
    const long long first = s_nextRoom;
    s_nextRoom += 3;
    for (long long i = 0; i < 3; ++i)
    {
        Json::Value r;
        r["rid"] = static_cast<Json::Int64>(first + i);
        r["min_bet"] = static_cast<Json::Int64>(i == 1 ? 1000 : 100);
        r["action_timeout"] = 15;
        rooms.append(r);
    }
    Json::Value noBet;
    noBet["rid"] = static_cast<Json::Int64>(first + 9); // a room without a minimum bet is left out
    rooms.append(noBet);
    const std::vector<long long> tables = testserver::OpenBjRoomTables(catalogue, Emulator());
    ASSERT_EQ(tables.size(), 3u);

    room = first + 1;
    tableId = tables[1];
    MakeController();
    ASSERT_TRUE(EnterAndJoin());
    ASSERT_FALSE(controller->GetGameInfo()->GetTable().isNull());
    EXPECT_EQ(controller->GetGameInfo()->GetTableId(), tables[1]);
    EXPECT_EQ(controller->GetGameInfo()->GetPlayerCount(), 2) << "the user and the room's bot";
    EXPECT_TRUE(testserver::OpenBjRoomTables(Json::Value(), Emulator()).empty());
}

} // namespace
} // namespace tabletest
