// Room, table and table-identity records.
#include "QVTemplate/storage/model/game/CGameRoom.h"
#include "QVTemplate/storage/model/game/CGameRoomList.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/game/CTpRoom.h"

#include <gtest/gtest.h>

using namespace QVTemplate::storage;

namespace {

// Lives outside the object because it is read after the room is gone.
int g_destroyed = 0;
struct CountedRoom : CGameRoom
{
    ~CountedRoom() override { ++g_destroyed; }
};

// Parse errors are not reported, so the literals passed in must be valid JSON.
Json::Value Parse(const std::string& text)
{
    Json::Value v;
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    std::string errs;
    r->parse(text.data(), text.data() + text.size(), &v, &errs);
    return v;
}

} // namespace

// A new room starts with its creator's reference: duplicate makes it 2, release returns 1 and then
// 0, and at 0 the room deletes itself. The pointer is dead from then on, so the last check reads
// the global counter.
TEST(GameRoom, CountStartsAtOneAndDeletesOnce)
{
    g_destroyed = 0;
    CountedRoom* room = new CountedRoom();
    EXPECT_EQ(room->duplicate(), 2);
    EXPECT_EQ(room->release(), 1);
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(room->release(), 0);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_TRUE(CGameRoomList().GetResponse().isNull());
}

// Only the array under key 1 is read. In the third list rid 2 has the wrong type and one entry has
// no rid, which leaves 1 and 3. A list of the wrong shape gives an empty result, not a null one.
TEST(TpRoom, RoomListKeepsRoomsOfGambleOneAndType)
{
    struct Case
    {
        const char* name;
        std::string list;
        std::vector<int> rids;
    } cases[] = {
        {"no member 1", R"({"2":[{"rid":1,"type":1}]})", {}},
        {"not an object", "[1]", {}},
        {"filters by type, skips rooms without rid",
         R"({"1":[{"rid":1,"type":1},{"rid":2,"type":2},{"type":1},{"rid":3,"type":1,"prereq":{"lvl":5}}]})", {1, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Json::Value list = Parse(c.list);
        auto rooms = CTpRoom::ProcessResponseToRoomList(list, 1);
        std::vector<int> rids;
        for (auto& r : *rooms)
            rids.push_back(static_cast<CTpRoom*>(r.get())->GetRid());
        EXPECT_EQ(rids, c.rids);
    }
}

// A null prereq counts as absent, so the level stays at 0.
TEST(TpRoom, PrerequisiteOnlyFromAPresentPrereq)
{
    Json::Value a = Parse(R"({"rid":1,"name":"Lobby","buy_in":5000000000,"prereq":{"lvl":7}})");
    Json::Value b = Parse(R"({"rid":1,"prereq":null})");
    EXPECT_EQ(CTpRoom::ProcessResponseToRoom(a)->GetPrereq().GetLvl(), 7);
    EXPECT_EQ(CTpRoom::ProcessResponseToRoom(a)->GetBuyIn(), 5000000000LL);
    EXPECT_EQ(CTpRoom::ProcessResponseToRoom(b)->GetPrereq().GetLvl(), 0);
}

TEST(InGameIdentity, CopiesShareThePlayerButNotThePointer)
{
    CInGamePlayer fresh;
    EXPECT_EQ(fresh.GetSN(), -1);
    EXPECT_EQ(fresh.GetPlayerId(), 0);
    EXPECT_EQ(fresh.GetChip(), 0);
    EXPECT_TRUE(fresh.GetName().empty());

    Poco::SharedPtr<CInGamePlayer> player(new CInGamePlayer());
    CInGameIdentity a(2, 5, 7000000001LL, 8000000000LL, player);
    // The copy takes the shared pointer, not the player: chips set through b show in a, while
    // clearing b's pointer leaves a's in place.
    CInGameIdentity b(a);
    EXPECT_EQ(b.GetTableId(), 7000000001LL);
    EXPECT_EQ(b.GetGameId(), 8000000000LL);
    b.GetInGamePlayer()->SetChip(42);
    EXPECT_EQ(a.GetInGamePlayer()->GetChip(), 42);
    b.SetInGamePlayer(Poco::SharedPtr<CInGamePlayer>());
    EXPECT_TRUE(b.GetInGamePlayer().isNull());
    EXPECT_FALSE(a.GetInGamePlayer().isNull());
}
