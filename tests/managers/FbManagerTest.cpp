// The Facebook manager: the log-in and user-info flow over the Java stand-in, the session
// facts it keeps, the feed-post limit on an injected clock, app requests and the request list.
#include "ManagersFixture.h"

#include "jvmharness/StandInScript.h"
#include "proto/ProtoSupport.h"
#include "QVFramework/userdefault/CQVUserDefault.h"
#include "QVFramework/facebook/IQVFacebook.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/IManagerHandler.h"
#include "QVTemplate/server/api/CServerAPIRequest.h"
#include "QVTemplate/task/CFbAcceptAllGiftsTask.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "android/ConsoleLog.h"

#include <json/json.h>

#include <atomic>

using namespace QVTemplate;
using namespace managerstest;
using QVFramework::IQVFacebook;
using QVFramework::IQVUserDefault;

namespace {

// One report as the screen received it. The AutoPtr holds a reference to the data, so a test can
// still cast and read it after delivery has finished.
struct Report
{
    int code;
    int operation;
    Poco::AutoPtr<storage::CAbstractManagerData> data;
};

// A screen: records what reaches it on the render thread and may act on it.
class Screen : public manager::IManagerHandler
{
public:
    void OnActionCompleted(int code, int operation, Poco::AutoPtr<storage::CAbstractManagerData> data) override
    {
        // The report is stored before the hook runs, so a hook that calls back into the manager
        // already finds its own report in the list.
        reports.push_back({code, operation, data});
        if (onReport)
            onReport(code, operation);
    }
    // Gives the operations in order of arrival, so one comparison checks how many reports came,
    // which ones, and in what order.
    std::vector<int> Operations() const
    {
        std::vector<int> out;
        for (const Report& r : reports)
            out.push_back(r.operation);
        return out;
    }
    std::vector<Report> reports;
    // Optional: an empty hook is skipped, because calling an empty std::function would throw. The
    // screen is a fixture member and outlives a manager made inside a test, so a hook that refers
    // to a local manager must not run after that manager is gone.
    std::function<void(int, int)> onReport;
};

// A bridge that answers nothing by itself and keeps what it was asked.
class FakeBridge : public IQVFacebook
{
public:
    // Keeps the handler the manager registers. Tests play Facebook's part by calling the On...
    // methods on this pointer, which makes the moment and the content of each answer theirs to
    // choose.
    void RegisterFacebookHandler(QVFramework::IQVFacebookHandler* h) override { handler = h; }
    void HandleOpenURL(const std::string& url) override { calls.push_back("url:" + url); }
    void HandleDidBecomeActive() override {}
    void CloseSession() override {}
    void Login(const std::vector<std::string>& permissions, bool flag) override
    {
        // Folds the flag and the number of permissions into the entry, so a login with true and an
        // empty list reads "login:true:0".
        calls.push_back(std::string("login:") + (flag ? "true" : "false") + ":" + std::to_string(permissions.size()));
    }
    void Logout() override { calls.push_back("logout"); }
    void PublishInstall() override {}
    int GetActiveSessionState() override { return state; }
    std::string GetAccessToken() override { return token; }
    void GetUserInfo(const std::vector<std::string>&) override { calls.push_back("userInfo"); }
    void GetFriendList(const std::vector<std::string>&) override {}
    void PostToWall(const TextMap&) override {}
    void SendRequest(const TextMap& params) override
    {
        calls.push_back("sendRequest");
        // The full parameters go into a separate list, so calls stays a plain record of names and
        // order while the contents can be checked field by field.
        sent.push_back(params);
    }
    void GetOutstandingRequests() override { calls.push_back("outstanding"); }
    void GetRequest(const std::string&) override {}
    void DeleteRequest(const std::string& id) override { calls.push_back("delete:" + id); }
    void GetDataWithGraphPath(const std::string&) override {}
    void PostWithGraphPath(const std::string& path, const TextMap& params) override
    {
        calls.push_back("post:" + path);
        posted.push_back(params);
    }
    // This and the overrides below stay empty: the fake passes no answer through them. Tests call
    // the methods of the same names on the handler instead.
    void OnSessionStateChanged(const Status&, QVFramework::QVFacebook::EQVFBSessionState) override {}
    void OnUserInfoReceived(const Status&, const TextMap&) override {}
    void OnFriendListReceived(const Status&, const std::vector<TextMap>&) override {}
    void OnWallPosted(const Status&, const std::string&, const std::string&) override {}
    void OnRequestSent(const Status&, const std::string&, const std::string&) override {}
    void OnOutstandingRequestsReceived(const Status&, const std::vector<QVFramework::QVFacebook::CQVFBAppRequest>&) override {}
    void OnRequestReceived(const Status&, const QVFramework::QVFacebook::CQVFBAppRequest&) override {}
    void OnRequestDeleted(const Status&) override {}
    void OnGraphDataReceived(const Status&, const std::string&) override {}
    void OnGraphDataPosted(const Status&, const std::string&) override {}

