// The chat-room client against the test server's chat rooms, over the Java socket bridge.
#include "SocketSupport.h"

#include "QVFramework/chat/CQVChatClient.h"
#include "QVFramework/http/CQVHttp.h"
#include "QVFramework/socket/CQVSocket.h"
#include "QVFramework/util/QVUtility.h"
#include "QVFramework/util/Singleton.h"
#include "testserver/ChatServer.h"

#include "FelthavenSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using QVFramework::CQVChatClient;
using QVFramework::IQVChatClient;
using sockettest::RecordingChatHandler;

namespace {

const long long kRoom = 6000000001LL; // above 2^32: stays 64-bit

// Polls a condition on state the client changes on its own threads; bounded.
template <class F>
bool Eventually(F f, int millis = 10000)
{
    // One poll per millisecond of sleep, so the limit is at least that long in real time. The
    // condition runs without a lock, so it has to read through calls that lock for themselves.
    for (int i = 0; i < millis; ++i)
    {
        if (f())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look, for a change made during the final sleep.
    return f();
}

class ChatClientTest : public ::testing::Test
{
protected:
    // The server starts first because the client is built with its address. Http, clock and socket
    // factory are set before a test joins a room.
    void SetUp() override
    {
        chat.start();
        http.Start();
        client.reset(new CQVChatClient(chat.apiBaseUrl()));
        client->SetHttp(&http);
        // The client reads time from the fixture, so a queued fetch falls due when a test moves
        // the clock and not by waiting. The value is atomic because the client reads it on its own
        // threads.
        client->SetClock([this] { return now.load(); });
        // Short pauses between the socket's own reconnects.
        client->SetSocketFactory([](const long long& rid) {
            QVFramework::CQVSocket* s = new QVFramework::CQVSocket(rid, false);
            s->SetRetryInterval(10);
            return s;
        });
    }
    void TearDown() override
    {
        // The client goes first: it still points at the http object, the handler and the clock in
        // this fixture.
        client.reset();
        chat.stop();
        http.Stop();
    }
    IQVChatClient::ChatroomInfoParam Room(const std::string& token = "tok-1")
    {
        IQVChatClient::ChatroomInfoParam r;
        r.roomId = kRoom;
        r.token = token;
        r.name = "Ann";
        r.uid = "u-me";
        r.host = "127.0.0.1";
        r.port = chat.port();
        return r;
    }
    void JoinAndLogin()
    {
        client->JoinRoom(Room(), &handler);
        // A failed assertion here leaves this helper and marks the test as failed, but the calling
        // test carries on.
        ASSERT_TRUE(handler.log.WaitFor(Login()));
    }
    static std::string Login() { return "login:" + std::to_string(kRoom); }
    // One string per message, type and text: 202:two for something said, 201: for a join, which
    // has no text.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (const auto& m : handler.Messages())
            out.push_back(std::to_string(static_cast<int>(m.type)) + ":" + m.message);
        return out;
    }
    // One step is larger than the fetch delay, so a fetch queued before it is due after it.
    void AdvanceFetchClock() { now += 3100000; }

    testserver::ChatServer chat;
    QVFramework::CQVHttp http;
    std::atomic<long long> now{1000000000};
    RecordingChatHandler handler;
    // Declared last and so destroyed first, before the members it points to.
    std::unique_ptr<CQVChatClient> client;
};

TEST_F(ChatClientTest, JoinWithHistoryDeliversOldestFirstThenTheJoin)
{
    // Of nine old messages the join brings the latest five, 5 to 9. The join itself is event 10,
    // which makes six messages and a lastDelivered of 10.
    chat.seed(kRoom, 9);
    JoinAndLogin();
    ASSERT_TRUE(Eventually([&] { return handler.Messages().size() >= 6; }));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"202:message 5", "202:message 6", "202:message 7", "202:message 8",
                                                 "202:message 9", "201:"}));
    // The handler can rely on this order: it hears of the login before it gets a first message.
    EXPECT_EQ(handler.log.Events().front(), Login()) << "the login comes before the events";
    for (const auto& m : handler.Messages())
        EXPECT_EQ(m.roomId, kRoom);
    ASSERT_EQ(chat.received(101).size(), 1u);
    const Json::Value join = chat.received(101)[0];
    EXPECT_EQ(join["usr"].asString(), "Ann");
    EXPECT_EQ(join["uid"].asString(), "u-me");
    EXPECT_EQ(join["user_token"].asString(), "tok-1");
    EXPECT_EQ(join["rid"].asInt64(), kRoom);
    EXPECT_EQ(client->GetStatus(kRoom), IQVChatClient::eLoggedIn);
    EXPECT_EQ(client->GetDelivery(kRoom).lastDelivered, 10);
}

