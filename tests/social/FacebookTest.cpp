#include "SocialSupport.h"

#include "QVFramework/facebook/CQVFBJava2Cpp.h"
#include "QVFramework/facebook/CQVFacebook.h"
#include "jvmharness/JvmHarness.h"
#include "jvmharness/StandInScript.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace QVFramework;
using QVFacebook::CQVFBAppRequest;
using QVFacebook::CQVFBResponseStatus;
// An ordered map, so comparing two of them does not depend on the order in which members arrived.
typedef std::map<std::string, std::string> TextMap;

namespace {

// Keeps what the last answer of each kind carried, with the thread it came on.
class FbRecorder : public IQVFacebookHandler
{
public:
    // Each callback hands Note() a small function that stores its own payload. It captures the
    // arguments by reference, which is sound because Note() runs it before returning.
    void OnSessionStateChanged(const Status& s, QVFacebook::EQVFBSessionState st) override { Note("session", s, [&] { state = st; }); }
    void OnUserInfoReceived(const Status& s, const TextMap& m) override { Note("userInfo", s, [&] { userInfo = m; }); }
    void OnFriendListReceived(const Status& s, const std::vector<TextMap>& f) override { Note("friends", s, [&] { friends = f; }); }
    void OnWallPosted(const Status& s, const std::string& a, const std::string& b) override { Note("wall", s, [&] { texts = {a, b}; }); }
    // Wall posts, sent requests and graph data share texts, so a later answer of one kind replaces
    // an earlier one of another.
    void OnRequestSent(const Status& s, const std::string& a, const std::string& id) override { Note("sent", s, [&] { texts = {a, id}; }); }
    void OnOutstandingRequestsReceived(const Status& s, const std::vector<CQVFBAppRequest>& r) override { Note("outstanding", s, [&] { requests = r; }); }
    // Stored as a list of one in the same member as the outstanding requests, so tests read both
    // the same way.
    void OnRequestReceived(const Status& s, const CQVFBAppRequest& r) override { Note("request", s, [&] { requests = {r}; }); }
    void OnRequestDeleted(const Status& s) override { Note("deleted", s, [] {}); }
    void OnGraphDataReceived(const Status& s, const std::string& d) override { Note("graphGet", s, [&] { texts = {d}; }); }
    void OnGraphDataPosted(const Status& s, const std::string& d) override { Note("graphPost", s, [&] { texts = {d}; }); }

    std::vector<std::string> kinds;
    CQVFBResponseStatus status;
    // None of the states the tests expect, so a callback that never came cannot pass for one that
    // did.
    int state = -100;
    TextMap userInfo;
    std::vector<TextMap> friends;
    std::vector<std::string> texts;
    std::vector<CQVFBAppRequest> requests;
    std::thread::id thread;
    bool attached = false;

    // The answers are written on Java threads, which the stand-in's own (Java) locks order before
    // the test reads them; taking the recorder's lock makes that order visible here as well.
    void Seen() { std::lock_guard<std::mutex> lock(m_mutex); }
    // Forgets only which callbacks came; the stored payloads stay. After this call, test for a
    // missing answer through kinds, not through the values.
    void ClearKinds()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        kinds.clear();
    }

private:
    // Common path of all callbacks. The payload is stored under the same lock as the kind, status
    // and thread, so whoever takes the lock afterwards sees one complete answer.
    template <class F>
    void Note(const char* kind, const Status& s, F&& keep)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        kinds.push_back(kind);
        status = s;
        thread = std::this_thread::get_id();
        // Has to be asked here, on the answering thread, because the test thread could only report
        // about itself.
        attached = jvmharness::IsAttached();
        keep();
    }
    std::mutex m_mutex;
};

class FacebookBridge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        script.Reset();
        socialtest::ClearCapturedLog();
        fb.reset(new CQVFacebook());
        fb->RegisterFacebookHandler(&rec);
    }
    void TearDown() override { ASSERT_TRUE(script.AwaitIdle()); }

    // Waits for the stand-in's answers; they run on its Java threads.
    void Answered()
    {
        ASSERT_TRUE(script.AwaitIdle());
        rec.Seen();
    }

    jvmharness::StandInScript script{"org/qvframework/qvfacebook/QVFBCpp2Java"};
    // Declared before fb, so it is destroyed after it and outlives the object that holds its
    // address.
    FbRecorder rec;
    std::unique_ptr<CQVFacebook> fb;
};