    QVFramework::IQVFacebookHandler* handler = nullptr;
    // State 3 together with a non-empty token makes the manager behave as logged in. The tests
    // take away one at a time: state 2 stops AutoFeed, and an empty token stops the request calls
    // and the logout.
    int state = 3;
    std::string token = "fb-token-of-the-fake";
    std::vector<std::string> calls;
    std::vector<TextMap> sent;
    std::vector<TextMap> posted;
};

// Numbers the store files, starting from fb-1.db. Each FreshStore call gets a name of its own
// within the process, so keys written through one store do not turn up in the next.
std::atomic<int> g_storeSerial{0};

Poco::SharedPtr<IQVUserDefault> FreshStore()
{
    return new QVFramework::CQVUserDefault(prototest::ScratchDir() + "/fb-" + std::to_string(++g_storeSerial) + ".db", "");
}

// A key that cannot be read comes back as "<missing>", which keeps "was not written" apart from
// "was written as an empty text".
std::string Text(Poco::SharedPtr<IQVUserDefault> store, int key)
{
    std::string v;
    return store->GetString(key, v) ? v : "<missing>";
}

// Adds a store, a registered screen and a movable clock to the base fixture. A test gets its
// manager from WithFake, feeds answers in through fake->handler, then calls Delivered to run the
// render thread's queue until the screen has its reports.
class FbManagerTest : public ManagersTest
{
protected:
    void SetUp() override
    {
        // The base goes first because it creates the message manager the screen registers with and
        // the group that Wire hands over.
        ManagersTest::SetUp();
        store = FreshStore();
        messages->RegManagerHandler(&screen);
    }
    void TearDown() override
    {
        // The screen leaves the message manager before the base teardown runs its remaining ticks
        // and before the fixture destroys the screen.
        messages->UnRegManagerHandler(&screen);
        ManagersTest::TearDown();
    }
    // A manager over the fake bridge, wired as the core wires it.
    Poco::AutoPtr<manager::CFbManager> WithFake()
    {
        // The plain pointer is a side door to an object the manager owns. It is usable only while
        // the returned manager lives, and the next call to WithFake replaces it.
        fake = new FakeBridge;
        Poco::AutoPtr<manager::CFbManager> fb(new manager::CFbManager(fake));
        Wire(*fb);
        return fb;
    }
    void Wire(manager::CFbManager& fb)
    {
        fb.SetCoreManagerGroup(group);
        fb.SetUserDefault(store);
        fb.SetProductTexts("Felthaven Blackjack", "https://play.example.invalid/felthaven");
        // Two different numbers, so the tests can tell where each ends up: 12 is expected as
        // "?v=12" behind the picture address of a feed post, 3 as "iid" in the data of an app
        // request.
        fb.SetAppsInfo([] { return 12; }, [] { return 3; });
        // The clock reads the fixture's member on each call, so a test moves time by assigning
        // now, with no need to wire the manager again.
        fb.SetClock([this] { return now; });
    }
    bool Delivered(std::size_t n)
    {
        // Ticks only while something is queued, then looks at the count. More than n reports also
        // satisfies it, so tests that care about surplus reports compare the exact list or size
        // afterwards.
        return WaitFor([&] {
            if (QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0)
                Tick();
            return screen.reports.size() >= n;
        });
    }

