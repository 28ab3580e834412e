// Two players and one test server with its tables. Ann is a scripted peer that talks to the
// server as a client does; Bob is the app. Ann opens a table of her own for invited players, sits
// down and invites Bob; the server's push reaches Bob's app through the Java push bridge, Bob
// accepts in the game's invitation popup and sits down at Ann's table: Bob's table shows Ann, and
// the table's status that Ann reads shows Bob. Or Ann, Bob's friend, sits at a table for friends
// and Bob joins her there from the online friends screen; or Bob picks the room where Ann sits
// at an open table in the lobby's room list.
#include "lobby/LobbyFixture.h"
#include "support/GameApiPeer.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/invite/CGameInvitationPopupAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/scene/COnlineFriendSceneAbstract.h"
#include "app/RegisterLoader.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/layer/CBJPlayerLayer.h"
#include "blackjack/ui/lobby/CBJRoomCellLayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/ui/Control.h"
#include "jvmharness/JvmHarness.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/TableClock.h"
#include "testserver/TableModule.h"
#include "testserver/TestServer.h"
#include "testserver/screens/TableSeats.h"

#include <json/json.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

const int kRoom = 1;     // "Beginner" of the test server's catalogue, a fast room
const int kSlowRoom = 3; // "High Stakes": listed in the lobby when the fast game speed is off

// The table's time stands still: nobody is timed out while the players sit down.
class StillClock : public testserver::TableClock
{
public:
    long long Now() const override { return 1700000000; }
};

// A player on another device, scripted: each request framed as the client frames it (fields in
// name order, the checksum), sent over HTTP to the game API.
class Peer
{
public:
    Peer(int port, std::string token) : m_port(port), m_token(std::move(token)) {}

    Json::Value Game(const std::string& action, std::map<std::string, std::string> fields)
    {
        fields["controller"] = "game";
        fields["action"] = action;
        fields["gamble_id"] = "2";
        fields.emplace("room_id", std::to_string(kRoom));
        return Post(fields);
    }

private:
    Json::Value Post(std::map<std::string, std::string> fields)
    {
        fields["token"] = m_token;
        int status = 0;
        const std::string text = support::PostGameApi(m_port, fields, status);
        EXPECT_EQ(status, 200) << text;
        Json::Value reply;
        EXPECT_TRUE(Json::Reader().parse(text, reply)) << text;
        return reply;
    }

    int m_port;
    std::string m_token;
};

class TwoPlayersTest : public lobbytest::LobbyTest
{
protected:
    // The suite's server also seats players: the table module on the same game API, told of
    // friends and invitations by the world, as the app's server is.
    static void SetUpTestSuite()
    {
        lobbytest::LobbyTest::SetUpTestSuite();
        static StillClock clock;
        s_table = &s_server->install<testserver::TableModule>(*s_api, clock);
        testserver::GameWorld* world = s_world;
        s_table->SetSocialSource([world](long long pid, std::set<long long>& friends, std::set<long long>& tables) {
            const testserver::GameWorld::Social& social = world->social(pid);
            friends.insert(social.friends.begin(), social.friends.end());
            tables = world->invitedTables(pid);
        });
        testserver::InstallTableSeats(*s_api, *s_world, s_table->emulator());
        for (const Json::Value& room : s_world->catalogue()["rooms"]["2"])
            if (room["rid"].asInt() == kRoom || room["rid"].asInt() == kSlowRoom)
                s_table->emulator().AddRoom(room["rid"].asInt(), room["min_bet"].asInt64(),
                                            room["action_timeout"].asInt());
    }
    static void TearDownTestSuite()
    {
        s_table = nullptr;
        lobbytest::LobbyTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        LobbyTest::SetUp();
        RegisterLoader();
        // The app knows the server's rooms, as the start-up leaves them.
        ASSERT_EQ(s_core->GetStaticDataProcessor()->CreateTables(true, false), 0);
        Json::Value rooms(Json::objectValue);
        rooms["2"] = s_world->catalogue()["rooms"]["2"];
        ASSERT_GE(s_core->GetStaticDataProcessor()->InsertRoomList(rooms.toStyledString()), 0);
    }
    void TearDown() override
    {
        // Back to a scene without a table before the fixture resets the director.
        if (dynamic_cast<blackjack::ui::CBJInGameScene*>(Running()))
        {
            EnterLobby();
            PumpFrames([] { return QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }, 3000);
        }
        CloseQueuedPopups();
        LobbyTest::TearDown();
    }