// Also fixes the shape of the Java call: the first argument is the handle, the permissions are
// joined with commas, and the flag follows as "true".
TEST_F(FacebookBridge, LoginAnswersWithTheSessionStateOnAJavaThread)
{
    script.Set("loginState", "3");
    fb->Login({"email", "user_friends"}, true);
    Answered();
    ASSERT_EQ(rec.kinds, std::vector<std::string>{"session"});
    EXPECT_EQ(rec.state, 3);
    EXPECT_TRUE(rec.status.bIsSuccess);
    EXPECT_NE(rec.thread, std::this_thread::get_id());
    EXPECT_TRUE(rec.attached);
    std::vector<std::string> args = script.LastArgs("login");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_NE(args[0], "0"); // a handle, never a truncated address
    EXPECT_EQ(args[1], "email,user_friends");
    EXPECT_EQ(args[2], "true");
}

// Zero means failure and other values mean success, so 7 and -1 count as success just like 1. The
// error code and message are passed on in both cases, which is why a handler has to look at
// bIsSuccess and not at the code.
TEST_F(FacebookBridge, OutcomeOfAnAnswerFollowsTheJavaFlags)
{
    struct Case
    {
        const char* success;
        bool expected;
    } cases[] = {{"1", true}, {"7", true}, {"-1", true}, {"0", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.success);
        script.Set("success", c.success);
        script.Set("errorCode", "190");
        script.Set("errorMsg", "session expired");
        fb->Login({}, false);
        Answered();
        EXPECT_EQ(rec.status.bIsSuccess, c.expected);
        EXPECT_EQ(rec.status.iErrorCode, 190);
        EXPECT_EQ(rec.status.strErrorMsg, "session expired");
    }
}