    Poco::SharedPtr<IQVUserDefault> store;
    Screen screen;
    FakeBridge* fake = nullptr; // owned by the manager
    // In seconds: the feed test counts 21600 of them as six hours.
    long long now = 1700000000;
};

// Uses the manager's own bridge rather than the fake, so the calls travel to the scripted Java
// side. Login yields operation 2, the screen's hook answers it with GetUserInfo, and that yields
// operation 17. The test also checks that the token shows up in neither standard output nor the
// log.
TEST_F(FbManagerTest, LogInThenUserInfoWritesTheKeysAndReportsInOrder)
{
    jvmharness::StandInScript script("org/qvframework/qvfacebook/QVFBCpp2Java");
    script.Reset();
    script.Set("loginState", "3");
    script.Set("getAccessToken", "EAAB-secret-session-token");
    script.Set("getUserInfo", "id=100000123;first_name=Ann;name=Ann Example");
    // Capture starts and is emptied before the manager exists, so the search at the end covers
    // this flow alone, from construction to destruction.
    android::LogCapture::Enable(true);
    android::LogCapture::Clear();
    ::testing::internal::CaptureStdout();
    {
        Poco::AutoPtr<manager::CFbManager> fb(new manager::CFbManager());
        Wire(*fb);
        fb->SetIManagerHandle(&screen);
        // The start-up screen: on a good session, ask who the user is.
        screen.onReport = [&](int code, int operation) {
            if (operation == 2 && code == 0)
                fb->GetUserInfo({"id", "first_name", "name"});
        };
        fb->Login(false);
        // Two reports are needed because the second request is sent only from within the delivery
        // of the first.
        ASSERT_TRUE(Delivered(2));
        ASSERT_TRUE(script.AwaitIdle());
        EXPECT_EQ(screen.Operations(), (std::vector<int>{2, 17}));
        EXPECT_EQ(screen.reports[0].code, 0);
        EXPECT_EQ(screen.reports[1].code, 0);
        EXPECT_EQ(Text(store, QVFramework::eUSERDEFAULT_FB_TOKEN), "EAAB-secret-session-token");
        EXPECT_EQ(Text(store, QVFramework::eUSERDEFAULT_FB_ID), "100000123");
        EXPECT_EQ(Text(store, QVFramework::eUSERDEFAULT_FB_NAME), "Ann Example");
        // Login was given false, yet the entry at index 2 of the Java call is "true". The two
        // flags are therefore not one value passed through, and this line fixes the relation.
        EXPECT_EQ(script.LastArgs("login")[2], "true");
        EXPECT_EQ(script.LastArgs("getUserInfo")[1], "id,first_name,name");
        EXPECT_TRUE(fb->IsLogin());
        // Empties the slot while fb still exists. The screen's hook refers to fb, which ends with
        // this block.
        fb->SetIManagerHandle(nullptr);
    }
    // Read after the block has closed, so anything printed while the manager is destroyed is
    // searched too.
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("EAAB-secret-session-token"), std::string::npos);
    EXPECT_EQ(android::LogCapture::Text().find("EAAB-secret-session-token"), std::string::npos);
    android::LogCapture::Enable(false);
}

