// The socket's status machine, reconnect policy and heartbeat, over a bridge the test plays.
#include "SocketSupport.h"

#include "QVFramework/socket/CQVSocket.h"

#include <gtest/gtest.h>

#include <memory>

using QVFramework::CQVSocket;
using sockettest::FakeBridge;
using sockettest::RecordingSocketHandler;

namespace {

// The test plays the platform: it calls bridge->handler, the socket's own callback side, directly,
// so the status can be checked as soon as the call returns. The recorder collects what the owner
// would hear, and the replaced sleeper notes the retry waits without spending the time.
class SocketStateTest : public ::testing::Test
{
protected:
    // May be called repeatedly in a test. The socket and bridge are then new, with an empty call
    // list, but the recorder and the noted sleeps carry on from before.
    void Make(bool heartBeat = false)
    {
        bridge = new FakeBridge();
        socket.reset(new CQVSocket(7, heartBeat, bridge));
        socket->RegisterSocketHandler(&handler);
        socket->SetSleeper([this](unsigned int ms) { sleeps.push_back(ms); });
    }
    void Open()
    {
        socket->OpenSocketChannel("ws://127.0.0.1:1");
        bridge->handler->OnConnectDidOpen();
    }
    std::vector<std::string> Events() { return handler.log.Events(); }

