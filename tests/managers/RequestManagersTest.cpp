// The gift, in-game, mini-game and chat-room managers against the test server: what each
// request carries, what comes back, and who is told.
#include "ManagersFixture.h"

#include "QVTemplate/manager/CChatroomManager.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/manager/CInGameManager.h"
#include "QVTemplate/manager/CMiniGameManager.h"
#include "QVTemplate/server/api/CActionUseGift.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/CActionSendGift.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoChatroomInfo.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserGiftList.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVFramework/chat/CQVChatClient.h"
#include "QVFramework/http/CQVHttp.h"
#include "testserver/ChatServer.h"

#include <mutex>

#include <json/json.h>

#include <atomic>

using namespace QVTemplate;
using namespace managerstest;
using QVTemplate::task::CAbstractTask;

namespace {

// Several request fields carry JSON as text; this turns one back into a value whose members can be
// compared.
Json::Value ParseField(const std::string& text)
{
    Json::Value v;
    Json::Reader().parse(text, v);
    return v;
}

// A seat at a table for the calls that need one. The player is shared through the identity, so a
// sequence number a manager writes back can be read from the same object afterwards.
Poco::SharedPtr<storage::CInGameIdentity> TableIdentity(long long pid, long long sn)
{
    Poco::SharedPtr<storage::CInGamePlayer> player(new storage::CInGamePlayer);
    player->SetPlayerId(pid);
    player->SetSN(sn);
    // Both large numbers lie beyond 32 bits and differ from each other. The tests expect the
    // first, 4294967303, as "table_id", so a cut or swapped value would be noticed.
    return new storage::CInGameIdentity(2, 1, 4294967296LL + 7, 4294967296LL + 3, player);
}

class GiftManagerTest : public ManagersTest
{
protected:
    void SetUp() override
    {
        ManagersTest::SetUp();
        // The manager is a fixture member and exists before the group does, so it receives the
        // group here, after the base setup has created it.
        gifts.SetCoreManagerGroup(group);
    }
    manager::CGiftManager gifts;
};

TEST_F(GiftManagerTest, OneReceiverSendsWhatTheListFormSends)
{
    SignIn();
    const long long receiver = s_world->npc(1);
    gifts.SendGiftAction(CAbstractTask::GenerateTaskId(), &handler, 4, receiver, nullptr);
    // Waiting before the second send fixes the order on the server: sent[0] is the single-receiver
    // form and sent[1] the list form.
    ASSERT_TRUE(DeliverServer(1));
    gifts.SendGiftAction(CAbstractTask::GenerateTaskId(), &handler, 4, std::vector<long long>{receiver}, nullptr);
    ASSERT_TRUE(DeliverServer(2));

    auto sent = Seen("item/gift");
    ASSERT_EQ(sent.size(), 2u);
    // Compares the complete field maps, so an extra or missing field in either form fails the test
    // too.
    EXPECT_EQ(sent[0].fields, sent[1].fields);
    const Json::Value tpid = ParseField(sent[0].fields.at("tpid"));
    ASSERT_EQ(tpid.size(), 1u);
    EXPECT_EQ(tpid[0].asInt64(), receiver);
    EXPECT_EQ(sent[0].fields.count("sn"), 0u) << "no table identity, no sequence number";
    for (const ServerCompletion& c : handler.server)
    {
        EXPECT_EQ(c.code, 0);
        EXPECT_EQ(c.operation, 26);
        // The completion runs inside a tick, and ticks are driven from this thread.
        EXPECT_EQ(c.thread, std::this_thread::get_id());
    }
}

// Follows one sequence number through two calls. The send goes out with 5, the answer replaces it
// in the shared player, the use goes out with the replacement, and its answer raises the number
// again. A manager that kept its own copy would send an outdated number the second time.
TEST_F(GiftManagerTest, AGiftSentAndUsedAtATableWritesTheSequenceNumberBack)
{
    const long long pid = SignIn();
    auto identity = TableIdentity(pid, 5);

    gifts.SendGiftAction(CAbstractTask::GenerateTaskId(), &handler, 4, std::vector<long long>{s_world->npc(0), s_world->npc(1)},
                         identity);
    ASSERT_TRUE(DeliverServer(1));
    ASSERT_EQ(handler.server[0].code, 0);
    auto send = handler.server[0].data->GetAction().cast<storage::CActionSendGift>();
    ASSERT_FALSE(send.isNull());
    const long long afterSend = identity->GetInGamePlayer()->GetSN();
    EXPECT_GT(afterSend, 0);
    // A number above zero alone would also fit the old 5, so this proves it was replaced.
    EXPECT_NE(afterSend, 5);
    auto sent = Seen("item/gift");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields.at("sn"), "5");
    EXPECT_EQ(sent[0].fields.at("table_id"), std::to_string(4294967296LL + 7));
    EXPECT_TRUE(ParseField(sent[0].fields.at("getinfo")).isMember("user_info"));

