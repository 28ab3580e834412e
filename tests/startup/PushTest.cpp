// Push messages: what a message does to the apps manager, and the stash of one that arrives
// through the JVM before the core exists.
#include "StartupSupport.h"

#include "QVTemplate/manager/CAndroidNotificationManager.h"
#include "QVTemplate/storage/model/popup/CAndroidNotificationInfo.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVFramework/jni/CJniEnv.h"
#include "jvmharness/JvmHarness.h"
#include "testserver/GameApiWorld.h"

#include <mutex>

using namespace startuptest;
using QVTemplate::manager::CAndroidNotificationManager;
using QVTemplate::storage::CAndroidNotificationInfo;

namespace {

class PushTest : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        {
            std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
            testserver::GameApiPlayer& p = s_api->world().registerGuest("push-device-" + std::to_string(++s_device));
            store->SetString(QVFramework::eUSERDEFAULT_TOKEN, s_api->world().issueToken(p));
        }
        pushes = new CAndroidNotificationManager(messages);
        pushes->SetCoreManagerGroup(group);
        std::string drop;
        bool a = false, b = false;
        // The stash is static and outlives a test, so whatever an earlier one left there is taken
        // out and dropped.
        CAndroidNotificationInfo::Take(drop, a, b);
    }
    void TearDown() override
    {
        // Released first, since it was handed the message manager and the group that the base
        // TearDown takes apart.
        pushes = nullptr;
        StartupFixture::TearDown();
    }
    // Delivers a push through the Java bridge on a Java thread of its own, as the platform does.
    void DeliverThroughJava(const std::string& message, bool inForeground, bool popNow)
    {
        JNIEnv* env = jvmharness::Env();
        jclass bridge = jvmharness::FindClass("com/velmaris/blackjack/gcm/GCMNotificationJava2Cpp");
        ASSERT_NE(bridge, nullptr);
        jmethodID deliver = env->GetStaticMethodID(bridge, "deliver", "(Ljava/lang/String;ZZ)V");
        ASSERT_NE(deliver, nullptr);
        // JNI's own NewStringUTF expects modified UTF-8, where a character beyond the basic plane
        // is not its usual four bytes, so the text goes through this conversion.
        jstring text = QVFramework::CJniEnv::string2jstring(env, message);
        env->CallStaticVoidMethod(bridge, deliver, text, inForeground ? JNI_TRUE : JNI_FALSE, popNow ? JNI_TRUE : JNI_FALSE);
        env->DeleteLocalRef(text);
        ASSERT_FALSE(jvmharness::FailOnJavaException(env, "deliver"));
    }
    static int s_device;
    Poco::SharedPtr<CAndroidNotificationManager> pushes;
};
int PushTest::s_device = 0;