TEST_F(ChatClientTest, WithheldEventIsFetchedAfterTheDelayAndAgainUntilItComes)
{
    JoinAndLogin(); // the join is event 1
    // Waits until event 1 is through, so that the withheld event is certain to be number 2.
    ASSERT_TRUE(Eventually([&] { return handler.Messages().size() == 1; }));
    chat.withhold(kRoom, 2);
    chat.ignoreFetch(kRoom, 2, 1); // the first request for it gets no answer
    chat.say(kRoom, "Bob", "u-bob", "two");
    chat.say(kRoom, "Bob", "u-bob", "three");
    // Event 3 has arrived but is held back, because 2 is missing after 1. The gap queues one
    // fetch.
    ASSERT_TRUE(Eventually([&] { return client->GetDelivery(kRoom).pending.count(3) == 1; }));
    EXPECT_EQ(client->GetPendingFetchCount(), 1u);
    EXPECT_EQ(chat.fetchesOf(kRoom, 2), 0) << "not before the delay";

    AdvanceFetchClock();
    // 104 is the fetch request, and its txid names the missing event.
    ASSERT_TRUE(chat.waitReceived(104, 1, 10000));
    EXPECT_EQ(chat.received(104)[0]["txid"].asInt64(), 2);
    EXPECT_EQ(handler.Messages().size(), 1u) << "3 waits for 2";

    // The repeat is due one delay after the first request went out; that moment is the
    // dispatcher's, so the clock moves on until the repeat is seen.
    for (int i = 0; i < 200 && !chat.waitReceived(104, 2, 50); ++i)
        AdvanceFetchClock();
    ASSERT_EQ(chat.received(104).size(), 2u);
    // The answer to the repeat fills the gap: 2 is delivered and the waiting 3 follows, which
    // makes three messages with the join.
    ASSERT_TRUE(Eventually([&] { return handler.Messages().size() == 3; }));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"201:", "202:two", "202:three"}));
    ASSERT_TRUE(Eventually([&] { return client->GetPendingFetchCount() == 0; }));
    // With the gap filled another jump of the clock must send nothing, so the count stays at two
    // requests, the unanswered one included.
    AdvanceFetchClock();
    EXPECT_EQ(chat.fetchesOf(kRoom, 2), 2);
}

TEST_F(ChatClientTest, DuplicateEventIsDeliveredOnce)
{
    JoinAndLogin();
    chat.duplicate(kRoom, 2);
    chat.say(kRoom, "Bob", "u-bob", "twice");
    // A second line gives the wait an end, and the exact comparison then shows that the first one
    // came through once.
    chat.say(kRoom, "Bob", "u-bob", "after");
    ASSERT_TRUE(Eventually([&] { return handler.Messages().size() >= 3; }));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"201:", "202:twice", "202:after"}));
}

