/*
 * Runs the push notification code against a scripted Java side and a local HTTP server, and checks
 * what reaches the app's handlers and what reaches the server. The fixture points the shared
 * notification object at the server and at one recorder, which takes the callbacks of both handler
 * roles. Callbacks come in on other threads, so a test first waits for the total number it expects
 * and then reads the recorder's lists. Because the notification object outlives a single test,
 * setup empties its token and stored message, and teardown lets pending work finish before it
 * unhooks the recorder.
 */
#include "SocialSupport.h"

#include "QVFramework/notification/CQVNotification.h"
#include "QVFramework/notification/CQVNotificationServerApiUtils.h"
#include "jvmharness/StandInScript.h"
#include "testserver/NotificationApi.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace QVFramework;
using testserver::NotificationApi;

namespace {

class PushRecorder : public IQVNotificationHandler, public IQVReceiveNotificationHandler
{
public:
    void OnRegisterDevice(ERequestTokenError code) override { Note([&] { registered.push_back(code); }); }
    void OnRequestToken(ERequestTokenError code, const std::string& t) override
    {
        Note([&] { tokens.push_back({code, t}); });
    }
    void OnReceiveNotification(EApplicationState state, int id, const std::string& message) override
    {
        Note([&] { received.push_back({state, id, message}); });
    }
    void OnResetBadgeNumber(EResetBadgeRetCode code) override { Note([&] { badges.push_back(code); }); }

    struct Received
    {
        int state, id;
        std::string message;
    };
    std::vector<int> registered, badges;
    std::vector<std::pair<int, std::string>> tokens;
    std::vector<Received> received;
    // Thread of the latest callback, overwritten by the next one; tests compare it with their own
    // thread.
    std::thread::id thread;
    // Counts callbacks of all four kinds together, so a notification followed by its badge reset
    // makes 2.
    socialtest::Arrivals arrivals;
    std::mutex mutex;

private:
    // Records first and signals second: once WaitFor(n) returns, n callbacks are already in the
    // lists. The inner scope frees the mutex before the signal, so a woken test can take it at
    // once.
    template <class F>
    void Note(F&& f)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            f();
            thread = std::this_thread::get_id();
        }
        arrivals.Arrive();
    }
};

// Teardown searches the log for this text, so it has to be distinctive enough not to turn up there
// by chance.
const char* const kToken = "push-token-5f1e-secret";

class PushNotifications : public ::testing::Test
{
protected:
    void SetUp() override
    {
        push.Reset();
        server.start();
        note = CQVNotification::GetInstance();
        note->RegisterNotificationHandler(&rec);
        note->RegisterReceiveNotificationHandler(&rec);
        note->SetServerApiHost("127.0.0.1:" + std::to_string(server.port()));
        note->SetAppId("felthaven-app");
        // This is 2^32 + 15: cut to 32 bits it would become 15, and the upload test would show it.
        note->SetUserId("4294967311");
        note->SetOpenUdid("open-udid-1");
        note->SetUserAgent("BJ/1.0 (stand-in)");
        note->SetToken("");
        note->ClearStoredPushNotitication(); // nothing left from an earlier test
        // Cleared last, so the token search in TearDown covers this test's own lines.
        socialtest::ClearCapturedLog();
    }
    // The order matters: the Java side goes quiet, then the server requests are released, and then
    // the handlers are taken away, because the recorder dies with the fixture. The log is searched
    // at the end so that late lines count too.
    void TearDown() override
    {
        ASSERT_TRUE(push.AwaitIdle());
        ASSERT_TRUE(CQVNotificationServerApiUtils::WaitForReleased(socialtest::kBoundMs));
        note->RegisterNotificationHandler(nullptr);
        note->RegisterReceiveNotificationHandler(nullptr);
        note->SetToken("");
        EXPECT_EQ(socialtest::CapturedLog().find(kToken), std::string::npos) << "the token reached the log";
    }