TEST_F(PushTest, MessagesRecordOrClaimRewardsAndAreReportedOpened)
{
    struct Case
    {
        const char* name;
        const char* message;
        bool inForeground;
        bool popNow;
        bool recorded;   // CanApnClaimReward set for the lobby
        int claims;      // rewards claimed at once
        int opened;      // opened-notice reports
    };
    // A message with `re` carries a reward. In the background with pop now it is claimed at once,
    // so two requests are expected (1 + 1); without pop now it is recorded and one is expected. In
    // the foreground it is neither claimed nor recorded, even with pop now. Text that is not JSON
    // sends nothing.
    const Case cases[] = {
        {"background reward, pop now", R"({"nid":5,"mid":9,"re":1700000999})", false, true, false, 1, 1},
        {"background reward, later", R"({"nid":5,"mid":9,"re":1700000999})", false, false, true, 0, 1},
        {"foreground reward", R"({"nid":5,"mid":9,"re":1700000999})", true, true, false, 0, 1},
        {"plain notice", R"({"nid":5,"mid":9})", false, true, false, 0, 1},
        {"invitation without table", R"({"nid":5,"mid":9,"tid":0,"gbid":2,"rmid":3})", false, false, false, 0, 1},
        {"not json", "reward!", false, true, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_api->clearSeen();
        // Cleared because the reward cases share the same ids, 5 and 9, and values left by the
        // last case would pass for this one's.
        apps->SetCanApnClaimReward(false);
        apps->SetNid(0);
        apps->SetMid(0);
        pushes->ProcessNotification(c.message, c.inForeground, c.popNow);
        const int expected = c.claims + c.opened;
        // Both commands are added up, as a case may cause either. When none is expected, a
        // condition that never holds runs the pump for the full 300 ms, so that an unwanted
        // request has time to show.
        if (expected > 0)
            ASSERT_TRUE(Pump([expected] { return CountCommand("notice/open") + CountCommand("track/add") >= expected; }));
        else
            Pump([] { return false; }, 300);
        EXPECT_EQ(apps->GetCanApnClaimReward(), c.recorded);
        if (c.recorded || c.claims)
        {
            EXPECT_EQ(apps->GetNid(), 5);
            EXPECT_EQ(apps->GetMid(), 9);
            EXPECT_EQ(apps->GetRewardTimestamp(), 1700000999LL);
        }
        // Counts every request with a command, not just the two awaited above, so an extra call of
        // another kind fails the case too.
        int total = 0;
        for (const std::string& cmd : Commands())
            total += cmd.empty() ? 0 : 1;
        EXPECT_EQ(total, expected);
    }
}

TEST_F(PushTest, PushTextBeyondTheBasicPlaneArrivesWhole)
{
    // U+1F0A1 (a playing card) is a surrogate pair in Java: it must arrive as its four UTF-8 bytes.
    const std::string message = "{\"nid\":2,\"mid\":3,\"msg\":\"\xF0\x9F\x82\xA1 and \xC3\xA9\"}";
    DeliverThroughJava(message, true, false);
    // A byte-for-byte comparison: the four-byte card and the two-byte C3 A9 both have to survive
    // the way from UTF-8 to a Java string and back.
    EXPECT_EQ(CAndroidNotificationInfo::GetJsonMessage(), message);
    std::string drop;
    bool a = false, b = false;
    CAndroidNotificationInfo::Take(drop, a, b);
}

TEST_F(PushTest, PushBeforeTheCoreIsStashedThenActedOnOnce)
{
    // No core in this binary: the bridge stashes; a later message replaces the first.
    DeliverThroughJava(R"({"nid":1,"mid":1,"re":1700000001})", false, false);
    DeliverThroughJava(R"({"nid":7,"mid":8,"re":1700000002})", false, false);
    EXPECT_EQ(CAndroidNotificationInfo::GetJsonMessage(), R"({"nid":7,"mid":8,"re":1700000002})");

    s_api->clearSeen();
    // The first call takes the message out of the stash, so the second finds nothing and returns
    // false.
    EXPECT_TRUE(pushes->ProcessStashedNotification());
    EXPECT_FALSE(pushes->ProcessStashedNotification()) << "acted on once";
    EXPECT_TRUE(apps->GetCanApnClaimReward());
    EXPECT_EQ(apps->GetNid(), 7);
    EXPECT_EQ(apps->GetMid(), 8);
    // The message came in the background without pop now, so the reward is only recorded and the
    // one request is the opened report.
    ASSERT_TRUE(Pump([] { return Commands().size() == 1u; }));

    // Once the core is ready the same entry hands the message over instead of stashing it.
    bool delivered = false;
    // The first callable answers whether the core is ready; with true the message goes to the
    // second and the stash stays empty.
    EXPECT_TRUE(CAndroidNotificationInfo::DeliverOrStash([] { return true; },
                                                         [](const std::string&, bool, bool) {},
                                                         "{}", false, false));
    (void)delivered;
    EXPECT_TRUE(CAndroidNotificationInfo::GetJsonMessage().empty());
}

} // namespace