TEST_F(ChatClientTest, ErrorRepliesMapToFailuresAndEndTheRoom)
{
    struct Case
    {
        const char* name;
        bool blockUser;
        int error;
    } cases[] = {{"token refused", false, 1}, {"user blocked", true, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases share one handler and one room, so the log is emptied for the exact
        // comparison at the end of the loop.
        handler.log.Clear();
        // A token of its own for the refusal: the blocked user joins with tok-1, so the second
        // case fails because of the user and not the token.
        const std::string token = std::string("bad-") + c.name;
        if (c.blockUser)
            chat.blockUser("u-me");
        else
            chat.refuseToken(token);
        client->JoinRoom(Room(c.blockUser ? "tok-1" : token), &handler);
        const std::string fail = "fail:" + std::to_string(kRoom) + ":" + std::to_string(c.error);
        ASSERT_TRUE(handler.log.WaitFor(fail));
        // The failure ends the room inside the client, which is what lets the next case join the
        // same id again.
        EXPECT_FALSE(client->HasRoom(kRoom));
        client->Send("into the void", kRoom, ""); // no socket, no handler: only logged
        // Exactly one event: no login came before the failure, and the Send afterwards reported
        // nothing.
        EXPECT_EQ(handler.log.Events(), std::vector<std::string>{fail});
    }
}

// Notes the thread of its bridge callbacks and the thread it is deleted on.
class WatchedSocket : public QVFramework::CQVSocket
{
public:
    // Owned by the test, because it is read after the socket is gone.
    struct Threads
    {
        std::mutex mutex;
        std::vector<std::thread::id> callbacks;
        std::thread::id deletedOn;
        bool deleted = false;
    };
    WatchedSocket(long long rid, Threads* t) : CQVSocket(rid, false), m_threads(t) {}
    ~WatchedSocket() override
    {
        std::lock_guard<std::mutex> lock(m_threads->mutex);
        m_threads->deletedOn = std::this_thread::get_id();
        m_threads->deleted = true;
    }
    void OnReceiveMessage(const std::string& text) override
    {
        {
            // The lock ends before the base call. That call runs the client's handling, which can
            // lead to the socket's deletion, and the destructor takes this same mutex.
            std::lock_guard<std::mutex> lock(m_threads->mutex);
            m_threads->callbacks.push_back(std::this_thread::get_id());
        }
        CQVSocket::OnReceiveMessage(text);
    }
    void OnCloseWithCode(int code) override
    {
        {
            // Noted before the base call, since the room ends inside that call.
            std::lock_guard<std::mutex> lock(m_threads->mutex);
            m_threads->callbacks.push_back(std::this_thread::get_id());
        }
        CQVSocket::OnCloseWithCode(code);
    }

private:
    Threads* m_threads;
};

TEST_F(ChatClientTest, RoomEndedInsideItsSocketsCallbackDeletesTheSocketElsewhere)
{
    WatchedSocket::Threads threads;
    // Replaces the fixture's factory, and has to do so before the join that creates the socket.
    client->SetSocketFactory([&threads](const long long& rid) { return new WatchedSocket(rid, &threads); });
    JoinAndLogin();
    client->LeaveRoom(kRoom, ""); // the room ends inside the socket's close callback
    ASSERT_TRUE(handler.log.WaitFor("logout:" + std::to_string(kRoom)));
    // The logout can be reported before the socket is deleted, so the deletion gets its own wait.
    // It also keeps the local threads object alive until the destructor has written to it.
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard<std::mutex> lock(threads.mutex);
        return threads.deleted;
    }));
    std::lock_guard<std::mutex> lock(threads.mutex);
    ASSERT_FALSE(threads.callbacks.empty());
    // Deleting a socket on a thread that runs its callbacks could destroy it beneath its own call,
    // so no callback thread may match.
    for (const std::thread::id& t : threads.callbacks)
        EXPECT_NE(t, threads.deletedOn);
    EXPECT_NE(threads.deletedOn, std::this_thread::get_id());
}

TEST_F(ChatClientTest, LeaveCompletesWhenTheServerConfirmsAndTheSocketCloses)
{
    JoinAndLogin();
    client->Send("hello", kRoom, "c1");
    ASSERT_TRUE(chat.waitReceived(102, 1, 10000));
    // 102 is a chat line, and the third argument of Send travels in its custom field.
    EXPECT_EQ(chat.received(102)[0]["custom"].asString(), "c1");
    client->LeaveRoom(kRoom, "");
    ASSERT_TRUE(handler.log.WaitFor("logout:" + std::to_string(kRoom)));
    EXPECT_FALSE(client->HasRoom(kRoom));
    // 103 is the leave request, sent once; the room is gone by the time the logout has been
    // reported.
    EXPECT_EQ(chat.received(103).size(), 1u);
    EXPECT_EQ(handler.log.Count(Login()), 1);
}

