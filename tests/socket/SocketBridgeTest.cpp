// A socket over the Java bridge to the test server's web socket: open, frames to a handler on
// the render thread, drops and reconnects, refusals, closes, and callbacks that must be dropped.
#include "SocketSupport.h"

#include "QVFramework/jni/CJniHandleTable.h"
#include "QVFramework/socket/CQVSocket.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVSocketHandler.h"
#include "QVTemplate/server/CQVSocketHandlerProxy.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "engine/base/Director.h"
#include "jvmharness/StandInScript.h"
#include "testserver/WebSocketServer.h"

#include <json/writer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using QVFramework::CQVSocket;
using sockettest::RecordingSocketHandler;
using namespace QVTemplate;

namespace {

// Ten seconds and zero microseconds, the limit given to each wait on the server. The tests assert
// the result, so a timeout is a failure.
const Poco::Timespan kWait(10, 0);

// A JSON handler that must only ever run on the render thread.
class JsonHandler : public server::CQVSocketHandler
{
public:
    void OnReceiveMessage(Json::Value& message) override
    {
        Json::StreamWriterBuilder b;
        // Without indentation the writer puts everything on one line, so {"a":1} can be compared
        // as it was sent.
        b["indentation"] = "";
        Note("json:" + Json::writeString(b, message));
    }
    void OnReceiveInvalidMessage(const std::string& text) override { Note("invalid:" + text); }
    void OnFailWithError(ESocketError error, const long long& rid) override
    {
        Note("fail:" + std::to_string(rid) + ":" + std::to_string(static_cast<int>(error)));
    }
    void OnConnectDidOpen(const long long& rid) override { Note("open:" + std::to_string(rid)); }
    void OnReconnecting(const long long& rid) override { Note("reconnecting:" + std::to_string(rid)); }
    void OnConnectDidClose(const long long& rid) override { Note("close:" + std::to_string(rid)); }
    // A call on the wrong thread is remembered in a flag that is never cleared, and the test
    // checks it at the end. There is no lock, because the handler is expected to run on the thread
    // that also reads the events.
    void Note(const std::string& e)
    {
        if (std::this_thread::get_id() != renderThread)
            offThread = true;
        events.push_back(e);
    }
    // Taken when the handler is constructed, so it must be created on the thread that later calls
    // Tick.
    std::thread::id renderThread = std::this_thread::get_id();
    bool offThread = false;
    std::vector<std::string> events;
};

class SocketBridgeTest : public ::testing::Test
{
protected:
    // The dispatcher is initialised after the director's reset, since its queue runs when the
    // director advances. The script is reset too, so that call counts start from zero in each
    // test.
    void SetUp() override
    {
        engine::Director::getInstance()->reset();
        task::GLDispatcher::sharedGLDispatcher()->Initialize();
        bridgeScript.Reset();
        server.start();
    }
    // The order matters. The socket goes first, while its recorder and the server still exist. The
    // dispatcher is shared by the tests, so carriers left in its queue are run off before the next
    // one; that needs the director, which is therefore reset last.
    void TearDown() override
    {
        socket.reset();
        server.stop();
        Drain();
        engine::Director::getInstance()->reset();
    }
    // Room 42 without a heartbeat. The handler is registered before the channel is opened, so the
    // open is recorded too. The 20 ms retry interval keeps tests that go through several attempts
    // short.
    void Make()
    {
        socket.reset(new CQVSocket(42, false));
        socket->RegisterSocketHandler(&recorder);
        socket->SetRetryInterval(20);
    }
    // Advances the director by exactly one dispatcher interval, which is expected to run one
    // waiting carrier.
    static void Tick() { engine::Director::getInstance()->advance(task::GLDispatcher::kTickInterval); }
    // Carriers arrive from the bridge's thread; bounded.
    static bool WaitPending(size_t n)
    {
        // At most 10000 sleeps of 1 ms, so about ten seconds or somewhat more. A larger count than
        // asked for also ends the wait.
        for (int i = 0; i < 10000; ++i)
        {
            if (task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() >= n)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Limited to 1000 ticks, so that a queue which never empties cannot hang the teardown.
    static void Drain()
    {
        for (int i = 0; i < 1000 && task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0; ++i)
            Tick();
    }

    jvmharness::StandInScript bridgeScript{"org/qvframework/socket/CXSocketCpp2Java"};
    testserver::WebSocketServer server;
    RecordingSocketHandler recorder;
    // Declared after the recorder, so it is destroyed before it even if TearDown has not already
    // released it.
    std::unique_ptr<CQVSocket> socket;
};

// A frame goes from the server to the bridge's thread, through the proxy into the dispatcher's
// queue, and reaches the handler on a tick. Text that parses, even {}, goes to OnReceiveMessage;
// the rest goes to OnReceiveInvalidMessage.
TEST_F(SocketBridgeTest, FramesReachAJsonHandlerOnTheRenderThreadOnePerTick)
{
    Poco::SharedPtr<manager::CMessageManager> messages(new manager::CMessageManager);
    JsonHandler json;
    server::CQVSocketHandlerProxy proxy(&json, messages);
    socket.reset(new CQVSocket(42, false));
    socket->RegisterSocketHandler(&proxy);
    socket->OpenSocketChannel(server.wsUrl());
    // The connection must be there before its id is read, as at(0) throws on an empty list.
    ASSERT_TRUE(server.waitOpen(1, kWait));
    const int conn = server.connections().at(0);

    ASSERT_EQ(bridgeScript.Calls("connect"), 1);
    // The open is carried first, then three frames.
    ASSERT_TRUE(WaitPending(1));
    server.send(conn, "{\"a\":1}");
    server.send(conn, "{}");
    server.send(conn, "not json");
    // The open and three frames make four. All must be queued before the first tick, or the sizes
    // below would depend on thread timing.
    ASSERT_TRUE(WaitPending(4));
    EXPECT_TRUE(json.events.empty()) << "nothing runs before a tick";

    // The event count after each tick. Had one tick emptied the whole queue, the first entry would
    // be 4 and not 1.
    std::vector<size_t> sizes;
    for (int i = 0; i < 4; ++i)
    {
        Tick();
        sizes.push_back(json.events.size());
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 2, 3, 4}));
    EXPECT_EQ(json.events, (std::vector<std::string>{"open:42", "json:{\"a\":1}", "json:{}", "invalid:not json"}));
    EXPECT_FALSE(json.offThread);