    static Peer SignUpPeer(const std::string& name, long long& pid)
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        static int devices = 0;
        testserver::GameApiPlayer& p =
            s_api->world().registerGuest("two-players-" + name + "-" + std::to_string(++devices));
        p.name = name;
        p.chips = 200000;
        pid = p.pid;
        return Peer(s_server->port(), s_api->world().issueToken(p));
    }

    // The push as the device's notification service hands it to the app.
    static void DeliverPush(const std::string& push)
    {
        JNIEnv* env = jvmharness::Env();
        jclass bridge = jvmharness::FindClass("com/velmaris/blackjack/gcm/GCMNotificationJava2Cpp");
        ASSERT_NE(bridge, nullptr);
        jmethodID deliver = env->GetStaticMethodID(bridge, "deliver", "(Ljava/lang/String;ZZ)V");
        ASSERT_NE(deliver, nullptr);
        jstring text = env->NewStringUTF(push.c_str());
        env->CallStaticVoidMethod(bridge, deliver, text, JNI_TRUE, JNI_TRUE);
        env->DeleteLocalRef(text);
    }

    static std::set<long long> SeatedOnTheApp()
    {
        std::set<long long> pids;
        for (blackjack::ui::CBJInGameView* view : engine::NodeFinder::allOf<blackjack::ui::CBJInGameView>(Running()))
            for (blackjack::ui::CBJPlayerLayer* layer : view->GetPlayerLayerList())
                if (layer && !layer->GetPlayer().isNull() && layer->isVisible())
                    pids.insert(layer->GetPlayer()->GetPlayerId());
        return pids;
    }

    // Bob's app shows the table scene with both seated, and the table's status Ann reads has both.
    static void ExpectBothSeated(Peer& ann, long long annPid, long long bobPid, long long tableId, int room = kRoom)
    {
        ASSERT_TRUE(PumpFrames([] { return dynamic_cast<blackjack::ui::CBJInGameScene*>(Running()) != nullptr; }))
            << "the table scene replaces the lobby's\n" << Dump();
        ASSERT_TRUE(PumpFrames([&] {
            const std::set<long long> seated = SeatedOnTheApp();
            return seated.count(annPid) && seated.count(bobPid);
        })) << Dump();
        const Json::Value status =
            ann.Game("get_game_status", {{"room_id", std::to_string(room)}, {"table_id", std::to_string(tableId)}});
        ASSERT_EQ(status["suc"].asInt(), 1) << status.toStyledString();
        EXPECT_EQ(Seats(status), (std::set<long long>{annPid, bobPid})) << status.toStyledString();
    }

    static std::set<long long> Seats(const Json::Value& status)
    {
        std::set<long long> pids;
        for (const Json::Value& pid : status["seat_order"])
            if (pid.isIntegral() && pid.asInt64() > 0)
                pids.insert(pid.asInt64());
        return pids;
    }

    static testserver::TableModule* s_table;
};

testserver::TableModule* TwoPlayersTest::s_table = nullptr;

