// A probe of the table server: one full hand with two bots, played through raw game-API requests and
// a plain web-socket client on loopback, checked against the emulator's own trace.
#include "TableFixture.h"
#include "support/GameApiPeer.h"

#include "testserver/GameApi.h"
#include "testserver/MultipartForm.h"
#include "testserver/TableModule.h"
#include "testserver/TestServer.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/String.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace tabletest;

namespace {

// Frames from the table socket, read on a thread of their own.
class SocketReader
{
public:
    // The thread starts in the initialiser list and begins to receive at once, so settings such as
    // the receive time-out must be made on the socket before a reader is built on it.
    explicit SocketReader(Poco::Net::WebSocket& ws) : m_ws(ws), m_thread([this] { Read(); }) {}
    // Ends the thread before the members it uses go away. The shutdown tells the peer to close,
    // which in turn ends the blocked receive. It can throw when the connection is already gone,
    // and the exception must stay in here because one that leaves a destructor ends the process.
    ~SocketReader()
    {
        try
        {
            m_ws.shutdown();
        }
        catch (...)
        {
        }
        // Destroying a std::thread that is still joinable calls std::terminate, so the join has to
        // run whether or not the shutdown worked.
        m_thread.join();
    }

    // Waits (bounded) until some frame satisfies the predicate; returns it, or null after the time-out.
    Json::Value WaitFor(const std::function<bool(const Json::Value&)>& match,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        Json::Value found;
        // The condition is tested before the first wait, so a frame that has already arrived is
        // found at once. It runs with m_mutex held, so a predicate that called Frames() would
        // deadlock.
        m_changed.wait_for(lock, timeout, [&] {
            // The search starts where the last match ended. With m_scanned at 1 and a match in
            // frame 3, m_scanned becomes 4, and frames 1 and 2 are passed over for later calls.
            // Waits must therefore follow the order in which frames arrive. A call that times out
            // leaves the mark alone, so the next one looks at the same frames again.
            for (size_t i = m_scanned; i < m_frames.size(); ++i)
            {
                Json::Value m = Parse(m_frames[i]);
                if (match(m))
                {
                    found = m;
                    m_scanned = i + 1;
                    return true;
                }
            }
            return false;
        });
        // Still a default, null value if the time ran out, which is why callers test isNull()
        // before they read members.
        return found;
    }

    // Waits (bounded) until the server has closed the socket.
    bool WaitClosed(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The flag is set after the last frame is stored, so once this returns true Frames() gives
        // the final list.
        return m_changed.wait_for(lock, timeout, [this] { return m_closed; });
    }