TEST_F(ChatClientTest, SameDisplayNameWithAnotherUserIdCannotFakeOurJoinOrLeave)
{
    JoinAndLogin();
    // A leave (203) and a join (201) under our display name but with another user id. The client
    // has to compare the id: by name alone the first would log us out and the second would count
    // as a new login.
    chat.inject(kRoom, 203, "Ann", "u-impostor");
    chat.inject(kRoom, 201, "Ann", "u-impostor");
    // Sent last as a marker: once it is delivered, the two injected events have been handled too.
    chat.say(kRoom, "Bob", "u-bob", "still here");
    ASSERT_TRUE(Eventually([&] { return handler.Messages().size() >= 4; }));
    // The injected events still reach the handler as ordinary messages; they just leave our own
    // state alone.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"201:", "203:", "201:", "202:still here"}));
    EXPECT_EQ(handler.log.Count(Login()), 1);
    EXPECT_EQ(client->GetStatus(kRoom), IQVChatClient::eLoggedIn);
    EXPECT_EQ(chat.members(kRoom), 1u) << "our socket stays open";
    EXPECT_EQ(handler.log.Count("logout:" + std::to_string(kRoom)), 0);
}

TEST_F(ChatClientTest, RecoveryThroughTheLookupKeepsWhatWasDelivered)
{
    chat.seed(kRoom, 3);
    chat.ignoreResume(true); // the next join gets the old events again
    JoinAndLogin();
    // Three old messages and our join, so event 4 is the latest delivered before the connection
    // ends.
    ASSERT_TRUE(Eventually([&] { return handler.Messages().size() == 4; }));
    chat.sockets().refuse(4); // the socket's three reconnects and the lookup's open
    // The connection ends with a close frame: a bare TCP drop that closely follows a frame is at
    // times never reported by the JVM's web-socket client (its own drop tests are the bridge's).
    chat.sockets().closeAll(1011);
    // The second login in the log is the one after the recovery.
    ASSERT_TRUE(handler.log.WaitFor(Login(), 2));
    ASSERT_TRUE(Eventually([&] { return handler.Messages().size() >= 5; }));
    // The four refusals cover three reconnects and the first open after the lookup; the next
    // attempt gets through without a second lookup.
    EXPECT_EQ(chat.lookups(), 1);
    EXPECT_EQ(client->GetLookupCount(kRoom), 1);
    EXPECT_EQ(chat.lookupAgents().at(0), FH_CHAT_USER_AGENT);
    // The server sends the old events again, but those up to 4 were already delivered, so just the
    // new join is added.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"202:message 1", "202:message 2", "202:message 3", "201:", "201:"}));
    // Several attempts were made, yet the handler hears of the reconnecting once.
    EXPECT_EQ(handler.log.Count("reconnecting:" + std::to_string(kRoom)), 1);
    EXPECT_EQ(chat.received(101).back()["txid"].asInt64(), 4) << "the rejoin names the latest txid";
}

