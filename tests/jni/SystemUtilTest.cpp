#include "JniTestSupport.h"

#include "QVFramework/device/CQVDeviceUtils.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/utils/CAndroidSystemUtil.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"

#include "engine/base/Director.h"
#include "jvmharness/JvmHarness.h"
#include "jvmharness/StandInScript.h"

#include <gtest/gtest.h>

#include <Poco/Event.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>
#include <new>
#include <vector>

using namespace QVTemplate;
using Script = jvmharness::StandInScript;

namespace {

const char* const kDevice = "org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java";

// A screen that records the buttons it is told, and whether that happened on the render thread.
class Screen : public controller::IStandardViewEvent
{
public:
    // Without a log the screen writes to its own vector. A caller's vector outlives the screen, so
    // it can still be read after the screen is destroyed.
    explicit Screen(std::vector<int>* log = nullptr) : m_log(log ? log : &buttons) {}
    void OnAlertViewEvent(int buttonIndex) override
    {
        m_log->push_back(buttonIndex);
        onRenderThread = std::this_thread::get_id() == renderThread;
    }
    std::vector<int> buttons;
    bool onRenderThread = false;
    // Taken at construction, so a Screen has to be made on the thread that will call Tick.
    std::thread::id renderThread = std::this_thread::get_id();

private:
    std::vector<int>* m_log;
};

class SystemUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Dispatcher()->Initialize();
        // A leftover from an earlier test would upset the exact pending counts checked below; a
        // failure here also skips the test body.
        ASSERT_EQ(Dispatcher()->GetPendingCount(), 0u);
        device.Reset();
        // Answer presses the oldest open view, and some tests leave views open, so a stale one
        // would take the next test's answer.
        CallForgetAlerts();
        messages = new manager::CMessageManager;
        util.reset(new utils::CAndroidSystemUtil());
        util->SetMessageManager(messages);
    }
    void TearDown() override
    {
        // The order matters: a Java thread still running could queue more work, so it has to
        // finish before the drain, and the drain needs the Director before it is reset.
        EXPECT_TRUE(device.AwaitIdle());
        Drain();
        util.reset();
        engine::Director::getInstance()->reset();
        device.Reset();
    }

    static task::GLDispatcher* Dispatcher() { return task::GLDispatcher::sharedGLDispatcher(); }
    static void Tick() { engine::Director::getInstance()->advance(task::GLDispatcher::kTickInterval); }
    static void Drain()
    {
        // The bound keeps work that queues itself again from hanging the run; what is left then
        // fails the next SetUp.
        for (int guard = 0; guard < 1000 && Dispatcher()->GetPendingCount() > 0; ++guard)
            Tick();
    }
    static void CallForgetAlerts()
    {
        JNIEnv* env = jvmharness::Env();
        jclass cls = jvmharness::FindClass(kDevice);
        jmethodID forget = env->GetStaticMethodID(cls, "forgetAlerts", "()V");
        env->CallStaticVoidMethod(cls, forget);
        // A Java exception stays pending without any sign in C++, and most JNI calls are not
        // allowed until it is cleared.
        jvmharness::FailOnJavaException(env, "forgetAlerts");
    }
    // Presses a button of the oldest open alert view, on a Java thread, and waits for that thread.
    void Answer(int button)
    {
        device.Act("answerAlert", std::to_string(button));
        // Once the Java thread is done its answer has been queued or dropped, so callers can read
        // the pending count at once.
        ASSERT_TRUE(device.AwaitIdle());
    }

    Script device{kDevice};
    Poco::SharedPtr<manager::CMessageManager> messages;
    std::unique_ptr<utils::CAndroidSystemUtil> util;
};

} // namespace

TEST_F(SystemUtilTest, AlertAnswerReachesTheListenerOnTheNextTick)
{
    Screen screen;
    util->CreateAlertView("Rate Felthaven", "Enjoying the tables?", "Rate now", &screen, {"Later", "Never"}, false);
    auto args = device.LastArgs("CreateAlertView");
    ASSERT_EQ(args.size(), 6u);
    // The main button's text is the third C++ argument but goes last to Java, after the two other
    // buttons.
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 5),
              (std::vector<std::string>{"Rate Felthaven", "Enjoying the tables?", "Later", "Never", "Rate now"}));
    // The last argument is "0" only for a view without a listener, as
    // AnswerWithoutAListenerIsDropped shows.
    EXPECT_NE(args[5], "0");

    Answer(2);
    EXPECT_TRUE(screen.buttons.empty()) << "nothing reaches a screen off the render thread";
    EXPECT_EQ(Dispatcher()->GetPendingCount(), 1u);
    Tick();
    EXPECT_EQ(screen.buttons, std::vector<int>{2});
    EXPECT_TRUE(screen.onRenderThread);
}