    // Returns a copy of the whole history, including frames that WaitFor has consumed or passed
    // over, and leaves the search mark where it is.
    std::vector<std::string> Frames()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }

private:
    // The mutex is taken after the receiving loop has ended, however it ended, so that WaitClosed
    // wakes for an orderly close and a broken connection alike.
    void Read()
    {
        ReadFrames();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

    void ReadFrames()
    {
        // 64 KiB for one frame. Poco throws when a payload does not fit the buffer, and the loop
        // would then end as if the socket had closed.
        std::vector<char> buffer(1 << 16);
        for (;;)
        {
            int flags = 0;
            int n = 0;
            try
            {
                // Blocks without holding the mutex, so that the test thread can search and copy
                // frames in the meantime.
                n = m_ws.receiveFrame(buffer.data(), static_cast<int>(buffer.size()), flags);
            }
            catch (...)
            {
                // A receive time-out lands here too and ends the reading for good.
                return;
            }
            // Poco reports a connection closed by the peer as zero bytes. A close frame can carry
            // a payload, so its opcode is checked as well.
            if (n <= 0 || (flags & Poco::Net::WebSocket::FRAME_OP_BITMASK) == Poco::Net::WebSocket::FRAME_OP_CLOSE)
                return;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_frames.emplace_back(buffer.data(), static_cast<size_t>(n));
            m_changed.notify_all();
        }
    }

    // Not owned: the socket must outlive the reader. The tests declare the reader after the
    // socket, so it is destroyed first.
    Poco::Net::WebSocket& m_ws;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_frames;
    // Index of the first frame that WaitFor has not yet consumed.
    size_t m_scanned = 0;
    bool m_closed = false;
    // Declared last on purpose: members are initialised in order of declaration, and the thread
    // uses the mutex, the condition and the frame list as soon as it runs.
    std::thread m_thread;
};

// True if one or more of the message's transactions has this action. A message without game_txn
// yields a null value with nothing to loop over, hence false.
bool HasAction(const Json::Value& m, const std::string& action)
{
    for (const Json::Value& txn : m["game_txn"])
        if (txn["game_action"]["action"].asString() == action)
            return true;
    return false;
}

// Holds a running server with one registered player, and the ids that each request needs. A test
// fills tableId, gameId and sn from the replies as it goes; Game, Move and Sn then put them into
// the following requests.
class TableProbe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testserver::TableEmulator::Options options;
        options.seed = 7;
        api = &server.install<testserver::GameApi>();
        table = &server.install<testserver::TableModule>(*api, clock, options);
        server.start();
        // Room 3 with a minimum bet of 100 and an action time-out of 10. The number must match the
        // room_id that Game sends.
        table->emulator().AddRoom(3, 100, 10);
        // The server is already running, so the world is changed under its lock. The player
        // reference is used just within this scope; later code looks the player up again by pid.
        std::lock_guard<std::recursive_mutex> lock(api->world().mutex());
        testserver::GameApiPlayer& player = api->world().registerGuest("probe-device");
        player.chips = 10000;
        player.name = "Probe";
        pid = player.pid;
        token = api->world().issueToken(player);
    }

    // One game-API request exactly as the client frames it.
    Json::Value Post(std::map<std::string, std::string> fields)
    {
        fields["token"] = token;
        int status = 0;
        const std::string text = support::PostGameApi(server.port(), fields, status);
        // Refusals also come with HTTP 200 and tell their reason in suc and err_code, so another
        // status is a failure in every test that posts through here.
        EXPECT_EQ(200, status) << text;
        return Parse(text);
    }

    // The fixed fields overwrite what the caller passed under the same names. Before a table is
    // granted, table_id goes out as 0.
    Json::Value Game(const std::string& action, std::map<std::string, std::string> fields)
    {
        fields["controller"] = "game";
        fields["action"] = action;
        fields["gamble_id"] = "2";
        fields["room_id"] = "3";
        fields["table_id"] = std::to_string(tableId);
        return Post(fields);
    }

    // The request's action is perform_act for each move; the kind of move travels in action_type.
    Json::Value Move(const std::string& type, std::map<std::string, std::string> fields)
    {
        fields["action_type"] = type;
        fields["game_id"] = std::to_string(gameId);
        return Game("perform_act", fields);
    }

    // The user's sequence number, as the stream's sn lists and the own replies tell it.
    std::string Sn() { return std::to_string(sn); }

    // Keeps the highest number seen for this user and ignores the other players' entries. Because
    // of the maximum, passing the whole frame history again does no harm.
    void Learn(const std::vector<std::string>& frames)
    {
        for (const std::string& frame : frames)
        {
            const Json::Value message = Parse(frame);
            for (const Json::Value& txn : message["game_txn"])
                for (const Json::Value& e : txn["sn_list"])
                    if (e["pid"].asInt64() == pid)
                        sn = std::max<long long>(sn, e["sn"].asInt64());
        }
    }

    testserver::TestServer server;
    testserver::TableManualClock clock;
    testserver::GameApi* api = nullptr;
    testserver::TableModule* table = nullptr;
    long long pid = 0;
    std::string token;
    long long tableId = 0;
    long long gameId = 0;
    long long sn = 0;
};