// Success needs both halves: state 3 and a non-empty token. State 3 with an empty token gives -1,
// and so does state 4 with "tok-b"; in those cases nothing is written under the token key.
TEST_F(FbManagerTest, SessionAnswersBecomeCodesAndOnlyAnOpenSessionStoresTheToken)
{
    struct Case
    {
        const char* name;
        int state;
        const char* token;
        int code;
        const char* stored;
    } cases[] = {
        {"opened with a token", 3, "tok-a", 0, "tok-a"},
        {"opened without a token", 3, "", -1, "<missing>"},
        {"another state with a token", 4, "tok-b", -1, "<missing>"},
        {"closed", 1, "tok-c", -1, "<missing>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new store for each case, because "tok-a" from the first would otherwise still be found
        // by the cases that expect "<missing>". It must come before WithFake, which wires the
        // current store into the manager.
        store = FreshStore();
        screen.reports.clear();
        Poco::AutoPtr<manager::CFbManager> fb = WithFake();
        fb->SetIManagerHandle(&screen);
        // The state answer itself carries no token. The manager has to fetch it from the bridge,
        // so it must be in place before the handler is called.
        fake->token = c.token;
        fake->handler->OnSessionStateChanged(QVFramework::IQVFacebookHandler::Status(), c.state);
        ASSERT_TRUE(Delivered(1));
        EXPECT_EQ(screen.reports[0].operation, 2);
        EXPECT_EQ(screen.reports[0].code, c.code);
        EXPECT_EQ(Text(store, QVFramework::eUSERDEFAULT_FB_TOKEN), c.stored);
    }
}

TEST_F(FbManagerTest, HandlerSlotsClearOnlyForTheirOwner)
{
    Poco::AutoPtr<manager::CFbManager> fb = WithFake();
    // Serves only as the wrong owner: unsetting with it must leave both slots pointing at screen.
    Screen other;
    fb->SetIManagerHandle(&screen);
    fb->UnSetImanagerHandler(&other);
    fb->SetFbRequestIManagerHandle(&screen);
    fb->UnSetFbRequestImanagerHandler(&other);
    fake->handler->OnUserInfoReceived(QVFramework::IQVFacebookHandler::Status(), {});
    fake->handler->OnOutstandingRequestsReceived(QVFramework::IQVFacebookHandler::Status(), {});
    ASSERT_TRUE(Delivered(2));
    // User info goes out through the general slot as 17 and the request list through the request
    // slot as 57, which shows that both slots survived the foreign unset.
    EXPECT_EQ(screen.Operations(), (std::vector<int>{17, 57}));

    fb->UnSetImanagerHandler(&screen);
    fb->UnSetFbRequestImanagerHandler(&screen);
    fake->handler->OnUserInfoReceived(QVFramework::IQVFacebookHandler::Status(), {});
    fake->handler->OnOutstandingRequestsReceived(QVFramework::IQVFacebookHandler::Status(), {});
    // There is no report to wait for here, so a few ticks give a wrongly queued one the chance to
    // arrive before the count is checked.
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(screen.reports.size(), 2u) << "a report for an empty slot is dropped";
}

// A slot answers the registration its handler held when it was set: a screen that went without
// unsetting itself, and another registered at its address (here the same object registered anew),
// gets nothing until the newcomer sets itself.
TEST_F(FbManagerTest, HandlerSlotsAnswerOnlyTheRegistrationTheyWereSetWith)
{
    const struct
    {
        const char* name;
        bool registeredWhenSet;
        bool setAgain; // by the newcomer, after it registered
        std::size_t delivered;
    } cases[] = {
        {"set, then gone and replaced at its address", true, false, 0},
        {"the newcomer sets itself", true, true, 2},
        {"set before it registered", false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        screen.reports.clear();
        Poco::AutoPtr<manager::CFbManager> fb = WithFake();
        // For the third case the screen is taken out first, so the slots are set while it holds no
        // registration. Registering it later must not bring them to life.
        if (!c.registeredWhenSet)
            messages->UnRegManagerHandler(&screen);
        fb->SetIManagerHandle(&screen);
        fb->SetFbRequestIManagerHandle(&screen);
        // Same object, same address, new registration. Comparing pointers would still match, so
        // only the registration remembered by the slot can tell the two apart.
        messages->UnRegManagerHandler(&screen);
        messages->RegManagerHandler(&screen);
        if (c.setAgain)
        {
            fb->SetIManagerHandle(&screen);
            fb->SetFbRequestIManagerHandle(&screen);
        }
        // One answer for each slot, which is why the expected count is either 0 or 2.
        fake->handler->OnSessionStateChanged(QVFramework::IQVFacebookHandler::Status(), 3);
        fake->handler->OnOutstandingRequestsReceived(QVFramework::IQVFacebookHandler::Status(), {});
        if (c.delivered > 0)
        {
            ASSERT_TRUE(Delivered(c.delivered));
        }
        // Extra ticks after the wait, so that reports beyond the expected number are noticed as
        // well.
        for (int i = 0; i < 3; ++i)
            Tick();
        EXPECT_EQ(screen.reports.size(), c.delivered);
    }
}

TEST_F(FbManagerTest, UserInfoKeepsOnlyIdAndNameAndAFailedCallStillReports)
{
    Poco::AutoPtr<manager::CFbManager> fb = WithFake();
    fb->SetIManagerHandle(&screen);
    fake->handler->OnUserInfoReceived(QVFramework::IQVFacebookHandler::Status(),
                                      {{"id", "42"}, {"name", "Bo"}, {"email", "bo@example.invalid"}});
    // The failed answer carries different values on purpose. Had the manager stored them, the
    // checks below would read "99" and "Stale" instead of "42" and "Bo".
    QVFramework::IQVFacebookHandler::Status failed;
    failed.bIsSuccess = false;
    fake->handler->OnUserInfoReceived(failed, {{"id", "99"}, {"name", "Stale"}});
    ASSERT_TRUE(Delivered(2));
    EXPECT_EQ(screen.reports[0].code, 0);
    EXPECT_NE(screen.reports[1].code, 0) << "a failed answer is reported as a failure";
    EXPECT_EQ(Text(store, QVFramework::eUSERDEFAULT_FB_ID), "42");
    EXPECT_EQ(Text(store, QVFramework::eUSERDEFAULT_FB_NAME), "Bo");
    EXPECT_NE(messages->GetServerHandlerRegistration(fb.get()), 0u) << "ready for the name change it may send";

    // The name change (operation 50) answered to the manager reports the user info again.
    fb->OnServerCompleted(0, 50, nullptr, nullptr);
    // Only 50 leads to a report; 49, which is the table lookup in the in-game tests, must be
    // ignored. Two earlier reports plus one make three, and the ticks below would bring out a
    // fourth.
    fb->OnServerCompleted(0, 49, nullptr, nullptr);
    ASSERT_TRUE(Delivered(3));
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(screen.Operations(), (std::vector<int>{17, 17, 17}));
}

// The limit is measured from the last recorded post and is strict: 1700000000 + 21600 = 1700021600
// is still refused, 1700021601 goes through. A post made without the limit ignores the gap but
// still records its own time.
TEST_F(FbManagerTest, AutoFeedPostsAtMostOncePerSixHours)
{
    Poco::AutoPtr<manager::CFbManager> fb = WithFake();
    struct Step
    {
        const char* name;
        long long at;
        bool limit;
        bool posts;
        long long recorded; // key 27 afterwards
    } steps[] = {
        {"no earlier post", 1700000000, true, true, 1700000000},
        {"100 s later", 1700000100, true, false, 1700000000},
        {"exactly six hours later", 1700021600, true, false, 1700000000},
        {"one second more", 1700021601, true, true, 1700021601},
        {"without the limit", 1700021602, false, true, 1700021602},
    };
    std::size_t posts = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        now = s.at;
        // The result is true even when the limit holds the post back, so it does not tell whether
        // something was posted. The size of fake->posted does.
        EXPECT_TRUE(fb->AutoFeed("Level up", "Level 5", "You reached level 5", "http://img.example.invalid/l5.png",
                                 "https://play.example.invalid/felthaven", s.limit));
        if (s.posts)
            ++posts;
        EXPECT_EQ(fake->posted.size(), posts);
        long long recorded = 0;
        EXPECT_TRUE(store->GetInt64(QVFramework::eUSERDEFAULT_LAST_AUTO_FEED_TS, recorded));
        EXPECT_EQ(recorded, s.recorded);
    }
    ASSERT_FALSE(fake->posted.empty());
    EXPECT_EQ(fake->calls.back(), "post:me/feed");
    // The picture is the one field that differs from what was passed in: the first apps-info
    // number is appended as "?v=12".
    EXPECT_EQ(fake->posted[0],
              (IQVFacebook::TextMap{{"type", "status"}, {"name", "Level up"}, {"caption", "Level 5"},
                                    {"description", "You reached level 5"},
                                    {"picture", "http://img.example.invalid/l5.png?v=12"},
                                    {"link", "https://play.example.invalid/felthaven"}}));

    fake->state = 2; // not logged in
    // Moves well past the six hours, so the limit cannot be what stops this post; the session
    // state is the only reason left.
    now += 100000;
    EXPECT_FALSE(fb->AutoFeed("a", "b", "c", "d", "e", true));
    EXPECT_EQ(fake->posted.size(), posts);
}

TEST_F(FbManagerTest, AppRequestsCarryTheSenderAndAGift)
{
    Poco::AutoPtr<manager::CFbManager> fb = WithFake();
    // The id is 4294967351, which does not fit in 32 bits. Reading the same number back from
    // "fpid" shows it was not cut on the way.
    server::CServerAPIRequest::GetSignedInUser()->SetPid(4294967296LL + 55);
    fb->SendRequest({});
    fb->SendRequest({"11", "12", "13"});
    ASSERT_EQ(fake->sent.size(), 2u);
    EXPECT_EQ(fake->sent[0].count("to"), 0u) << "no ids, no \"to\"";
    EXPECT_EQ(fake->sent[1].at("to"), "11,12,13");
    for (const auto& params : fake->sent)
    {
        EXPECT_EQ(params.at("message"), "I have sent you some chips in Felthaven Blackjack. Check it out!");
        EXPECT_EQ(params.at("title"), "Send To Friends!");
        EXPECT_EQ(params.at("redirect_url"), "https://play.example.invalid/felthaven");
        // "data" is JSON written into a text field, so it is parsed again before its members can
        // be compared.
        Json::Value data;
        ASSERT_TRUE(Json::Reader().parse(params.at("data"), data));
        EXPECT_EQ(data["fpid"].asInt64(), 4294967296LL + 55);
        EXPECT_EQ(data["iid"].asInt(), 3);
        EXPECT_NE(params.at("data").find('\n'), std::string::npos) << "styled text";
    }

    // Not logged in: nothing goes to Facebook.
    fake->token.clear();
    // Drops the two entries of the requests sent above, so an empty list at the end speaks for
    // these four calls alone. The state is still 3; the missing token is enough to hold them back.
    fake->calls.clear();
    fb->SendRequest({"11"});
    fb->GetOutstandingRequests();
    fb->DeleteRequest("r1");
    fb->Logout();
    EXPECT_TRUE(fake->calls.empty());
}

// Two answers are handed in before any tick, one with two requests and one with none. Each becomes
// its own report with operation 57, and the data shows they arrive in the order they were given.
TEST_F(FbManagerTest, OutstandingRequestsReachTheRequestHandlerAsRecords)
{
    Poco::AutoPtr<manager::CFbManager> fb = WithFake();
    fb->SetFbRequestIManagerHandle(&screen);
    QVFramework::QVFacebook::CQVFBAppRequest a;
    a.strRequestId = "r1";
    a.strSenderId = "s1";
    a.strSenderName = "Ann";
    a.strData = "{\"fpid\":1,\"iid\":2}";
    a.strMessage = "hi";
    a.strCreatedTime = "2013-01-02";
    // Only the id is filled in, which is enough to show that the second request is kept and comes
    // after the first.
    QVFramework::QVFacebook::CQVFBAppRequest b;
    b.strRequestId = "r2";
    fake->handler->OnOutstandingRequestsReceived(QVFramework::IQVFacebookHandler::Status(), {a, b});
    fake->handler->OnOutstandingRequestsReceived(QVFramework::IQVFacebookHandler::Status(), {});
    ASSERT_TRUE(Delivered(2));
    ASSERT_EQ(screen.Operations(), (std::vector<int>{57, 57}));
    // The report carries the base type. The cast gives null when the data is of another type,
    // hence the check before use.
    auto first = screen.reports[0].data.cast<storage::CFbRequestDataList>();
    ASSERT_FALSE(first.isNull());
    auto list = first->GetFbRequestDataList();
    ASSERT_EQ(list->size(), 2u);
    const auto& r = *(*list)[0];
    // Joining the six fields lets one comparison cover them all, and two swapped fields would show
    // at once.
    EXPECT_EQ(r.GetRequestId() + "|" + r.GetSenderId() + "|" + r.GetSenderName() + "|" + r.GetData() + "|" + r.GetMessage() +
                  "|" + r.GetCreatedTime(),
              "r1|s1|Ann|{\"fpid\":1,\"iid\":2}|hi|2013-01-02");
    EXPECT_FALSE(r.GetIsRequested());
    EXPECT_EQ((*list)[1]->GetRequestId(), "r2");
    auto second = screen.reports[1].data.cast<storage::CFbRequestDataList>();
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->GetFbRequestDataList()->empty()) << "an empty list is reported too";
}