    // One of the user's own unused gifts: the server uses only those.
    long long pgid = 0;
    {
        // The server's threads work on the same world, so its lock is held while the gift list is
        // read. The block ends before the next request, which the server may need the lock to
        // answer.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        ASSERT_FALSE(s_world->social(pid).gifts.empty());
        pgid = s_world->social(pid).gifts.front().pgid;
    }
    Poco::SharedPtr<storage::CUserGift> gift(new storage::CUserGift);
    gift->SetPgid(static_cast<int>(pgid));
    gift->SetIid(4);
    gifts.UseGift(CAbstractTask::GenerateTaskId(), &handler, pid, gift, identity);
    ASSERT_TRUE(DeliverServer(2));
    EXPECT_EQ(handler.server[1].code, 0);
    EXPECT_EQ(handler.server[1].operation, 39);
    auto used = Seen("item/use_gift");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].fields.at("sn"), std::to_string(afterSend)) << "the use carries the number the send wrote back";
    EXPECT_EQ(used[0].fields.at("pgid"), std::to_string(pgid));
    const Json::Value getinfo = ParseField(used[0].fields.at("getinfo"));
    // An exact list of names: the use asks for the gift list and nothing else, whereas the send
    // above asked for the user info.
    EXPECT_EQ(getinfo.getMemberNames(), std::vector<std::string>{"user_gift_list"});
    EXPECT_EQ(getinfo["user_gift_list"]["uid"].asInt64(), pid);
    EXPECT_EQ(getinfo["user_gift_list"]["show_hist"].asInt(), 0);
    EXPECT_GT(identity->GetInGamePlayer()->GetSN(), afterSend);
    EXPECT_FALSE(handler.server[1].data->GetGetInfoMap()["user_gift_list"].cast<storage::CGetInfoUserGiftList>().isNull());
}

TEST_F(GiftManagerTest, ClaimGiftAsksForTheFacebookRequest)
{
    SignIn();
    gifts.ClaimGift(CAbstractTask::GenerateTaskId(), &handler, "fb-claim-1", s_world->npc(2), 5);
    ASSERT_TRUE(DeliverServer(1));
    EXPECT_EQ(handler.server[0].operation, 58);
    EXPECT_EQ(handler.server[0].code, 0);
    auto claims = Seen("item/claim_gift");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].fields.at("fb_req_id"), "fb-claim-1");
    EXPECT_EQ(claims[0].fields.at("from_pid"), std::to_string(s_world->npc(2)));
    EXPECT_EQ(claims[0].fields.at("iid"), "5");
}