    // A client frame reaches the server as sent.
    socket->Send("{\"typ\":102}");
    ASSERT_TRUE(server.waitReceived(1, kWait));
    EXPECT_EQ(server.received().at(0), "{\"typ\":102}");
    // The proxy and the JSON handler are locals that end before TearDown runs, so the socket that
    // refers to the proxy must go first.
    socket.reset();
}

TEST_F(SocketBridgeTest, ServerDropGivesReconnectingThenFailureAfterTheRetries)
{
    Make();
    socket->OpenSocketChannel(server.wsUrl());
    ASSERT_TRUE(recorder.log.WaitFor("open:42"));
    server.refuse(-1); // every attempt from now on fails
    // Dropped after the refusals are set up, because the first reconnect follows at once and could
    // otherwise be accepted.
    server.dropAll();
    ASSERT_TRUE(recorder.log.WaitFor("fail:42:1"));
    // The retries made after the drop, all of which reached the server. The handler hears nothing
    // about the single refusals, just the final failure.
    EXPECT_EQ(server.refused(), 3);
    EXPECT_EQ(recorder.log.Events(), (std::vector<std::string>{"open:42", "reconnecting:42", "fail:42:1"}));
    EXPECT_EQ(socket->GetStatus(), CQVSocket::eDisconnected);
}

TEST_F(SocketBridgeTest, ServerDropHealsWhenTheServerAcceptsAgain)
{
    Make();
    socket->OpenSocketChannel(server.wsUrl());
    ASSERT_TRUE(recorder.log.WaitFor("open:42"));
    // The first reconnect is refused and the second accepted. With the original connection that
    // gives two accepted and one refused, but a single reconnecting event for the whole drop.
    server.refuse(1);
    server.dropAll();
    ASSERT_TRUE(recorder.log.WaitFor("open:42", 2));
    EXPECT_EQ(server.accepted(), 2);
    EXPECT_EQ(server.refused(), 1);
    EXPECT_EQ(recorder.log.Count("reconnecting:42"), 1);
    // The count is reset right after the open has been reported.
    for (int i = 0; i < 5000 && socket->GetRetryCount() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(socket->GetRetryCount(), 0);
}

// What counts is who closed: the owner did not ask for it, so even an orderly close with a code
// leads to a reconnect.
TEST_F(SocketBridgeTest, ServerCloseWithCodeIsADropToo)
{
    Make();
    socket->OpenSocketChannel(server.wsUrl());
    ASSERT_TRUE(recorder.log.WaitFor("open:42"));
    server.closeAll(4001);
    ASSERT_TRUE(recorder.log.WaitFor("open:42", 2));
    EXPECT_EQ(recorder.log.Count("reconnecting:42"), 1);
}

TEST_F(SocketBridgeTest, OwnerCloseGivesOneCloseAndNoReconnect)
{
    Make();
    socket->OpenSocketChannel(server.wsUrl());
    ASSERT_TRUE(recorder.log.WaitFor("open:42"));
    // Noted while the connection is open, to look up its close code after it has ended.
    const int conn = server.connections().at(0);
    socket->CloseSocketChannel();
    ASSERT_TRUE(recorder.log.WaitFor("close:42"));
    // The handler's close event does not prove that the server has seen the end, so this is
    // awaited before the close code is read.
    ASSERT_TRUE(server.waitOpen(0, kWait));
    EXPECT_EQ(server.closeCodeFromClient(conn), 1000);
    EXPECT_EQ(server.accepted(), 1);
    EXPECT_EQ(recorder.log.Events(), (std::vector<std::string>{"open:42", "close:42"}));
}

TEST_F(SocketBridgeTest, CallbacksWithoutALiveHandleAreDropped)
{
    Make();
    socket->OpenSocketChannel(server.wsUrl());
    ASSERT_TRUE(recorder.log.WaitFor("open:42"));
    // 0, an id never given out, and one given to something else.
    static int notASocket = 5;
    // This handle is live but belongs to an int. A lookup that went by number alone would find it
    // and treat the int as a socket.
    int other = QVFramework::CJniHandleTable::Instance().Add<int>(&notASocket);
    for (const std::string& raw : {std::string("text,0,x"), std::string("open,987654,"),
                                   "fail," + std::to_string(other) + ",1"})
        bridgeScript.Act("raw", raw);
    // The callbacks run on the bridge's side, so it must be idle first; otherwise an unchanged
    // event list could just mean that they had not run yet.
    ASSERT_TRUE(bridgeScript.AwaitIdle());
    // The handle table is shared by the whole process, so the entry must not outlast the test.
    QVFramework::CJniHandleTable::Instance().Remove(other);
    EXPECT_EQ(recorder.log.Events(), std::vector<std::string>{"open:42"});
    EXPECT_EQ(socket->GetStatus(), CQVSocket::eConnect);
}

TEST_F(SocketBridgeTest, HeartBeatOnItsTimerStaysHealthyWhileEchoedAndReconnectsWhenNot)
{
    // Written by the test while the server's callback reads it, hence atomic.
    std::atomic<bool> echo{true};
    server.onText([&](int conn, const std::string& text) {
        // {"typ":1,"val":"<v>"} comes back as {"typ":2,"val":"<v>"}
        const std::string prefix = "{\"typ\":1,";
        // Swaps the type and keeps the rest, so the val returns exactly as sent; the heartbeat
        // matches echoes by that value.
        if (echo && text.compare(0, prefix.size(), prefix) == 0)
            server.send(conn, "{\"typ\":2," + text.substr(prefix.size()));
    });
    socket.reset(new CQVSocket(42, true));
    socket->RegisterSocketHandler(&recorder);
    socket->SetHeartBeatInterval(100);
    socket->OpenSocketChannel(server.wsUrl());
    ASSERT_TRUE(recorder.log.WaitFor("open:42"));
    ASSERT_TRUE(server.waitReceived(4, kWait));
    EXPECT_GT(socket->GetHeartBeat()->GetScore(), CQVSocket::CQVSocketHeartBeat::kThreshold);
    EXPECT_EQ(recorder.log.Count("reconnecting:42"), 0);

    echo = false;
    // The server keeps the connection up here. The missing echoes alone lower the score until the
    // socket reconnects.
    ASSERT_TRUE(recorder.log.WaitFor("reconnecting:42"));
    ASSERT_TRUE(recorder.log.WaitFor("open:42", 2));
    EXPECT_EQ(server.accepted(), 2);
    // Ends the beats while echo is still in scope, as the server's callback refers to that local.
    socket.reset();
}

TEST_F(SocketBridgeTest, DeletedSocketHearsNothingMore)
{
    Make();
    socket->OpenSocketChannel(server.wsUrl());
    ASSERT_TRUE(recorder.log.WaitFor("open:42"));
    const int conn = server.connections().at(0);
    socket.reset(); // unregisters on the Java side, then closes
    // The callback handle is replaced by 0, which the bridge test for dropped callbacks uses as a
    // handle that reaches no socket.
    EXPECT_EQ(bridgeScript.LastArgs("registerCallBack"), std::vector<std::string>{"0"});
    server.send(conn, "late");
    // Once the server has seen the end, neither the late text nor a close event may have reached
    // the recorder.
    ASSERT_TRUE(server.waitOpen(0, kWait));
    EXPECT_EQ(recorder.log.Events(), std::vector<std::string>{"open:42"});
}

} // namespace