// A friend becomes a flat map of texts. Plain values are written out (42 as "42", true as "true",
// null as empty text), nested ones are written as JSON and keep a trailing newline, and picture is
// special: only the url inside its data is kept, or empty text when there is none.
TEST_F(FacebookBridge, FriendListFlattensEachFriendIntoATextMap)
{
    struct Case
    {
        const char* name;
        const char* json;
        std::vector<TextMap> expected;
    } cases[] = {
        {"picture gives its url alone",
         R"([{"id":"11","name":"Ann","picture":{"data":{"url":"http://pics/11.jpg","is_silhouette":false}}}])",
         {{{"id", "11"}, {"name", "Ann"}, {"picture", "http://pics/11.jpg"}}}},
        {"objects and arrays as compact JSON, booleans and null as text",
         R"([{"id":"12","location":{"city":"Oslo"},"tags":["a"],"installed":true,"gone":null},{"id":"13"}])",
         {{{"id", "12"}, {"location", "{\"city\":\"Oslo\"}\n"}, {"tags", "[\"a\"]\n"}, {"installed", "true"}, {"gone", ""}},
          {{"id", "13"}}}},
        {"picture without data", R"([{"id":"14","picture":{}}])", {{{"id", "14"}, {"picture", ""}}}},
        {"a number does not stop the list", R"([{"id":"15","score":42},{"id":"16"}])",
         {{{"id", "15"}, {"score", "42"}}, {{"id", "16"}}}},
        {"not JSON", "<html>nope", {}},
        {"comments allowed", "/* list */ [{\"id\":\"17\"}]", {{{"id", "17"}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the kinds of earlier cases would add up, and the check for exactly one call
        // per case would fail from the second case on.
        rec.ClearKinds();
        script.Set("getFriendList", c.json);
        fb->GetFriendList({"id", "name", "picture"});
        Answered();
        EXPECT_EQ(rec.kinds, std::vector<std::string>{"friends"}); // one call, also for an empty list
        EXPECT_EQ(rec.friends, c.expected);
    }
    // Index 0 is the handle, so the request's own arguments start at 1.
    EXPECT_EQ(script.LastArgs("getFriendList")[1], "id,name,picture");
}

TEST_F(FacebookBridge, OutstandingRequestsConvertWithMissingMembersEmpty)
{
    // In this script "|" separates requests and ";" separates members. The second request sets
    // only two members, so the rest have to come out empty and must not be carried over from the
    // first.
    script.Set("getOutstandingRequests",
               "strRequestId=r1;strSenderId=s1;strSenderName=Ann;strMessage=hi;strCreatedTime=2013-01-02|"
               "strRequestId=r2;strData=gift:7");
    fb->GetOutstandingRequests();
    Answered();
    ASSERT_EQ(rec.requests.size(), 2u);
    const CQVFBAppRequest& a = rec.requests[0];
    EXPECT_EQ(a.strRequestId, "r1");
    EXPECT_EQ(a.strSenderId, "s1");
    EXPECT_EQ(a.strSenderName, "Ann");
    EXPECT_EQ(a.strData, "");
    EXPECT_EQ(a.strMessage, "hi");
    EXPECT_EQ(a.strCreatedTime, "2013-01-02");
    EXPECT_EQ(rec.requests[1].strRequestId, "r2");
    EXPECT_EQ(rec.requests[1].strData, "gift:7");
    EXPECT_EQ(rec.requests[1].strSenderName, "");

    // An answer without requests still has to reach the handler. The two entries in kinds show
    // that the list was emptied by a second call and is not simply missing.
    script.Set("getOutstandingRequests", "");
    fb->GetOutstandingRequests();
    Answered();
    EXPECT_TRUE(rec.requests.empty());
    EXPECT_EQ(rec.kinds.size(), 2u);
}

// Runs the operations one after another, waiting each time because several of them store into the
// same members. The list of kinds near the end then shows that each request got one answer,
// through its own callback and in order.
TEST_F(FacebookBridge, EveryRequestIsAnsweredThroughItsOwnOperation)
{
    script.Set("getUserInfo", "id=1000001;name=Ann;email=ann@example.invalid");
    fb->GetUserInfo({"id", "name"});
    Answered();
    EXPECT_EQ(rec.userInfo, (TextMap{{"id", "1000001"}, {"name", "Ann"}, {"email", "ann@example.invalid"}}));

    script.Set("getRequest", "strRequestId=r9;strSenderId=s9");
    fb->GetRequest("r9");
    Answered();
    ASSERT_EQ(rec.requests.size(), 1u);
    EXPECT_EQ(rec.requests[0].strSenderId, "s9");
    EXPECT_EQ(script.LastArgs("getRequest")[1], "r9");

    script.Set("postToWall", "post-77");
    fb->PostToWall({{"message", "I won"}, {"link", "http://x"}});
    Answered();
    EXPECT_EQ(rec.texts, (std::vector<std::string>{"posted", "post-77"}));
    EXPECT_EQ(script.LastArgs("postToWall")[1], "[link, message]");

    fb->SendRequest({{"message", "join"}});
    Answered();
    EXPECT_EQ(rec.texts, (std::vector<std::string>{"send", "request-1"}));

    script.Set("getDataWithGraphPath", "{\"data\":[]}");
    fb->GetDataWithGraphPath("me/apprequests");
    Answered();
    EXPECT_EQ(rec.texts, std::vector<std::string>{"{\"data\":[]}"});

    fb->PostWithGraphPath("me/feed", {{"message", "m"}});
    Answered();
    EXPECT_EQ(rec.texts, std::vector<std::string>{"{\"id\":\"1\"}"});
    EXPECT_EQ(script.LastArgs("postWithGraphPath")[1], "me/feed");

    fb->DeleteRequest("r9");
    Answered();
    EXPECT_EQ(rec.kinds, (std::vector<std::string>{"userInfo", "request", "wall", "sent", "graphGet", "graphPost", "deleted"}));

    fb->Logout();
    fb->PublishInstall();
    fb->HandleOpenURL("fb123://authorize");
    fb->HandleDidBecomeActive();
    fb->CloseSession();
    EXPECT_EQ(script.Calls("logout"), 1);
    EXPECT_EQ(script.Calls("publishInstall"), 1);
}

// These two calls return their result directly instead of through the handler. If the Java method
// throws, the caller gets -1 or empty text and no exception to deal with.
TEST_F(FacebookBridge, SynchronousAnswersAndTheirFailureValues)
{
    script.Set("getActiveSessionState", "2");
    script.Set("getAccessToken", "EAAB-token-value-1");
    EXPECT_EQ(fb->GetActiveSessionState(), 2);
    EXPECT_EQ(fb->GetAccessToken(), "EAAB-token-value-1");
    // A Java method that fails gives the failure value.
    script.Throws("getActiveSessionState");
    script.Throws("getAccessToken");
    EXPECT_EQ(fb->GetActiveSessionState(), -1);
    EXPECT_EQ(fb->GetAccessToken(), "");
}

// An answer is matched by its handle alone, so three kinds must go nowhere: zero, a number that
// was not handed out, and a handle whose owner has been destroyed. In the script's text the handle
// comes first and the session state last.
TEST_F(FacebookBridge, AnswersForNoHandlerOrAGoneHandlerAreDropped)
{
    fb->Login({}, true);
    Answered();
    const std::string id = script.LastArgs("login")[0];
    // Removes the genuine login answer, so that an entry found later can only come from one of the
    // raw answers.
    rec.ClearKinds();

    script.Act("answerSessionRaw", "0,1,3");
    script.Act("answerSessionRaw", "987654,1,3");
    Answered();
    EXPECT_TRUE(rec.kinds.empty());

    // The recorder itself stays alive, so an answer wrongly delivered after this would show up in
    // kinds instead of touching freed memory.
    fb.reset(); // its handles go with it
    script.Act("answerSessionRaw", id + ",1,3");
    Answered();
    EXPECT_TRUE(rec.kinds.empty());
}

// The handler is bound when the request is made, not when the answer comes. Both answers are sent
// after the second handler is registered, yet state 3 goes to the first recorder and state 1 to
// the second.
TEST_F(FacebookBridge, ANewHandlerGetsNewRequestsWhileEarlierOnesKeepTheirs)
{
    FbRecorder second;
    script.Set("silent", "true");
    fb->Login({}, true);
    // Read before the second login, because LastArgs keeps only the most recent call.
    const std::string first = script.LastArgs("login")[0];
    fb->RegisterFacebookHandler(&second);
    fb->Login({}, true);
    const std::string next = script.LastArgs("login")[0];
    script.Act("answerSessionRaw", first + ",1,3");
    Answered();
    script.Act("answerSessionRaw", next + ",1,1");
    Answered();
    EXPECT_EQ(rec.state, 3);
    EXPECT_EQ(second.state, 1);
}

// Sends the token by several routes, as a returned value and inside the maps of three requests,
// and then searches the whole log once.
TEST_F(FacebookBridge, NoAccessTokenOrMapValueReachesTheLog)
{
    const std::string token = "EAAB-secret-access-token-42";
    script.Set("getAccessToken", token);
    script.Set("getUserInfo", "id=1;name=Ann");
    EXPECT_EQ(fb->GetAccessToken(), token);
    fb->Login({"email"}, true);
    fb->GetUserInfo({"id"});
    fb->PostToWall({{"access_token", token}, {"message", "secret-message-value"}});
    fb->SendRequest({{"data", token}});
    fb->PostWithGraphPath("me/feed", {{"access_token", token}});
    Answered();
    const std::string log = socialtest::CapturedLog();
    // Proves that logging was on and captured. Without it the two absence checks below would also
    // pass on an empty log.
    EXPECT_NE(log.find("CQVFBCpp2Java::Login() - begin"), std::string::npos) << "debug lines are captured";
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(log.find("secret-message-value"), std::string::npos);
}

} // namespace

namespace {

// Java maps and collections built here, the way the Java side hands them over. Every call is
// checked for an exception before the next one, as the checked JNI mode demands, and the
// references live in a frame of their own.
class JavaValues
{
public:
    // Opens a frame for local references that the destructor closes, so the objects built here are
    // valid only as long as this helper lives. 64 is the capacity asked for, and tests use far
    // fewer.
    JavaValues() : env(jvmharness::Env()) { EXPECT_EQ(env->PushLocalFrame(64), JNI_OK); }
    ~JavaValues() { env->PopLocalFrame(nullptr); }
    // A null in an entry becomes a Java null, as key or as value. HashMap accepts both, which lets
    // the tests produce maps that a plain text literal could not describe.
    jobject Map(const std::vector<std::pair<const char*, const char*>>& entries)
    {
        jclass cls = Checked(env->FindClass("java/util/HashMap"));
        jobject map = Checked(env->NewObject(cls, Checked(env->GetMethodID(cls, "<init>", "()V"))));
        jmethodID put = Checked(env->GetMethodID(cls, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;"));
        for (const auto& e : entries)
        {
            jobject k = e.first ? Checked(env->NewStringUTF(e.first)) : nullptr;
            jobject v = e.second ? Checked(env->NewStringUTF(e.second)) : nullptr;
            // put returns the value formerly stored under the key, or null for a new key. When
            // there is one it is a new local reference, so it is released at once.
            jobject previous = env->CallObjectMethod(map, put, k, v);
            Checked(previous);
            if (previous)
                env->DeleteLocalRef(previous);
        }
        return map;
    }
    jobject List(const std::vector<jobject>& items)
    {
        jclass cls = Checked(env->FindClass("java/util/ArrayList"));
        jobject list = Checked(env->NewObject(cls, Checked(env->GetMethodID(cls, "<init>", "()V"))));
        jmethodID add = Checked(env->GetMethodID(cls, "add", "(Ljava/lang/Object;)Z"));
        for (jobject i : items)
        {
            env->CallBooleanMethod(list, add, i);
            // The call's own result is not needed; passing true only triggers the check for a
            // pending exception.
            Checked(true);
        }
        return list;
    }
    JNIEnv* env;

private:
    // The argument is evaluated first, so the check runs right after the JNI call inside it. In
    // nested uses the inner call is therefore checked before the outer one starts.
    template <class T>
    T Checked(T value)
    {
        jvmharness::FailOnJavaException(env, "building a Java value");
        return value;
    }
};

// Needs no fixture, since the conversions take the environment and the object directly. A null key
// or value turns into empty text and a null map into an empty map.
TEST(FacebookConversions, JavaMapsAndCollectionsBecomeTextMapsWithNullsEmpty)
{
    JavaValues j;
    jobject withNull = j.Map({{"id", "7"}, {"name", nullptr}, {nullptr, "orphan"}});
    EXPECT_EQ(jobjectToMap(j.env, withNull), (TextMap{{"id", "7"}, {"name", ""}, {"", "orphan"}}));
    EXPECT_TRUE(jobjectToMap(j.env, nullptr).empty());

    // The empty map in the middle has to stay as an empty entry; dropping it would shift the one
    // behind it.
    jobject list = j.List({j.Map({{"id", "1"}}), j.Map({}), j.Map({{"id", "3"}, {"name", "Cleo"}})});
    EXPECT_EQ(jobjectToVectorOfMap(j.env, list),
              (std::vector<TextMap>{{{"id", "1"}}, {}, {{"id", "3"}, {"name", "Cleo"}}}));
    EXPECT_TRUE(jobjectToVectorOfMap(j.env, j.List({})).empty());

    // Members that are null or absent both end up empty, and a key the request type does not know
    // is ignored.
    CQVFBAppRequest r = jobjectToAppRequest(j.env, j.Map({{"strRequestId", "9"}, {"strMessage", nullptr}, {"other", "x"}}));
    EXPECT_EQ(r.strRequestId, "9");
    EXPECT_EQ(r.strMessage, "");
    EXPECT_EQ(r.strCreatedTime, "");
    EXPECT_EQ(jobjectToVectorOfAppRequest(j.env, j.List({j.Map({{"strSenderId", "s"}})}))[0].strSenderId, "s");
    EXPECT_FALSE(j.env->ExceptionCheck());
}

} // namespace