    FakeBridge* bridge = nullptr;
    RecordingSocketHandler handler;
    std::unique_ptr<CQVSocket> socket;
    std::vector<unsigned int> sleeps;
};

TEST_F(SocketStateTest, RegistersItselfWithTheBridgeAndSendsNothingUntilOpen)
{
    Make();
    ASSERT_NE(bridge->handler, nullptr);
    EXPECT_EQ(socket->GetStatus(), CQVSocket::eIdle);
    socket->Send("early");
    socket->OpenSocketChannel("ws://h:1");
    socket->Send("still connecting");
    // Covers both sends: the one while idle and the one between the connect call and the open
    // callback.
    EXPECT_EQ(bridge->Count("send:"), 0);
    bridge->handler->OnConnectDidOpen();
    socket->Send("now");
    EXPECT_EQ(bridge->calls.back(), "send:now");
    EXPECT_EQ(socket->GetStatus(), CQVSocket::eConnect);
    EXPECT_EQ(Events(), std::vector<std::string>{"open:7"});
}

TEST_F(SocketStateTest, DropWhileOpenReconnectsThreeTimesThenGivesUp)
{
    Make();
    Open();
    bridge->handler->OnCloseWithCode(1006); // the open connection dropped: at once
    EXPECT_EQ(socket->GetStatus(), CQVSocket::eReconnecting);
    socket->Send("during reconnect");
    EXPECT_EQ(bridge->Count("send:"), 0);
    bridge->handler->OnFailWithError(1); // each failed attempt waits the interval first
    bridge->handler->OnFailWithError(1);
    bridge->handler->OnFailWithError(1);
    // One connect for the open, one at once after the drop, and one after each of the first two
    // failures. The third failure finds the three retries used up and is the one reported, though
    // its wait is still noted below.
    EXPECT_EQ(bridge->Count("connect:"), 4);
    EXPECT_EQ(sleeps, (std::vector<unsigned int>{1000, 1000, 1000}));
    EXPECT_EQ(socket->GetStatus(), CQVSocket::eDisconnected);
    EXPECT_EQ(Events(), (std::vector<std::string>{"open:7", "reconnecting:7", "fail:7:1"}));

    // A later open starts again with a fresh count.
    socket->OpenSocketChannel("ws://127.0.0.1:1");
    EXPECT_EQ(socket->GetRetryCount(), 0);
    bridge->handler->OnFailWithError(1);
    // A count left over from the earlier drop would already be at the limit, and this failure
    // would end the attempts.
    EXPECT_EQ(socket->GetRetryCount(), 1);
}

TEST_F(SocketStateTest, FirstOpenThatFailsRetriesWithoutReconnectingCallback)
{
    Make();
    socket->SetRetryMax(1);
    socket->SetRetryInterval(25);
    socket->OpenSocketChannel("ws://127.0.0.1:1");
    bridge->handler->OnFailWithError(1);
    bridge->handler->OnFailWithError(1);
    // The open and its single retry. A connection that was never open has nothing to reconnect in
    // the owner's eyes, so the handler hears just the final failure.
    EXPECT_EQ(bridge->Count("connect:"), 2);
    EXPECT_EQ(sleeps, std::vector<unsigned int>{25});
    EXPECT_EQ(Events(), std::vector<std::string>{"fail:7:1"});
}

// After the owner's close the bridge may answer with a close or with a failure, and both must end
// in eDisconnected without a new connect. The bridge reports failure 1, but the handler receives
// 2, which sets it apart from a connection that ran out of retries.
TEST_F(SocketStateTest, OwnerCloseEndsWithCloseOrFailureAndNoReconnect)
{
    struct Case
    {
        const char* name;
        bool failure;
        const char* expected;
    } cases[] = {{"bridge close", false, "close:7"}, {"bridge failure", true, "fail:7:2"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the rows, so the previous row's events must go before the new
        // socket opens.
        handler.log.Clear();
        Make();
        Open();
        socket->CloseSocketChannel();
        EXPECT_EQ(socket->GetStatus(), CQVSocket::eDisconnecting);
        EXPECT_EQ(bridge->calls.back(), "close");
        if (c.failure)
            bridge->handler->OnFailWithError(1);
        else
            bridge->handler->OnCloseWithCode(1000);
        EXPECT_EQ(socket->GetStatus(), CQVSocket::eDisconnected);
        EXPECT_EQ(bridge->Count("connect:"), 1);
        EXPECT_EQ(Events(), (std::vector<std::string>{"open:7", c.expected}));
        socket->CloseSocketChannel(); // not open: nothing
        EXPECT_EQ(bridge->Count("close"), 1);
    }
}

// Codes 4 and 5 are handled unlike 1: no event, no retry and no change of status, but the
// heartbeat stops.
TEST_F(SocketStateTest, PlatformFailureCodesLeaveTheSocketOpen)
{
    for (int code : {4, 5})
    {
        SCOPED_TRACE(code);
        handler.log.Clear();
        Make(true);
        Open();
        // Checked first, so that the later check shows the failure stopped the heartbeat.
        ASSERT_TRUE(socket->GetHeartBeat()->IsStarted());
        bridge->handler->OnFailWithError(code);
        EXPECT_EQ(socket->GetStatus(), CQVSocket::eConnect);
        EXPECT_FALSE(socket->GetHeartBeat()->IsStarted());
        EXPECT_EQ(Events(), std::vector<std::string>{"open:7"});
    }
}

TEST_F(SocketStateTest, TextGoesToTheHandlerUnchanged)
{
    Make();
    Open();
    // Shaped like a heartbeat echo, but it must still reach the handler as it came.
    bridge->handler->OnReceiveMessage("{\"typ\":2,\"val\":\"1\"}");
    bridge->handler->OnReceiveMessage("not json");
    EXPECT_EQ(Events(), (std::vector<std::string>{"open:7", "text:7:{\"typ\":2,\"val\":\"1\"}", "text:7:not json"}));
}

TEST_F(SocketStateTest, WithoutHeartBeatNoBeatAndIntervalIgnored)
{
    Make(false);
    EXPECT_EQ(socket->GetHeartBeat(), nullptr);
    // There is no heartbeat object to take the value, so the call must do nothing.
    socket->SetHeartBeatInterval(5);
    Open();
    EXPECT_EQ(bridge->Count("send:"), 0);
}

class HeartBeatTest : public SocketStateTest
{
protected:
    // The interval of one hour and the test's clock are set before Open, because opening starts
    // the heartbeat. The beat pointer belongs to the socket and is valid as long as the socket is.
    void SetUp() override
    {
        Make(true);
        beat = socket->GetHeartBeat();
        // The timer never fires during the test; cycles are driven by hand.
        socket->SetHeartBeatInterval(3600 * 1000);
        beat->SetClock([this] { return now; });
        Open();
    }
    CQVSocket::CQVSocketHeartBeat* beat = nullptr;
    // The clock in seconds, moved by the tests alone. Its value becomes the val of a beat, here
    // "1000".
    long long now = 1000;
};

// The score is settled before the new beat counts: the first cycle finds nothing unanswered and
// stays at 100, the second finds one beat and drops to 90. The cost is per cycle, not per beat, so
// two unanswered beats in the third cycle give 80 and not 70.
TEST_F(HeartBeatTest, UnansweredBeatsCostTenPointsPerCycleUntilReconnect)
{
    std::vector<int> scores;
    for (int cycle = 0; cycle < 4; ++cycle)
    {
        beat->Cycle();
        scores.push_back(beat->GetScore());
        // Gives the next beat its own val; beats within the same second share one entry.
        ++now;
    }
    EXPECT_EQ(scores, (std::vector<int>{100, 90, 80, 70}));
    EXPECT_EQ(bridge->Count("send:"), 4);
    // Entry 0 is the connect call, so the first beat is entry 1.
    EXPECT_EQ(bridge->calls[1], "send:{\"typ\":1,\"val\":\"1000\"}");
    beat->Cycle(); // score 60: not healthy
    EXPECT_EQ(Events(), (std::vector<std::string>{"open:7", "reconnecting:7"}));
    EXPECT_EQ(bridge->Count("connect:"), 2);
    EXPECT_EQ(socket->GetStatus(), CQVSocket::eReconnecting);
    EXPECT_FALSE(beat->IsStarted());
}

// The rows run against the same outstanding beat, so the matching echo must come last. The rows
// before it each fail in one way, by value, type or form, and must leave the count at 1.
TEST_F(HeartBeatTest, EchoClearsItsBeatOnlyWhenItMatches)
{
    beat->Cycle();
    beat->Cycle(); // same second: one entry
    EXPECT_EQ(beat->GetOutstandingCount(), 1u);
    struct Case
    {
        const char* text;
        size_t outstanding;
    } cases[] = {
        {"{\"typ\":2,\"val\":\"999\"}", 1}, // never sent
        {"{\"typ\":2,\"val\":1000}", 1},    // not a string
        {"{\"typ\":\"2\",\"val\":\"1000\"}", 1},
        {"[1000]", 1},
        {"garbage", 1},
        {"{\"typ\":2,\"val\":\"1000\"}", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        bridge->handler->OnReceiveMessage(c.text);
        EXPECT_EQ(beat->GetOutstandingCount(), c.outstanding);
    }
    // The second cycle found the first beat unanswered and took ten points. The echo clears the
    // entry but does not itself give the points back.
    EXPECT_EQ(beat->GetScore(), 90);
}

// The clock stands still, so the beats share one entry, yet each further cycle still costs ten
// points. The fifth reaches 60 and asks for a reconnect; with no retries allowed it fails at once,
// with code 3 in place of the 1 used for failed connections.
TEST_F(HeartBeatTest, HeartBeatOutOfRetriesFailsWithThree)
{
    socket->SetRetryMax(0);
    for (int i = 0; i < 5; ++i)
        beat->Cycle();
    EXPECT_EQ(Events(), (std::vector<std::string>{"open:7", "reconnecting:7", "fail:7:3"}));
    EXPECT_EQ(socket->GetStatus(), CQVSocket::eDisconnected);
}

} // namespace