TEST_F(TwoPlayersTest, AnInvitedPlayerAcceptsOnTheAppAndBothSitAtTheInvitersTable)
{
    const long long bob = s_pid;
    SetChips(100000);
    ASSERT_NE(EnterLobby(), nullptr);
    ASSERT_TRUE(Pump([] { return !LobbyRequests().empty(); }));
    Advance(0.5);
    CloseQueuedPopups();

    // Ann: a table of her own for invited players, her seat, the invitation.
    long long ann = 0;
    Peer peer = SignUpPeer("Ann", ann);
    const Json::Value table = peer.Game("get_table", {{"t_mode", "2"}});
    ASSERT_EQ(table["suc"].asInt(), 1) << table.toStyledString();
    const long long tableId = table["table_id"].asInt64();
    ASSERT_GT(tableId, 0);
    const Json::Value joined = peer.Game("join_game", {{"table_id", std::to_string(tableId)}});
    ASSERT_EQ(joined["suc"].asInt(), 1) << joined.toStyledString();
    const Json::Value invited =
        peer.Game("invite_game", {{"table_id", std::to_string(tableId)}, {"tpid", "[" + std::to_string(bob) + "]"}});
    ASSERT_EQ(invited["suc"].asInt(), 1) << invited.toStyledString();

    // Bob's device: the push, the game's invitation popup naming Ann.
    const std::vector<std::string> pushes = s_world->takePushes(bob);
    ASSERT_EQ(pushes.size(), 1u);
    Json::Value push;
    ASSERT_TRUE(Json::Reader().parse(pushes[0], push));
    EXPECT_EQ(push["tid"].asInt64(), tableId);
    EXPECT_EQ(push["pid"].asInt64(), ann);
    EXPECT_EQ(push["tm"].asInt(), 2) << "the table's own mode: by invitation";
    DeliverPush(pushes[0]);
    QVTemplate::ui::CGameInvitationPopupAbstract* popup = nullptr;
    ASSERT_TRUE(PumpFrames([&] {
        auto found = engine::NodeFinder::allOf<QVTemplate::ui::CGameInvitationPopupAbstract>(Running());
        popup = found.empty() ? nullptr : found.front();
        return popup && !popup->GetDesc1Label()->getString().empty() && Scene() && Scene()->GetLoadingCount() == 0;
    })) << Dump();
    EXPECT_EQ(popup->GetDesc1Label()->getString(), "Ann has invited you to play with them.");

    // Accepted: Bob's app enters Ann's table and shows both seats.
    Advance(0.5);
    ASSERT_TRUE(TapNamed("AcceptBtn"));
    ExpectBothSeated(peer, ann, bob, tableId);
    bool sawTableRequest = false;
    for (const auto& seen : s_api->seen())
        if (seen.command == "game/join_game" && seen.fields.count("table_id"))
        {
            EXPECT_EQ(seen.fields.at("table_id"), std::to_string(tableId));
            sawTableRequest = true;
        }
    EXPECT_TRUE(sawTableRequest);
}

TEST_F(TwoPlayersTest, AFriendAtHerTableIsJoinedFromTheOnlineFriendsScreen)
{
    const long long bob = s_pid;
    SetChips(100000);
    long long ann = 0;
    Peer peer = SignUpPeer("Ann", ann);
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->social(bob).friends = {ann};
        s_world->social(ann).friends = {bob};
        s_world->social(ann).online = true;
    }
    // Ann at a table for her friends: the world now knows where she plays.
    const long long tableId = peer.Game("get_table", {{"t_mode", "1"}})["table_id"].asInt64();
    ASSERT_GT(tableId, 0);
    ASSERT_EQ(peer.Game("join_game", {{"table_id", std::to_string(tableId)}})["suc"].asInt(), 1);

    ASSERT_NE(EnterLobby(), nullptr);
    ASSERT_TRUE(Pump([] { return !LobbyRequests().empty(); }));
    Advance(0.5);
    CloseQueuedPopups();
    ASSERT_TRUE(TapNamed("OnlineFriendBtn"));
    ASSERT_TRUE(PumpFrames([] {
        return dynamic_cast<QVTemplate::ui::COnlineFriendSceneAbstract*>(Running()) && Named("JoinTableButton") &&
               Named("JoinTableButton")->isVisibleInTree() && Scene()->GetLoadingCount() == 0;
    })) << "Ann's row with its join button\n" << Dump();
    Advance(0.5);
    ASSERT_TRUE(TapNamed("JoinTableButton"));
    ExpectBothSeated(peer, ann, bob, tableId);
}