    // A notification as the device delivers it, on a Java thread.
    void Deliver(int state, int id, const std::string& message)
    {
        // The values travel as one comma-separated string with the message last, such as
        // 0,7,first.
        push.Act("notify", std::to_string(state) + "," + std::to_string(id) + "," + message);
        // Covers the Java side alone; the reply to a badge reset can still be on its way, so tests
        // wait on the arrivals as well.
        ASSERT_TRUE(push.AwaitIdle());
    }

    jvmharness::StandInScript push{"org/qvframework/qvnotification/CQVNotificationCpp2Java"};
    testserver::TestServer server;
    // Initialised from server, which must therefore stay declared above it.
    NotificationApi& api = server.install<NotificationApi>();
    CQVNotification* note = nullptr;
    PushRecorder rec;
};

TEST_F(PushNotifications, BackgroundNotificationWithATokenSendsOneBadgeReset)
{
    note->SetToken(kToken);
    Deliver(0, 42, "{\"notice_id\":\"3\"}");
    ASSERT_TRUE(rec.arrivals.WaitFor(2)); // the notification, then the reset's outcome
    ASSERT_EQ(rec.received.size(), 1u);
    EXPECT_EQ(rec.received[0].id, 42);
    EXPECT_EQ(rec.received[0].message, "{\"notice_id\":\"3\"}");
    EXPECT_EQ(rec.badges, std::vector<int>{0});
    auto seen = api.seen(NotificationApi::kResetBadgePath);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].formOk) << seen[0].formError;
    // msg_id is the notification's own id, 42, and not the notice_id 3 inside the message.
    // Comparing the whole map also catches an extra field.
    EXPECT_EQ(seen[0].fields, (std::map<std::string, std::string>{{"app_id", "felthaven-app"}, {"msg_id", "42"}, {"token", kToken}}));
    // -1 means nothing is stored: with a token at hand the reset was sent instead.
    EXPECT_EQ(note->GetStoredMessageId(), -1);
}

// Without a token a background notification is kept for later, and a newer one replaces it: 7 is
// stored, then 8.
TEST_F(PushNotifications, WithoutATokenTheLatestIsStoredReplayedOnceThenGone)
{
    Deliver(0, 7, "first");
    Deliver(0, 8, "second");
    EXPECT_EQ(note->GetStoredMessageId(), 8);
    EXPECT_EQ(note->GetStoredMessage(), "second");
    EXPECT_EQ(api.count(NotificationApi::kResetBadgePath), 0u);

    // The token must be set before the clear, since the clear replays the stored message and the
    // replay needs a token for its badge reset.
    note->SetToken(kToken);
    note->ClearStoredPushNotitication();
    EXPECT_EQ(note->GetStoredMessageId(), -1);
    ASSERT_TRUE(rec.arrivals.WaitFor(4)); // two stored, the replay, its reset
    note->ClearStoredPushNotitication();  // nothing left to replay
    // Waits out any request the second clear might have started, so that the count of one below
    // means something.
    ASSERT_TRUE(CQVNotificationServerApiUtils::WaitForReleased(socialtest::kBoundMs));
    auto seen = api.seen(NotificationApi::kResetBadgePath);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].fields["msg_id"], "8");
    ASSERT_EQ(rec.received.size(), 3u);
    EXPECT_EQ(rec.received[2].state, 0);
    EXPECT_EQ(rec.received[2].message, "second");
    EXPECT_EQ(rec.badges, std::vector<int>{0});
}

// Same token as in the background test but state 1, so the state alone decides that nothing is
// sent or stored.
TEST_F(PushNotifications, ARunningAppSendsNothingButStillHearsTheNotification)
{
    note->SetToken(kToken);
    Deliver(1, 5, "hello");
    ASSERT_TRUE(rec.arrivals.WaitFor(1));
    EXPECT_EQ(rec.received.size(), 1u);
    EXPECT_EQ(rec.received[0].state, 1);
    EXPECT_EQ(note->GetStoredMessageId(), -1);
    EXPECT_EQ(api.count(NotificationApi::kResetBadgePath), 0u);
}