TEST_F(GiftManagerTest, AFailedGiftIsReportedAsAFailure)
{
    SignIn();
    // Only the command is filled in, which is enough to make the server refuse it. SetUp clears
    // such orders, so the next test starts with a server that answers normally.
    testserver::GameApi::Misbehaviour refuse;
    refuse.command = "item/gift";
    s_api->misbehave(refuse);
    gifts.SendGiftAction(CAbstractTask::GenerateTaskId(), &handler, 4, s_world->npc(0), nullptr);
    ASSERT_TRUE(DeliverServer(1));
    // The handler is told about a refusal as well: the code becomes -1 while the operation remains
    // 26, so a caller can still tell which call failed.
    EXPECT_EQ(handler.server[0].code, -1);
    EXPECT_EQ(handler.server[0].operation, 26);
}

// The source counts up from 40, so getting 40 and then 41 shows that each draw asks it exactly
// once and passes the value on unchanged. No server is involved, hence the plain TEST.
TEST(GiftManagerRandom, TheInjectedSourceDecides)
{
    manager::CGiftManager gifts;
    unsigned int next = 40;
    gifts.SetRandomSource([&next] { return next++; });
    EXPECT_EQ(gifts.DrawRandom(), 40u);
    EXPECT_EQ(gifts.DrawRandom(), 41u);
    gifts.SetRandomSource(nullptr); // back to the system source
    (void)gifts.DrawRandom();
}

class InGameManagerTest : public ManagersTest
{
protected:
    void SetUp() override
    {
        ManagersTest::SetUp();
        // Built here and not as a direct member because the constructor needs the group, which
        // exists only after the base setup.
        inGame.reset(new manager::CInGameManager(group));
    }
    std::unique_ptr<manager::CInGameManager> inGame;
};

// Only a table id above zero is sent: 0 and -3 leave "table_id" out and the server chooses, while
// 4294967305 goes out in full and comes back as the table's id.
TEST_F(InGameManagerTest, GetTableReturnsTheServersTable)
{
    SignIn();
    struct Case
    {
        const char* name;
        long long tableId;
        bool sent;
    } cases[] = {
        {"server picks", 0, false},
        {"below zero", -3, false},
        {"a friend's table beyond 32 bits", 4294967296LL + 9, true},
    };
    // Counts completions across all cases, because the handler's list is not emptied between them.
    // The server's request list is, so each case finds exactly one request.
    std::size_t n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_api->clearSeen();
        // The small arguments arrive under different names: 1 as "room_id", 0 as "t_mode" and 2 as
        // "gamble_id".
        inGame->GetTable(CAbstractTask::GenerateTaskId(), &handler, 1, 0, c.tableId, 2);
        ASSERT_TRUE(DeliverServer(++n));
        const ServerCompletion& done = handler.server.back();
        EXPECT_EQ(done.code, 0);
        EXPECT_EQ(done.operation, 49);
        auto seen = Seen("game/get_table");
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].fields.count("table_id"), c.sent ? 1u : 0u);
        EXPECT_EQ(seen[0].fields.at("room_id"), "1");
        EXPECT_EQ(seen[0].fields.at("gamble_id"), "2");
        EXPECT_EQ(seen[0].fields.at("t_mode"), "0");
        auto action = done.data->GetAction().cast<storage::CActionGameGetTable>();
        ASSERT_FALSE(action.isNull());
        auto table = action->GetTable();
        if (c.sent)
        {
            EXPECT_EQ(seen[0].fields.at("table_id"), std::to_string(c.tableId));
            EXPECT_EQ(table->GetTableId(), c.tableId);
        }
        else
            EXPECT_GT(table->GetTableId(), 4294967296LL) << "the server's pick";
        EXPECT_EQ(table->GetWsHost(), "127.0.0.1");
        // The table's socket address leads back to the test server itself.
        EXPECT_EQ(table->GetWsPort(), s_server->port());
    }
}