TEST_F(SystemUtilTest, MoreThanTwoButtonsShowTwoPlusTheThirdAndWarnOnce)
{
    jnitest::LogLines log;
    Screen screen;
    util->CreateAlertView("t", "m", "Third", &screen, {"One", "Two", "Three", "Four"}, true);
    auto args = device.LastArgs("CreateAlertView");
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(args[2], "One");
    EXPECT_EQ(args[3], "Two");
    EXPECT_EQ(args[4], "Third");
    // Two surplus buttons, "Three" and "Four", still give a single warning.
    EXPECT_EQ(log.Count("QVDeviceUtil doesn't support alert view with more than 3 button in Android"), 1);

    // With no buttons the slots are passed as empty strings.
    util->CreateAlertView("t", "m", "", &screen, {}, false);
    args = device.LastArgs("CreateAlertView");
    EXPECT_EQ(args[2], "");
    EXPECT_EQ(args[3], "");
}

// Each alert view answers the screen that opened it; a screen that is gone is not called, nor is
// one made at its address after it.
TEST_F(SystemUtilTest, EachViewAnswersItsOwnLiveScreen)
{
    std::vector<int> first, second, gone, newcomer;
    Screen a(&first), b(&second);
    // Raw storage lets a second Screen be built at the very address of the first, which would
    // expose a listener looked up by address alone.
    alignas(Screen) unsigned char slot[sizeof(Screen)];
    Screen* leaving = new (slot) Screen(&gone);
    util->CreateAlertView("a", "", "", &a, {"ok"}, false);
    util->CreateAlertView("b", "", "", &b, {"ok"}, false);
    util->CreateAlertView("c", "", "", leaving, {"ok"}, false);
    Answer(0); // a's view
    Answer(1); // b's view
    Answer(2); // the leaving screen's view
    // The answer is already queued here, so whether the screen is alive must be decided at
    // delivery, not when the button is pressed.
    leaving->~Screen();
    Screen* next = new (slot) Screen(&newcomer);
    Drain();
    EXPECT_EQ(first, std::vector<int>{0});
    EXPECT_EQ(second, std::vector<int>{1});
    EXPECT_TRUE(gone.empty());
    EXPECT_TRUE(newcomer.empty());
    // Placement new has no matching delete; the destructor is called by hand and the stack buffer
    // goes with the function.
    next->~Screen();
}

TEST_F(SystemUtilTest, AnswerWithoutAListenerIsDropped)
{
    util->CreateAlertView("t", "m", "b3", nullptr, {"b1"}, false);
    EXPECT_EQ(device.LastArgs("CreateAlertView").back(), "0");
    Answer(1);
    EXPECT_EQ(Dispatcher()->GetPendingCount(), 0u);
}

TEST_F(SystemUtilTest, AnswerAfterTheUtilitiesAreGoneIsDropped)
{
    Screen screen;
    util->CreateAlertView("t", "m", "", &screen, {"ok"}, false);
    // The screen stays alive, so it is the missing utility alone that stops the answer.
    util.reset();
    Answer(0);
    Drain();
    EXPECT_TRUE(screen.buttons.empty());
}

TEST_F(SystemUtilTest, AssetCheckFallsBackToTheDefaultPath)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(jvmharness::DataDir()) / "system-assets";
    fs::create_directories(root / "img");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // first check.
    std::ofstream(root / "img" / "avatar.png") << "x";
    std::ofstream(root / "img" / "default.png") << "x";
    device.Set("assetRoot", root.string());
    struct Case
    {
        const char* path;
        const char* fallback;
        bool exists;
        // How often Java is asked: a hit takes one call, a miss with a fallback two, a miss with
        // an empty fallback one. An empty path is refused without a call, even though the fallback
        // exists.
        int javaCalls;
    } cases[] = {
        {"img/avatar.png", "img/default.png", true, 1},
        {"img/missing.png", "img/default.png", true, 2},
        {"img/missing.png", "", false, 1},
        {"img/missing.png", "img/none.png", false, 2},
        {"", "img/default.png", false, 0},
    };
    for (const auto& c : cases)
    {
        const int before = device.Calls("IsResourceExisted");
        EXPECT_EQ(util->IsAssetExist(c.path, c.fallback), c.exists) << c.path << " | " << c.fallback;
        EXPECT_EQ(device.Calls("IsResourceExisted") - before, c.javaCalls) << c.path << " | " << c.fallback;
    }
}

TEST_F(SystemUtilTest, InstallSourceFromTheAppsHelper)
{
    Script helper("com/velmaris/blackjack/AndroidSystemUtilHelper");
    helper.Reset();
    EXPECT_EQ(util->GetUTMSource(), "organic");
    helper.Set("GetUTMSource", "felthaven_launch");
    std::string onWorker;
    // Starts as true, so the check below passes only if the worker really wrote false.
    bool attachedAfter = true;
    jnitest::OnFrameworkThread([&] {
        onWorker = util->GetUTMSource();
        attachedAfter = jvmharness::IsAttached();
    });
    EXPECT_EQ(onWorker, "felthaven_launch");
    EXPECT_FALSE(attachedAfter);
    helper.Throws("GetUTMSource");
    // A Java exception comes back as the text "null", not as an empty string or a C++ exception.
    EXPECT_EQ(util->GetUTMSource(), "null");
    // The fixture resets only the device script, so this one is cleared by hand.
    helper.Reset();
}