TEST_F(PushNotifications, AddDeviceUploadsTheSettingsAndReportsRegistered)
{
    note->SetToken(kToken);
    // The argument appears in none of the uploaded fields; the token comes from SetToken.
    note->RegisterDevice("ignored");
    ASSERT_TRUE(rec.arrivals.WaitFor(1));
    EXPECT_EQ(rec.registered, std::vector<int>{1});
    EXPECT_NE(rec.thread, std::this_thread::get_id());
    auto seen = api.seen(NotificationApi::kAddDevicePath);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].formOk) << seen[0].formError;
    EXPECT_EQ(seen[0].fields, (std::map<std::string, std::string>{{"agent", "BJ/1.0 (stand-in)"},
                                                                  {"app_id", "felthaven-app"},
                                                                  {"open_udid", "open-udid-1"},
                                                                  {"platform", "1"},
                                                                  {"token", kToken},
                                                                  {"user_id", "4294967311"}}));
}

TEST_F(PushNotifications, EveryFailedReplyIsReportedOnceWithTheRequestsFailureCode)
{
    struct Case
    {
        const char* name;
        int status;
        const char* body;
        // Expected callback codes: 1 and 0 on success, 4 and 1 on failure. The 500 case carries a
        // good body, so the HTTP status has to count as well.
        int addDevice, resetBadge;
    } cases[] = {
        {"success", 200, R"({"response":{"status":"SUCCESS"}})", 1, 0},
        {"refused", 200, R"({"response":{"status":"FAIL","error_code":"102"}})", 4, 1},
        {"server error with a good body", 500, R"({"response":{"status":"SUCCESS"}})", 4, 1},
        {"no response member", 200, R"({"status":"SUCCESS"})", 4, 1},
        {"not JSON", 200, "<html>busy</html>", 4, 1},
        {"empty body", 200, "", 4, 1},
    };
    note->SetToken(kToken);
    int expected = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        server.reply(NotificationApi::kAddDevicePath, testserver::Reply::json(c.body, c.status));
        server.reply(NotificationApi::kResetBadgePath, testserver::Reply::json(c.body, c.status));
        note->RegisterDevice("");
        // Each case adds three arrivals: the registration, the notification and the reset's
        // outcome. The waits are thus for 1 and 3 in the first case, 4 and 6 in the second.
        ASSERT_TRUE(rec.arrivals.WaitFor(++expected));
        Deliver(0, 9, "m");
        expected += 2;
        ASSERT_TRUE(rec.arrivals.WaitFor(expected));
        std::lock_guard<std::mutex> lock(rec.mutex);
        EXPECT_EQ(rec.registered.back(), c.addDevice);
        EXPECT_EQ(rec.badges.back(), c.resetBadge);
    }
    // Six cases, six reports of each kind: a failure reported twice would show here even if its
    // code was right.
    EXPECT_EQ(rec.registered.size(), std::size(cases));
    EXPECT_EQ(rec.badges.size(), std::size(cases));
}

TEST_F(PushNotifications, TokenRequestIsAnsweredFromJava)
{
    // The script's answer is prepared before the request, because the reply comes from another
    // thread.
    push.Set("token", kToken);
    push.Set("tokenCode", "0");
    note->RequestDeviceToken();
    ASSERT_TRUE(push.AwaitIdle());
    ASSERT_TRUE(rec.arrivals.WaitFor(1));
    ASSERT_EQ(rec.tokens.size(), 1u);
    EXPECT_EQ(rec.tokens[0], (std::pair<int, std::string>{0, kToken}));
    EXPECT_NE(rec.thread, std::this_thread::get_id());
    EXPECT_EQ(push.Calls("RequestDeviceToken"), 1);

    note->SetToken(kToken);
    EXPECT_EQ(note->GetDeviceToken(), kToken);
}

} // namespace