TEST_F(InGameManagerTest, TransactionListsSendOneActionEach)
{
    const long long pid = SignIn();
    auto identity = TableIdentity(pid, 2);
    struct Case
    {
        const char* command;
        int operation;
        const char* lastIdField;
        // The three list calls have the same signature, so a member pointer lets one loop run them
        // all. What differs is the command, the operation and the name of the field for the last
        // id.
        void (manager::CInGameManager::*call)(const long long&, task::IServerHandler*,
                                              const manager::CInGameManager::CIdentityPtr&, const long long&);
    } cases[] = {
        {"game/list_player_txn", 46, "ptid", &manager::CInGameManager::ListPlayerTrans},
        {"game/list_table_txn", 47, "ttid", &manager::CInGameManager::ListTableTrans},
        {"game/list_game_txn", 48, "gtid", &manager::CInGameManager::ListGameTrans},
    };
    std::size_t n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        ((*inGame).*c.call)(CAbstractTask::GenerateTaskId(), &handler, identity, 4294967296LL + 11);
        ASSERT_TRUE(DeliverServer(++n));
        EXPECT_EQ(handler.server.back().operation, c.operation);
        EXPECT_EQ(handler.server.back().code, 0);
        auto seen = Seen(c.command);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].fields.at(c.lastIdField), std::to_string(4294967296LL + 11));
        EXPECT_EQ(seen[0].fields.at("table_id"), std::to_string(4294967296LL + 7));
        EXPECT_EQ(seen[0].fields.count("getinfo"), 0u) << "no query rides along";
    }
}

// With no handler there is no completion to wait for, so the test watches the server instead. Four
// threads send five requests each through one manager, and the twenty must arrive without loss or
// repetition.
TEST_F(InGameManagerTest, ListGameTransFromWorkerThreadsWithNoHandler)
{
    const long long pid = SignIn();
    auto identity = TableIdentity(pid, 2);
    constexpr int kThreads = 4, kEach = 5;
    std::vector<std::thread> schedulers;
    for (int t = 0; t < kThreads; ++t)
        schedulers.emplace_back([&, t] {
            // Each id is t * 100 + i, so thread 0 uses 0 to 4 and thread 3 uses 300 to 304. All
            // twenty differ, and a lost or repeated request would make the set below smaller.
            for (int i = 0; i < kEach; ++i)
                inGame->ListGameTrans(CAbstractTask::GenerateTaskId(), nullptr, identity, t * 100 + i);
        });
    // The threads refer to locals of this test and must have ended before it goes on. Joining them
    // means only that the requests were scheduled; the wait that follows covers their arrival.
    for (std::thread& t : schedulers)
        t.join();
    ASSERT_TRUE(WaitFor([] { return s_api->seen().size() >= kThreads * kEach; }));
    std::set<std::string> lastIds;
    for (const auto& s : Seen("game/list_game_txn"))
        lastIds.insert(s.fields.at("gtid"));
    EXPECT_EQ(lastIds.size(), static_cast<std::size_t>(kThreads * kEach)) << "every request went out once";
    // A null handler must leave nothing in the render thread's queue; the tick after it confirms
    // that no completion reaches the recording handler.
    EXPECT_EQ(task::GLDispatcher::sharedGLDispatcher()->GetPendingCount(), 0u) << "nobody is told";
    Tick();
    EXPECT_TRUE(handler.server.empty());
}