TEST_F(SystemUtilTest, GettersForwardToTheBridges)
{
    jnitest::LogLines log;
    device.Set("GetOpenUDID", "open-udid-7");
    device.Set("GetAndroidID", "android-id-7");
    device.Set("GetMACAddress", "01:02:03:04:05:06");
    EXPECT_EQ(util->GetLibCacheDir(), jvmharness::DataDir() + "/cache");
    EXPECT_EQ(util->GetPrivateDataDir(), jvmharness::DataDir() + "/files");
    EXPECT_EQ(util->GetPackageName(), "com.velmaris.blackjack");
    EXPECT_EQ(util->GetOpenUDID(), "open-udid-7");
    EXPECT_EQ(util->GetAndroidID(), "android-id-7");
    EXPECT_EQ(util->GetMacAddress(), "01:02:03:04:05:06");
    EXPECT_EQ(util->GetUserAgent(), "BJ/1.0.0 (Google Felthaven Stand-in; Android 4.1.2)");
    EXPECT_EQ(util->GetAppVersion(), "1.0.0");
    EXPECT_TRUE(util->canSendEmail());
    EXPECT_TRUE(log.Contains("CAndroidSystemUtil::GetLibCacheDir value is: " + jvmharness::DataDir() + "/cache"));
    for (const char* id : {"open-udid-7", "android-id-7", "01:02:03:04:05:06"})
        EXPECT_FALSE(log.Contains(id)) << "device identifiers are not logged";

    util->OpenUrl("https://felthaven.test/rate");
    EXPECT_EQ(device.LastArgs("OpenUrl"), std::vector<std::string>{"https://felthaven.test/rate"});
    util->Vibrate();
    EXPECT_EQ(device.Calls("Vibrate"), 1);

    Script email("org/qvframework/qvemail/CQVEmailCpp2Java");
    email.Reset();
    util->SendEmail("Join my table", "Come play");
    EXPECT_EQ(email.LastArgs("SendEmail"), (std::vector<std::string>{"Join my table", "Come play"}));
}

TEST(SystemUtilFactory, GivesTheOneProcessWideInstance)
{
    std::set<utils::ISystemUtil*> seen;
    std::mutex m;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            // Called outside the lock so that the four threads can race for the first creation;
            // the mutex guards only the set.
            utils::ISystemUtil* p = utils::CSystemUtilFactory::GetSystemUtils();
            std::lock_guard<std::mutex> lock(m);
            seen.insert(p);
        });
    for (auto& t : threads)
        t.join();
    seen.insert(utils::CSystemUtilFactory::GetSystemUtils());
    EXPECT_EQ(seen.size(), 1u);
    // The cast gives both sides the same base type, as the set holds interface pointers.
    EXPECT_EQ(*seen.begin(), static_cast<utils::ISystemUtil*>(utils::CAndroidSystemUtil::GetInstance()));
}

// A task worker reaches the device bridge through the class cache and is detached after the
// call; the render thread stays attached.
TEST(SystemUtilWorkers, TaskWorkerIsDetachedAfterABridgeCall)
{
    // Run fills the fields on the worker and the event is set on completion, so the test may read
    // them only after its wait succeeds.
    struct ModelTask : task::CAbstractTask
    {
        ModelTask() : task::CAbstractTask(task::CAbstractTask::GenerateTaskId()) {}
        int Run() override
        {
            model = QVFramework::CQVDeviceUtils().GetDeviceModel();
            QVFramework::CQVDeviceUtils().GetNetworkStatus();
            attachedAfter = jvmharness::IsAttached();
            return 0;
        }
        void TaskCompeleted(int) override { done.set(); }
        std::string model;
        bool attachedAfter = true;
        Poco::Event done;
    };
    // Never deleted, so the workers are not torn down while statics are destroyed at exit.
    static task::CTaskManager* workers = new task::CTaskManager;
    Poco::AutoPtr<ModelTask> t(new ModelTask);
    // Passing true adds a reference for the manager; t keeps its own, so the task's fields stay
    // readable after the worker lets go.
    workers->AddTask(task::CAbstractTaskPtr(t.get(), true));
    ASSERT_TRUE(t->done.tryWait(10000));
    EXPECT_EQ(t->model, "Felthaven Stand-in");
    EXPECT_FALSE(t->attachedAfter);
    EXPECT_EQ(QVFramework::CQVDeviceUtils().GetDeviceModel(), "Felthaven Stand-in");
    EXPECT_TRUE(jvmharness::IsAttached());
}