TEST_F(TwoPlayersTest, ARoomPickedInTheLobbySeatsTheUserAtTheOpenTableWhereAnnPlays)
{
    const long long bob = s_pid;
    SetChips(1000000);
    long long ann = 0;
    Peer peer = SignUpPeer("Ann", ann);
    const std::string room = std::to_string(kSlowRoom);
    const long long tableId = peer.Game("get_table", {{"room_id", room}})["table_id"].asInt64();
    ASSERT_GT(tableId, 0);
    ASSERT_EQ(peer.Game("join_game", {{"room_id", room}, {"table_id", std::to_string(tableId)}})["suc"].asInt(), 1);

    // The lobby lists the slow rooms; the setting is put back however the test ends.
    struct SlowGame
    {
        SlowGame() : fast(s_core->GetSettingsManager()->GetIsGameSpeedHigh()) { Set(false); }
        ~SlowGame() { Set(fast); }
        static void Set(bool high)
        {
            s_core->GetUserDefault()->SetBool(QVFramework::eUSERDEFAULT_GAME_SPEED_HIGH, high);
            s_core->GetSettingsManager()->LoadFromDB();
        }
        bool fast;
    } slow;
    ASSERT_NE(EnterLobby(), nullptr);
    ASSERT_TRUE(Pump([] { return !LobbyRequests().empty(); }));
    Advance(0.5);
    CloseQueuedPopups();
    ASSERT_TRUE(TapNamed("GameMode1Btn"));
    blackjack::ui::CBJRoomCellLayer* cell = nullptr;
    ASSERT_TRUE(PumpFrames([&] {
        for (blackjack::ui::CBJRoomCellLayer* c : engine::NodeFinder::allOf<blackjack::ui::CBJRoomCellLayer>(Running()))
            if (c->GetGameRoom() && c->GetGameRoom().cast<blackjack::storage::CBJRoom>()->GetRoomId() == kSlowRoom)
                cell = c;
        return cell != nullptr;
    })) << Dump();
    Frames(2);
    // The cell's press, as its touch area reports it.
    cell->OnButtonPressed(cell, engine::Control::kEventTouchUpInside);
    ExpectBothSeated(peer, ann, bob, tableId, kSlowRoom);
    EXPECT_EQ(Scene()->GetLoadingCount(), 0) << "the table shows without an overlay";
}

TEST_F(TwoPlayersTest, OnlyAPlayerSeatedAtTheTableInvitesToItAndOnlyThere)
{
    long long ann = 0, cid = 0, bob = 0;
    Peer annPeer = SignUpPeer("Ann", ann);
    Peer cidPeer = SignUpPeer("Cid", cid);
    SignUpPeer("Bob", bob);
    const long long own = annPeer.Game("get_table", {{"t_mode", "2"}})["table_id"].asInt64();
    ASSERT_GT(own, 0);
    const std::string ownText = std::to_string(own);
    const std::string invitees = "[" + std::to_string(bob) + "]";
    struct Case
    {
        const char* what;
        Peer* peer;
        bool seatFirst;
        std::map<std::string, std::string> fields;
        bool invited;
    };
    Case cases[] = {
        {"before sitting down", &annPeer, false, {{"table_id", ownText}, {"tpid", invitees}}, false},
        {"another table", &annPeer, true, {{"table_id", std::to_string(own + 1)}, {"tpid", invitees}}, false},
        {"someone not at the table", &cidPeer, false, {{"table_id", ownText}, {"tpid", invitees}}, false},
        {"seated at it", &annPeer, true, {{"table_id", ownText}, {"tpid", invitees}}, true},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.seatFirst)
        {
            ASSERT_EQ(annPeer.Game("join_game", {{"table_id", ownText}})["suc"].asInt(), 1);
        }
        const Json::Value reply = c.peer->Game("invite_game", c.fields);
        EXPECT_EQ(reply["suc"].asInt(), c.invited ? 1 : 0) << reply.toStyledString();
        EXPECT_EQ(s_world->invited(bob, own), c.invited) << "the private table opens to the invitee";
        EXPECT_EQ(s_world->takePushes(bob).size(), c.invited ? 1u : 0u);
    }
}

} // namespace