TEST_F(ManagersTest, MiniGameClaimSendsTheNineValuesInOrder)
{
    const long long pid = SignIn();
    // The server checks a claim against its mini-game row: a level-7 row of game 1 paying all
    // five kinds, and a level-7 player with a ticket.
    Json::Value games;
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        // A copy of the games as they were. The world is shared by the tests of the suite, so the
        // change is undone once the claim has been answered.
        games = s_world->catalogue()["minigames"];
        Json::Value row;
        row["min_lvl"] = 7;
        row["max_lvl"] = 7;
        row["rewards"][0]["r"] = 100;
        row["rewards"][0]["like"] = 3;
        row["rewards"][0]["gift"][0] = 4;
        row["rewards"][0]["chip"] = 500;
        row["rewards"][0]["gold"] = 6;
        row["rewards"][0]["ticket"] = 8;
        Json::Value& settings = s_world->catalogue()["minigames"]["1"]["setting"];
        // A JSON array has no insert at the front here, so the list is rebuilt: the new row first,
        // then the existing ones in their old order.
        Json::Value first(Json::arrayValue);
        first.append(row);
        for (const Json::Value& setting : settings)
            first.append(setting);
        settings = first;
        s_api->world().findByPid(pid)->level = 7;
        s_api->world().findByPid(pid)->tickets = 1;
    }
    manager::CMiniGameManager miniGames(group);
    // After the handler come game 1, level 7, one ticket used, then like 3, gift 4, 500 chips, 6
    // gold, 8 tickets and the win flag. The rewards match the row added above, which the server
    // compares them with.
    miniGames.ClaimMiniGameReward(CAbstractTask::GenerateTaskId(), &handler, 1, 7, 1, 3, 4, 500, 6, 8, 1);
    ASSERT_TRUE(DeliverServer(1));
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->catalogue()["minigames"] = games;
    }
    EXPECT_EQ(handler.server[0].operation, 20);
    EXPECT_EQ(handler.server[0].code, 0);
    auto seen = Seen("game/claim_mini_reward");
    ASSERT_EQ(seen.size(), 1u);
    // Pairs with values by index, in the order of the arguments of the call.
    const char* names[] = {"mgame_id", "level", "use_ticket", "like", "gift", "chip", "gold", "ticket", "win"};
    const char* values[] = {"1", "7", "1", "3", "4", "500", "6", "8", "1"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(seen[0].fields.at(names[i]), values[i]) << names[i];
    EXPECT_TRUE(ParseField(seen[0].fields.at("getinfo")).isMember("user_info"));
}

TEST_F(ManagersTest, ChatRoomLookupsPointAtTheChatServer)
{
    SignIn();
    // The port is a recognisable number that must come back in each answer; this test joins no
    // room.
    s_managers->setChatServer("127.0.0.1", 45678);
    manager::CChatroomManager rooms(group);
    // The lookups of earlier tests are not cleared in SetUp, so this one counts from where they
    // stopped. The first case has n = 1 and reads the entry at before + 0.
    const std::size_t before = s_managers->roomLookups().size();
    struct Case
    {
        const char* name;
        bool isPublic;
        unsigned long long key;
        int type;
        // The id the answer must carry; 0 marks the row where it is not compared.
        long long rid;
    } cases[] = {
        {"public", true, 0, 0, 1},
        {"private with key 0 asks for the public room", false, 0, 0, 1},
        {"private", false, 4294967296ULL + 21, 1, 4294967296LL + 21},
        {"key beyond 2^63", false, 9223372036854775808ULL + 5, 1, 0},
    };
    std::size_t n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.isPublic)
            rooms.GetPublicRoomInfo(CAbstractTask::GenerateTaskId(), &handler, storage::eCHATROOMMODE_DEFAULT);
        else
            rooms.GetPrivateRoomInfo(CAbstractTask::GenerateTaskId(), &handler, c.key, storage::eCHATROOMMODE_DEFAULT);
        ASSERT_TRUE(DeliverServer(++n));
        ServerCompletion done = handler.server.back();
        EXPECT_EQ(done.operation, 24);
        EXPECT_EQ(done.code, 0);
        const Json::Value params = s_managers->roomLookups().at(before + n - 1);
        EXPECT_EQ(params["rm_type"].asInt(), c.type);
        // Checks the JSON type before the value: a key sent as text or as a negative number fails
        // here.
        ASSERT_TRUE(params["rm_key"].isUInt64());
        EXPECT_EQ(params["rm_key"].asUInt64(), c.key);
        EXPECT_EQ(params["rm_mode"].asInt(), 0);
        auto info = done.data->GetGetInfoMap()[storage::CGetInfoChatroomInfo::NAME].cast<storage::CGetInfoChatroomInfo>();
        ASSERT_FALSE(info.isNull());
        EXPECT_EQ(info->GetHost(), "127.0.0.1");
        EXPECT_EQ(info->GetPort(), 45678);
        if (c.rid != 0)
        {
            EXPECT_EQ(info->GetRoomId(), c.rid);
        }
        EXPECT_FALSE(info->GetToken().empty());
    }
}