TEST_F(ChatClientTest, FailedLookupsEndTheRoomWithErrorFive)
{
    struct Case
    {
        const char* name;
        // 100 is far more than the three lookups the client makes, so the server does not run out
        // of failures.
        int failures;
        const char* status;
        long long rid;
    } cases[] = {
        {"server error", 100, "SUCCESS", 0},
        {"status other than success", 0, "NO_ROOM", 0},
        {"reply for another room", 0, "SUCCESS", kRoom + 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        handler.log.Clear();
        // The server's count runs on through the cases, so each one compares with its own start.
        const int before = chat.lookups();
        // Lifts the refusal that the previous case left on; without this the next login could not
        // succeed.
        chat.sockets().refuse(0);
        JoinAndLogin();
        chat.failLookups(c.failures);
        chat.setLookupStatus(c.status);
        chat.setLookupRid(c.rid);
        // From here connections are refused, so the socket's reconnects fail and the client has to
        // turn to the lookup.
        chat.sockets().refuse(-1);
        chat.sockets().closeAll(1011); // not a bare drop: see the recovery test above
        ASSERT_TRUE(handler.log.WaitFor("fail:" + std::to_string(kRoom) + ":5"))
            << ::testing::PrintToString(handler.log.Events()) << " lookups " << chat.lookups() - before << " status "
            << client->GetStatus(kRoom) << " count " << client->GetLookupCount(kRoom);
        // Three lookups, then the client gives up with error 5.
        EXPECT_EQ(chat.lookups() - before, 3);
        EXPECT_FALSE(client->HasRoom(kRoom));
        EXPECT_FALSE(client->HasRoom(kRoom + 1)) << "a reply never makes a room";
    }
}

TEST_F(ChatClientTest, WithoutAnHttpClientTheRecoveryFailsTheRoom)
{
    // Checked first because the test is about a client with no http at all, neither its own nor a
    // shared one.
    ASSERT_EQ(QVFramework::Singleton<QVFramework::QVUtility>::Instance()->GetQVHttp(), nullptr)
        << "this binary installs no shared client";
    client.reset(new CQVChatClient(chat.apiBaseUrl())); // no SetHttp
    // The new client has none of the fixture's settings, so the short retry pause has to be set
    // again.
    client->SetSocketFactory([](const long long& rid) {
        QVFramework::CQVSocket* s = new QVFramework::CQVSocket(rid, false);
        s->SetRetryInterval(10);
        return s;
    });
    JoinAndLogin();
    chat.sockets().refuse(-1);
    chat.sockets().closeAll(1011);
    ASSERT_TRUE(handler.log.WaitFor("fail:" + std::to_string(kRoom) + ":5"))
        << ::testing::PrintToString(handler.log.Events());
    EXPECT_FALSE(client->HasRoom(kRoom));
    // The room ends with the same error 5 as after failed lookups, but no request reached the
    // server.
    EXPECT_EQ(chat.lookups(), 0);
}

TEST_F(ChatClientTest, LeavingRoomCancelsItsFetches)
{
    JoinAndLogin();
    chat.withhold(kRoom, 2);
    chat.say(kRoom, "Bob", "u-bob", "two");
    chat.say(kRoom, "Bob", "u-bob", "three");
    // Event 3 without 2 queues a fetch; the test goes on once it is there, so the leave really has
    // something to cancel.
    ASSERT_TRUE(Eventually([&] { return client->GetPendingFetchCount() == 1; }));
    client->LeaveRoom(kRoom, "");
    ASSERT_TRUE(handler.log.WaitFor("logout:" + std::to_string(kRoom)));
    // The fetch may be dropped a little after the logout is reported, hence the poll.
    EXPECT_TRUE(Eventually([&] { return client->GetPendingFetchCount() == 0; }));
    AdvanceFetchClock();
    EXPECT_EQ(chat.fetchesOf(kRoom, 2), 0);
}

TEST_F(ChatClientTest, DestroyingTheClientWithAFetchQueuedSendsNothingMore)
{
    JoinAndLogin();
    chat.withhold(kRoom, 2);
    chat.say(kRoom, "Bob", "u-bob", "two");
    chat.say(kRoom, "Bob", "u-bob", "three");
    ASSERT_TRUE(Eventually([&] { return client->GetPendingFetchCount() == 1; }));
    // Taken before the destruction, to show that tearing the client down reports nothing to the
    // handler.
    const size_t events = handler.log.Events().size();
    // The fetch is still queued at this point. Moving the clock afterwards makes it overdue, so a
    // fetch that outlived the client would be sent and counted.
    client.reset();
    AdvanceFetchClock();
    EXPECT_EQ(chat.fetchesOf(kRoom, 2), 0);
    EXPECT_EQ(handler.log.Events().size(), events);
}

} // namespace