TEST_F(FbManagerTest, SessionCallsGoToTheBridge)
{
    Poco::AutoPtr<manager::CFbManager> fb = WithFake();
    fb->Login(true);
    fb->CreateSession();
    fb->HandleOpenURL("fb1://authorize");
    fb->Logout();
    // The order matters: a logout comes before the login with true. Both logins carry an empty
    // permission list, and the address is handed on unchanged.
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"logout", "login:true:0", "login:false:0", "url:fb1://authorize", "logout"}));
}

TEST_F(FbManagerTest, AcceptAllGiftsRunsTheTaskOnItsOwnCopies)
{
    SignIn();
    Poco::AutoPtr<manager::CFbManager> fb = WithFake();
    storage::CFbRequestDataVectorPtr requests(new storage::CFbRequestDataVector);
    storage::CFbRequestDataPtr one(new storage::CFbRequestData);
    one->SetRequestId("fbreq-manager-1");
    one->SetSenderId("fb-1");
    // The sender's id belongs to a player who exists in the test world, since the task's claims
    // are answered by the test server.
    one->SetData("{\"fpid\": " + std::to_string(s_world->npc(1)) + ", \"iid\": 4}");
    requests->push_back(one);
    ::testing::internal::CaptureStdout();
    fb->AcceptAllGifts(&handler, requests);
    // The result is kept and asserted only after the output capture has ended, because a failed
    // ASSERT returns at once and would leave the capture running.
    const bool done = DeliverTasks(1);
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(done);
    EXPECT_EQ(handler.tasks[0].operation, 59);
    EXPECT_EQ(handler.tasks[0].code, 0);
    EXPECT_FALSE(one->GetIsRequested()) << "the caller's record is the caller's to mark";
    // The completion hands back the task itself, whose own list holds the marked record. The
    // caller's record checked above stays unmarked, so the two are separate objects.
    auto t = handler.tasks[0].task.cast<task::CFbAcceptAllGiftsTask>();
    ASSERT_FALSE(t.isNull());
    ASSERT_EQ(t->GetSortedRequestDataVector()->size(), 1u);
    EXPECT_TRUE((*t->GetSortedRequestDataVector())[0]->GetIsRequested());
    EXPECT_EQ(t->GetFbSenderList(), std::vector<std::string>{"fb-1"});
}

} // namespace