TEST_F(TableProbe, OneFullHandWithTwoBotsThroughRequestsAndTheSocket)
{
    // The table and its socket.
    Json::Value granted = Game("get_table", {{"t_mode", "0"}});
    ASSERT_EQ(1, granted["suc"].asInt()) << granted.toStyledString();
    tableId = granted["table_id"].asInt64();
    ASSERT_EQ("127.0.0.1", granted["ws_host"].asString());
    ASSERT_EQ(server.port(), granted["ws_port"].asInt());

    Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(granted["ws_port"].asInt()));
    Poco::Net::HTTPRequest upgrade(Poco::Net::HTTPRequest::HTTP_GET, "/", Poco::Net::HTTPMessage::HTTP_1_1);
    Poco::Net::HTTPResponse upgraded;
    Poco::Net::WebSocket ws(session, upgrade, upgraded);
    // One hour. The reader's receive would otherwise time out in a quiet stretch, and the reader
    // takes that for a close.
    ws.setReceiveTimeout(Poco::Timespan(3600, 0));
    SocketReader reader(ws);
    // The socket's first frame ties it to a player and a table. The server's init_ws answer is
    // awaited before anyone sits down.
    const std::string init = "{\"msg_type\":\"init_ws\",\"token\":\"" + token + "\",\"tid\":\"" +
                             std::to_string(tableId) + "\"}";
    ws.sendFrame(init.data(), static_cast<int>(init.size()), Poco::Net::WebSocket::FRAME_TEXT);
    ASSERT_FALSE(reader.WaitFor([](const Json::Value& m) { return m["msg_type"] == "init_ws"; }).isNull());

    // Two bots sit down first; the deck is scripted: bot one stands on 17, bot two busts, the user
    // makes 20 and the dealer busts.
    const long long bot1 = table->emulator().AddBot(tableId, "Bot One", 5000);
    const long long bot2 = table->emulator().AddBot(tableId, "Bot Two", 5000);
    ASSERT_GT(bot1, 0);
    ASSERT_GT(bot2, 0);
    table->emulator().ScriptDeck(tableId, ScriptedHand());

    Json::Value joined = Game("join_game", {});
    ASSERT_EQ(1, joined["suc"].asInt()) << joined.toStyledString();
    gameId = joined["game_id"].asInt64();
    EXPECT_GT(gameId, 4294967295LL); // ids beyond 32 bits on the wire
    ASSERT_EQ(5u, joined["seat_order"].size());
    EXPECT_EQ(pid, joined["seat_order"][2].asInt64());
    // The bots' joins can be in the stream too, so the match also asks for the user's pid.
    Json::Value joinPush = reader.WaitFor([&](const Json::Value& m) {
        return m["msg_type"] == "send_game_action" && HasAction(m, "join") &&
               m["game_txn"][0]["pid"].asInt64() == pid;
    });
    ASSERT_FALSE(joinPush.isNull());
    EXPECT_EQ(joined["gtid"], joinPush["game_txn"][0]["gtid"]);
    Learn(reader.Frames());
    // After the join the user's sequence number equals the id of the join transaction. The later
    // steps rely on the same rule when they set sn to the gtid of each accepted move.
    EXPECT_EQ(joined["gtid"].asInt64(), sn);

    // Bet; the table announces its start and the bots bet with it.
    Json::Value bet = Move("bj_set_bet", {{"pid", std::to_string(pid)}, {"bet_amount", "500"}, {"sn", Sn()}});
    ASSERT_EQ(1, bet["suc"].asInt()) << bet.toStyledString();
    sn = bet["gtid"].asInt64();
    Json::Value announced = reader.WaitFor([](const Json::Value& m) { return m["start_ts"].asInt64() > 0; });
    ASSERT_FALSE(announced.isNull());
    // The clock moves just when the test advances it, so the start time can be compared exactly.
    EXPECT_EQ(clock.Now() + 5, announced["start_ts"].asInt64());

    // Asked at the announcement time, five seconds too soon, the start is refused; after
    // Advance(5) the same request is accepted.
    Json::Value early = Game("start_game", {{"game_id", std::to_string(gameId)}});
    EXPECT_EQ(0, early["suc"].asInt());
    EXPECT_EQ(10003, early["err_code"].asInt());
    clock.Advance(5);
    ASSERT_EQ(1, Game("start_game", {{"game_id", std::to_string(gameId)}})["suc"].asInt());
    Json::Value dealt = reader.WaitFor([](const Json::Value& m) { return HasAction(m, "start"); });
    ASSERT_FALSE(dealt.isNull());
    EXPECT_EQ(2, dealt["game_status"]["stage"].asInt());
    // The bots' moves arrive over the socket before the user's turn.
    ASSERT_FALSE(reader.WaitFor([&](const Json::Value& m) {
                           return HasAction(m, "stand") && m["game_txn"][0]["pid"].asInt64() == bot2;
                       }).isNull());

    Json::Value hit = Move("bj_hit", {{"pid", std::to_string(pid)}, {"hand", "0"}, {"sn", Sn()}});
    ASSERT_EQ(1, hit["suc"].asInt()) << hit.toStyledString();
    sn = hit["gtid"].asInt64();
    EXPECT_EQ(3u, hit["hand"][0]["cards"].size());
    // A move with an outdated number is refused and the reply holds both the number sent, 1, and
    // the current one. The refusal uses up no number, so the stand that follows can still send
    // Sn().
    Json::Value stale = Move("bj_stand", {{"pid", std::to_string(pid)}, {"hand", "0"}, {"sn", "1"}});
    EXPECT_EQ(20000, stale["err_code"].asInt());
    EXPECT_EQ(1, stale["sn"].asInt64()) << "the client's conflict handling reads these";
    EXPECT_EQ(sn, stale["cur_sn"].asInt64());
    EXPECT_TRUE(stale["out_of_sync"].asBool());
    Json::Value stand = Move("bj_stand", {{"pid", std::to_string(pid)}, {"hand", "0"}, {"sn", Sn()}});
    ASSERT_EQ(1, stand["suc"].asInt()) << stand.toStyledString();

    ASSERT_EQ(1, Move("bj_next_stage", {{"stage", "3"}})["suc"].asInt());
    Json::Value deal = reader.WaitFor([](const Json::Value& m) { return HasAction(m, "deal"); });
    ASSERT_FALSE(deal.isNull());
    // The deal belongs to none of the players and carries pid 0.
    EXPECT_EQ(0, deal["game_txn"][0]["pid"].asInt64());

    // The claim is checked against the hand the table dealt.
    const std::map<std::string, std::string> wrong = {{"game_id", std::to_string(gameId)},
                                                      {"pid", std::to_string(pid)},
                                                      {"chip", "1250"},
                                                      {"exp", "5"},
                                                      {"win", "1"}};
    // A refused claim must leave the hand open, as the correct claim after it still has to
    // succeed.
    Json::Value refused = Game("claim_reward", wrong);
    EXPECT_EQ(0, refused["suc"].asInt());
    EXPECT_EQ(10003, refused["err_code"].asInt());
    // The bet was 500 and the user won, so the hand pays 1000: the stake and as much again.
    Json::Value claimed = Game("claim_reward", {{"game_id", std::to_string(gameId)},
                                                {"pid", std::to_string(pid)},
                                                {"chip", "1000"},
                                                {"exp", "3"},
                                                {"win", "1"}});
    ASSERT_EQ(1, claimed["suc"].asInt()) << claimed.toStyledString();
    Json::Value claimPush = reader.WaitFor([](const Json::Value& m) { return HasAction(m, "claim_reward"); });
    ASSERT_FALSE(claimPush.isNull());
    EXPECT_EQ(claimed["gtid"], claimPush["game_txn"][0]["gtid"]);
    {
        // The block releases the lock before the next request, which the server handles on another
        // thread. The balance is 10000 - 500 + 1000 = 10500, which also shows that the refused
        // claim paid nothing.
        std::lock_guard<std::recursive_mutex> lock(api->world().mutex());
        EXPECT_EQ(10000 - 500 + 1000, api->world().findByPid(pid)->chips);
    }

    ASSERT_EQ(1, Move("bj_next_stage", {{"stage", "4"}})["suc"].asInt());
    // Moving on from the finished hand opens a new game under another id, whose transactions count
    // from 1 again.
    Json::Value next = reader.WaitFor([&](const Json::Value& m) {
        return m["msg_type"] == "send_game_action" && m["game_id"].asInt64() != gameId;
    });
    ASSERT_FALSE(next.isNull());
    EXPECT_EQ(1, next["game_txn"][0]["gtid"].asInt64());

    // What the socket carried: ids 1, 2, 3 ... per game, sequence numbers that only move forward.
    EXPECT_EQ("", CheckNumbering(reader.Frames()));

    // The emulator's own trace agrees: per game, consecutive transaction ids, each transaction's
    // own player carrying its id.
    const std::regex line("txn game=(\\d+) gtid=(\\d+) pid=(\\d+) action=(\\w+) sn=(.*)");
    std::map<long long, long long> lastId;
    size_t txns = 0;
    for (const std::string& entry : table->emulator().Trace())
    {
        std::smatch m;
        if (!std::regex_match(entry, m, line))
            continue;
        ++txns;
        const long long game = std::stoll(m[1]);
        const long long gtid = std::stoll(m[2]);
        // A game met for the first time reads as 0 from the map, so its first transaction must
        // have id 1.
        EXPECT_EQ(lastId[game] + 1, gtid) << entry;
        lastId[game] = gtid;
        // For pid=1001 and gtid=4 the list must contain "1001:4,".
        EXPECT_NE(std::string::npos, m[5].str().find(m[3].str() + ":" + m[2].str() + ",")) << entry;
        EXPECT_EQ(std::string::npos, entry.find(token)) << "the token must never be logged";
    }
    // Guards against an empty pass: if no entry matched the pattern, the loop above would have
    // checked nothing.
    EXPECT_GE(txns, 15u);
}