// Counts completed logins and ignores all other events. The counter is atomic because the callback
// need not come on the thread that polls it.
class SilentChatHandler : public QVFramework::IQVChatClientHandler
{
public:
    void OnReceiveMessage(MessageParam&) override {}
    void OnFailWithError(EQVChatClientError, const long long&) override {}
    void OnLoginComplete(const long long&) override { ++logins; }
    void OnLogoutComplete(const long long&) override {}
    void OnReconnecting(const long long&) override {}
    std::atomic<int> logins{0};
};

// Takes the whole path: look up both rooms, join each with the host, port, id and token from the
// answer, and compare what the chat server received with what the lookups gave out.
TEST_F(ManagersTest, PublicAndPrivateRoomsAreJoinedOnTheChatServer)
{
    SignIn();
    testserver::ChatServer chat;
    chat.start();
    s_managers->setChatServer("127.0.0.1", chat.port());
    QVFramework::CQVHttp http;
    http.Start();
    // Declared outside the block below, so it outlives the client that reports to it. The client
    // in turn goes before the chat server and the HTTP object are stopped.
    SilentChatHandler chatHandler;
    {
        QVFramework::CQVChatClient client(chat.apiBaseUrl());
        client.SetHttp(&http);
        manager::CChatroomManager rooms(group);
        rooms.GetPublicRoomInfo(CAbstractTask::GenerateTaskId(), &handler, storage::eCHATROOMMODE_DEFAULT);
        rooms.GetPrivateRoomInfo(CAbstractTask::GenerateTaskId(), &handler, 4294967296ULL + 33, storage::eCHATROOMMODE_DEFAULT);
        ASSERT_TRUE(DeliverServer(2));

        std::vector<long long> rids;
        std::vector<std::string> tokens;
        for (ServerCompletion done : handler.server)
        {
            ASSERT_EQ(done.code, 0);
            auto info = done.data->GetGetInfoMap()[storage::CGetInfoChatroomInfo::NAME].cast<storage::CGetInfoChatroomInfo>();
            ASSERT_FALSE(info.isNull());
            QVFramework::IQVChatClient::ChatroomInfoParam room;
            room.roomId = info->GetRoomId();
            room.token = info->GetToken();
            room.host = info->GetHost();
            room.port = info->GetPort();
            room.name = "Ann";
            room.uid = "u-ann";
            rids.push_back(room.roomId);
            tokens.push_back(room.token);
            client.JoinRoom(room, &chatHandler);
        }
        // Two tasks on the worker pool: either may finish first.
        EXPECT_EQ(std::set<long long>(rids.begin(), rids.end()), (std::set<long long>{1, 4294967296LL + 33}));
        ASSERT_TRUE(chat.waitReceived(101, 2, 10000)) << "both joins reach the chat server";
        // Sets, because the joins may arrive in either order. A room id or a token that was
        // altered or used twice would still make them differ from the looked-up ones.
        std::set<long long> joined;
        std::set<std::string> joinTokens;
        for (const Json::Value& join : chat.received(101))
        {
            joined.insert(join["rid"].asInt64());
            joinTokens.insert(join["user_token"].asString());
        }
        EXPECT_EQ(joined, std::set<long long>(rids.begin(), rids.end()));
        EXPECT_EQ(joinTokens, std::set<std::string>(tokens.begin(), tokens.end()));
        // A join that reached the server is not yet a finished login, so both callbacks are
        // awaited while the client is still alive.
        EXPECT_TRUE(WaitFor([&] { return chatHandler.logins.load() == 2; }));
    }
    chat.stop();
    http.Stop();
}

} // namespace