// No table is taken and no game joined, so the move goes out with both ids 0; the refusal is the
// one put in by RefuseNext.
TEST_F(TableProbe, ARefusedMoveKeepsTheMembersOfItsReply)
{
    struct Case
    {
        const char* name;
        int code;
        bool outOfSync;
    };
    for (const Case& c : {Case{"out of sync", 20000, true}, Case{"plain refusal", 10003, false}})
    {
        SCOPED_TRACE(c.name);
        // Armed anew for each case, directly before the one move it is meant for.
        table->emulator().RefuseNext("bj_hit", c.code);
        Json::Value r = Move("bj_hit", {{"pid", std::to_string(pid)}, {"hand", "0"}, {"sn", "12"}});
        EXPECT_EQ(0, r["suc"].asInt());
        EXPECT_EQ(c.code, r["err_code"].asInt());
        EXPECT_TRUE(r["srv_ts"].isIntegral()) << r.toStyledString();
        // In a plain refusal the member must be absent, not merely false.
        EXPECT_EQ(c.outOfSync, r.isMember("out_of_sync")) << r.toStyledString();
        if (c.outOfSync)
        {
            EXPECT_EQ(12, r["sn"].asInt64());
            // The conflict reply names a current number one above the one sent: 12 gives 13.
            EXPECT_EQ(13, r["cur_sn"].asInt64());
            EXPECT_TRUE(r["out_of_sync"].asBool());
        }
    }
}

TEST_F(TableProbe, SocketWithAnUnknownTokenIsRefused)
{
    // A real table is taken first, so that the token is the one wrong thing in the init frame.
    tableId = Game("get_table", {{"t_mode", "0"}})["table_id"].asInt64();
    Poco::Net::HTTPClientSession session("127.0.0.1", server.port());
    Poco::Net::HTTPRequest upgrade(Poco::Net::HTTPRequest::HTTP_GET, "/", Poco::Net::HTTPMessage::HTTP_1_1);
    Poco::Net::HTTPResponse upgraded;
    Poco::Net::WebSocket ws(session, upgrade, upgraded);
    SocketReader reader(ws);
    const std::string init = "{\"msg_type\":\"init_ws\",\"token\":\"not-a-token\",\"tid\":\"" + std::to_string(tableId) + "\"}";
    ws.sendFrame(init.data(), static_cast<int>(init.size()), Poco::Net::WebSocket::FRAME_TEXT);
    // The handshake itself succeeds; the refusal is the close that follows the init frame. Waiting
    // for it first makes the check for no frames final.
    EXPECT_TRUE(reader.WaitClosed());
    EXPECT_TRUE(reader.Frames().empty());
}

} // namespace
