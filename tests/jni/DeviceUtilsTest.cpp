/*
 * Tests the device utilities against a scripted Java class in a real JVM. A test sets the answer
 * or the exception of a Java method by name, calls the C++ side, and then checks both the result
 * and how often and with which arguments Java was asked. Some answers are kept for the whole
 * process, so the tests about them depend on being the first to ask. Alert views go the other way:
 * Java answers on a thread of its own, and AwaitIdle has to pass before the handler is read.
 */
#include "JniTestSupport.h"

#include "QVFramework/jni/CJniHandleTable.h"
#include "QVFramework/device/CQVDeviceUtils.h"
#include "QVFramework/jni/QVJniClassCache.h"

#include "jvmharness/JvmHarness.h"
#include "jvmharness/StandInScript.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace QVFramework;
using jnitest::OnFrameworkThread;
using Script = jvmharness::StandInScript;

namespace {

const char* const kDevice = "org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java";

// Gives each test a blank script and a fresh CQVDeviceUtils. TearDown waits for pending Java work,
// and also fails a test that leaves a Java exception pending, since that would disturb the JNI
// calls after it.
class DeviceUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override { device.Reset(); }
    void TearDown() override
    {
        EXPECT_TRUE(device.AwaitIdle());
        device.Reset();
        EXPECT_EQ(jvmharness::Env()->ExceptionCheck(), JNI_FALSE);
    }

    Script device{kDevice};
    CQVDeviceUtils utils;
};

// Answers set by a test, like a device with other details.
class ScriptedDevice : public CQVDeviceUtils
{
public:
    std::string model = "M", os = "4.1", app = "1.0";
    std::string GetDeviceModel() override { return model; }
    std::string GetOSVersion() override { return os; }
    std::string GetAppVersion() override { return app; }
};

// Notes the buttons reported and what the calling thread looked like. It has to be created on the
// test's own thread, because that thread's id is what the callback's thread is compared with.
struct RecordingHandler : IQVDeviceUtilsHandler
{
    void OnAlertViewEvent(int buttonIndex) override
    {
        // The callback comes on a Java thread, so the list is written and copied under the lock.
        // The plain fields are read by tests only after AwaitIdle.
        std::lock_guard<std::mutex> lock(mutex);
        buttons.push_back(buttonIndex);
        onJavaThread = jvmharness::IsAttached() && std::this_thread::get_id() != mainThread;
        // Java's own callback threads are never detached by the library.
        detachOnJavaThread = QVJniClassCache::DetachJVMThread();
        attachedAfterDetach = jvmharness::IsAttached();
    }
    std::vector<int> Buttons()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return buttons;
    }
    std::mutex mutex;
    std::vector<int> buttons;
    bool onJavaThread = false;
    int detachOnJavaThread = 0;
    bool attachedAfterDetach = false;
    std::thread::id mainThread = std::this_thread::get_id();
};

} // namespace

// These four have fixed answers: the script would count a call, and the count stays 0 for the two
// that are checked.
TEST_F(DeviceUtilsTest, AnswersGivenWithoutJava)
{
    EXPECT_EQ(utils.GetDeviceName(), "Android Device");
    EXPECT_EQ(utils.GetDeviceOrientation(), 0);
    EXPECT_EQ(utils.GetSecureUDID(), "");
    EXPECT_EQ(utils.GetAdvertisingIdentifier(), "");
    EXPECT_EQ(device.Calls("GetDeviceName"), 0);
    EXPECT_EQ(device.Calls("GetDeviceOrientation"), 0);
}

TEST_F(DeviceUtilsTest, WorkerIsDetachedAfterTheCallWhileTheRenderThreadStaysAttached)
{
    std::string onWorker;
    // Starts as true, so the test also fails if the lambda never ran.
    bool attachedAfter = true;
    OnFrameworkThread([&] {
        onWorker = utils.GetDeviceModel();
        // A non-kept answer asks Java every time; the thread is detached after each call.
        utils.GetNetworkStatus();
        // Read on the worker itself, after its calls, because being attached is a property of each
        // thread.
        attachedAfter = jvmharness::IsAttached();
    });
    EXPECT_EQ(onWorker, "Felthaven Stand-in");
    EXPECT_FALSE(attachedAfter);
    EXPECT_EQ(utils.GetDeviceModel(), "Felthaven Stand-in");
    EXPECT_EQ(utils.GetNetworkStatus(), 1);
    // The same calls on this thread must not detach it.
    EXPECT_TRUE(jvmharness::IsAttached());
}

// The form is code/app version (Google model; Android OS version), and the text is empty until a
// code has been set. The scripted device shows that the parts come from the overridable getters.
TEST_F(DeviceUtilsTest, UserAgentReadsAppCodeVersionModelAndOs)
{
    EXPECT_EQ(utils.GetUserAgent(), "") << "no app code yet";
    utils.SetUserAgentAppCode("BJ");
    EXPECT_EQ(utils.GetUserAgent(), "BJ/1.0.0 (Google Felthaven Stand-in; Android 4.1.2)");

    ScriptedDevice scripted;
    scripted.SetUserAgentAppCode("XY");
    EXPECT_EQ(scripted.GetUserAgent(), "XY/1.0 (Google M; Android 4.1)");
}

// The dots fall away and the leading digits are read: "4.0.3" gives 403, and "4.1.2-beta" stops at
// the dash with 412. Text without leading digits gives 0, and a number too large for an int ends
// at INT_MAX.
TEST_F(DeviceUtilsTest, SystemVersionAsAnInteger)
{
    struct Case
    {
        const char* os;
        int expected;
    } cases[] = {
        {"4.0.3", 403}, {"4.1", 41}, {"10", 10}, {"4.1.2-beta", 412}, {"beta", 0}, {"", 0}, {"99.999.999.999", INT_MAX},
    };
    ScriptedDevice scripted;
    for (const auto& c : cases)
    {
        scripted.os = c.os;
        EXPECT_EQ(scripted.GetSystemVersionAsAnInteger(), c.expected) << c.os;
    }
}

// The id is the address without its colons. The two digests of the address are in capitals, while
// the general MD5 and SHA-1 helpers give small letters.
TEST_F(DeviceUtilsTest, MacAddressDigests)
{
    device.Set("GetMACAddress", "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(utils.GetMACAddress(), "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(utils.GetMACID(), "AABBCCDDEEFF");
    EXPECT_EQ(utils.GetMD5MacAddress(), "6393CFC4AB6D416690B21278957AEAB2");
    EXPECT_EQ(utils.GetSHA1MacAddress(), "9EE9A721A06498DF89A7488C1434594C012A33BB");
    EXPECT_EQ(device.Calls("GetMACAddress"), 1) << "the device's address is asked once";
    // A new answer on the Java side changes nothing, as this object already has its address.
    device.Set("GetMACAddress", "11:22:33:44:55:66");
    EXPECT_EQ(utils.GetMACAddress(), "AA:BB:CC:DD:EE:FF");

    EXPECT_EQ(CQVDeviceUtils::MD5String(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(CQVDeviceUtils::SHA1String("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// Inserted text is not searched again, so "aaa" with "a" turned into "aa" ends at six letters
// instead of growing for ever. An empty search text leaves the input as it is.
TEST(DeviceUtilsText, StringReplace)
{
    struct Case
    {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"AA:BB:CC", ":", "", "AABBCC"}, {"aaa", "a", "aa", "aaaaaa"}, {"abab", "ab", "b", "bb"},
        {"", "a", "b", ""},              {"abc", "", "x", "abc"},      {"4.0.3", ".", "", "403"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQVDeviceUtils::string_replace(c.text, c.from, c.to), c.expected) << c.text;
}

// Type 0 is the cache, 1 the documents and 2 the external storage, which alone passes its kind on
// to Java. External storage without a kind and types outside the range give an empty path without
// a Java call.
TEST_F(DeviceUtilsTest, DirectoriesByKind)
{
    struct Case
    {
        int type;
        int kind;
        const char* javaMethod; // null: no Java call
        const char* answer;
        std::vector<std::string> args;
    } cases[] = {
        {0, 0, "GetCacheDirectory", "/data/cache", {}},
        {1, 0, "GetDocumentDirectory", "/data/files", {}},
        {2, 5, "GetExternalDirectory", "/sdcard/5", {"5"}},
        {2, 0, nullptr, "", {}},
        {3, 1, nullptr, "", {}},
        {-1, 0, nullptr, "", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + "," + std::to_string(c.kind));
        // Clears the counts, so that the sum below belongs to this case alone.
        device.Reset();
        if (c.javaMethod)
            device.Set(c.javaMethod, c.answer);
        EXPECT_EQ(utils.GetDirectory(static_cast<IQVDeviceUtils::eQVDeviceUtilDirType>(c.type),
                                     static_cast<IQVDeviceUtils::eQVDeviceUtilExternalDirType>(c.kind)),
                  c.answer);
        // The sum over all three methods also catches a call to the wrong one.
        const int calls = device.Calls("GetCacheDirectory") + device.Calls("GetDocumentDirectory") +
                          device.Calls("GetExternalDirectory");
        EXPECT_EQ(calls, c.javaMethod ? 1 : 0);
        if (c.javaMethod)
        {
            EXPECT_EQ(device.LastArgs(c.javaMethod), c.args);
        }
    }
    // Unscripted, the stand-in hands out real directories under its scratch root.
    device.Reset();
    const std::string cache = utils.GetDirectory(IQVDeviceUtils::QVDEVICEUTIL_DIR_CACHE,
                                                 IQVDeviceUtils::QVDEVICEUTIL_EXTERNAL_NONE);
    EXPECT_EQ(cache, jvmharness::DataDir() + "/cache");
    EXPECT_TRUE(utils.IsFileExisted(cache));
    // The app's folders are its own alone, as the library's are.
    const std::string files = utils.GetDirectory(IQVDeviceUtils::QVDEVICEUTIL_DIR_DOCUMENT,
                                                 IQVDeviceUtils::QVDEVICEUTIL_EXTERNAL_NONE);
    for (const std::string& dir : {cache, files})
    {
        struct stat st;
        ASSERT_EQ(::stat(dir.c_str(), &st), 0) << dir;
        // Mode 0700 leaves the folder open to its owner only.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
    }
}

// The path is cut at its last slash: "media/img/a.png" becomes file "a.png" in folder "media/img",
// and "/a.png" a file in the empty folder. A path without a file name is answered with false and
// Java is not asked.
TEST_F(DeviceUtilsTest, AssetCheckSplitsFolderAndFileName)
{
    struct Case
    {
        const char* path;
        bool asksJava;
        const char* file;
        const char* folder;
    } cases[] = {
        {"media/img/a.png", true, "a.png", "media/img"},
        {"a.png", true, "a.png", ""},
        {"/a.png", true, "a.png", ""},
        {"", false, nullptr, nullptr},
        {"media/img/", false, nullptr, nullptr},
    };
    device.Set("IsResourceExisted", "true");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The difference is taken because a Reset between the cases would also wipe the scripted
        // answer.
        const int before = device.Calls("IsResourceExisted");
        EXPECT_EQ(utils.IsAssetExisted(c.path), c.asksJava);
        EXPECT_EQ(device.Calls("IsResourceExisted") - before, c.asksJava ? 1 : 0);
        if (c.asksJava)
        {
            EXPECT_EQ(device.LastArgs("IsResourceExisted"), (std::vector<std::string>{c.file, c.folder}));
        }
    }
}

TEST_F(DeviceUtilsTest, AssetAndFileChecksLookAtRealFiles)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(jvmharness::DataDir()) / "assets-root";
    fs::create_directories(root / "ccb");
    std::ofstream(root / "ccb" / "Lobby.ccbi") << "x";
    std::ofstream(fs::path(jvmharness::DataDir()) / "outside.txt") << "x";
    device.Set("assetRoot", root.string());
    struct Case
    {
        const char* path;
        bool exists;
    } cases[] = {
        {"ccb/Lobby.ccbi", true}, {"ccb/Missing.ccbi", false}, {"ccb", false}, {"../outside.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utils.IsAssetExisted(c.path), c.exists) << c.path;

    // The file check takes a full path instead, and accepts folders too.
    EXPECT_TRUE(utils.IsFileExisted((root / "ccb" / "Lobby.ccbi").string()));
    EXPECT_TRUE(utils.IsFileExisted(root.string()));
    EXPECT_FALSE(utils.IsFileExisted((root / "nope").string()));
    EXPECT_FALSE(utils.IsFileExisted(""));
}

TEST_F(DeviceUtilsTest, OpenUrlSkipsAnEmptyAddress)
{
    // Capturing starts before the call, or the line about the empty address would be missed.
    jnitest::LogLines log;
    utils.OpenUrl("");
    EXPECT_EQ(device.Calls("OpenUrl"), 0);
    EXPECT_TRUE(log.Contains("Empty URL"));
    utils.OpenUrl("https://felthaven.test/rate?x=1");
    EXPECT_EQ(device.LastArgs("OpenUrl"), std::vector<std::string>{"https://felthaven.test/rate?x=1"});
    utils.Vibrate();
    EXPECT_EQ(device.Calls("Vibrate"), 1);
}

// The return value tells whether the call worked, not whether an id was found: an empty id gives
// true and empties the output, while a failure gives false and leaves the output alone. The first
// non-empty answer is kept for the process, so nothing run earlier in it may have fetched these
// ids through the library.
TEST_F(DeviceUtilsTest, IdsWithAnOutput)
{
    std::string out = "before";
    // While Java reports the id as not ready, the id itself is not requested.
    device.Set("IsOpenUDIDInited", "false");
    EXPECT_FALSE(utils.GetOpenUDID(out));
    EXPECT_EQ(out, "before");
    EXPECT_EQ(device.Calls("GetOpenUDID"), 0);

    // Not known yet: an empty id or a failed call is asked again next time.
    device.Set("IsOpenUDIDInited", "true");
    device.Set("GetOpenUDID", "");
    EXPECT_TRUE(utils.GetOpenUDID(out));
    EXPECT_EQ(out, "");
    device.Throws("GetAndroidID");
    out = "kept";
    EXPECT_FALSE(utils.GetAndroidID(out));
    EXPECT_EQ(out, "kept");

    device.Set("GetOpenUDID", "udid-1");
    EXPECT_TRUE(utils.GetOpenUDID(out));
    EXPECT_EQ(out, "udid-1");
    // Passing false takes the exception back, so the next call can succeed.
    device.Throws("GetAndroidID", false);
    device.Set("GetAndroidID", "aid-1");
    EXPECT_TRUE(utils.GetAndroidID(out));
    EXPECT_EQ(out, "aid-1");
    const int asked = device.Calls("IsOpenUDIDInited") + device.Calls("GetOpenUDID") + device.Calls("GetAndroidID");

    // Once found, an id is the device's for the process: Java is not asked again.
    device.Throws("GetAndroidID");
    // Every route to Java is now broken on purpose; the right ids can only come from the kept
    // copies, and the unchanged count confirms it.
    device.Throws("GetOpenUDID");
    device.Set("IsOpenUDIDInited", "false");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(utils.GetOpenUDID(out));
        EXPECT_EQ(out, "udid-1");
        EXPECT_TRUE(utils.GetAndroidID(out));
        EXPECT_EQ(out, "aid-1");
    }
    EXPECT_EQ(device.Calls("IsOpenUDIDInited") + device.Calls("GetOpenUDID") + device.Calls("GetAndroidID"), asked);
}

// The device's ids as the Java stand-in answers them, asked straight (the library keeps its first
// answers for the process).
static std::vector<std::string> StandInIds()
{
    JNIEnv* env = jvmharness::Env();
    jclass cls = jvmharness::FindClass(kDevice);
    std::vector<std::string> ids;
    for (const char* method : {"GetOpenUDID", "GetAndroidID", "GetDeviceID", "GetMACAddress"})
    {
        jmethodID m = env->GetStaticMethodID(cls, method, "()Ljava/lang/String;");
        auto* text = m ? static_cast<jstring>(env->CallStaticObjectMethod(cls, m)) : nullptr;
        // A method that was not found leaves a pending exception too, so this one check covers the
        // lookup and the call.
        if (jvmharness::FailOnJavaException(env, method) || !text)
        {
            // A placeholder keeps the list at four entries, so that each position still stands for
            // the same id.
            ids.push_back("<none>");
            continue;
        }
        const char* chars = env->GetStringUTFChars(text, nullptr);
        // Copied into the list before the characters are given back to the JVM.
        ids.push_back(chars);
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
    }
    return ids;
}

// Two device folders are two devices: each gets ids of its own the first time, keeps them in its
// folder and gives them again, also to a process started later (the file is all it reads).
TEST_F(DeviceUtilsTest, EachDeviceFolderHasIdsOfItsOwn)
{
    namespace fs = std::filesystem;
    const fs::path first = fs::path(jvmharness::DataDir()) / "device-a";
    const fs::path second = fs::path(jvmharness::DataDir()) / "device-b";
    device.Set("dataDir", first.string());
    const std::vector<std::string> a = StandInIds();
    ASSERT_EQ(a.size(), 4u);
    // Expected lengths: 40 hexadecimal digits, 16 and 15 characters, and 17 for the address, which
    // is six pairs and five colons.
    EXPECT_EQ(a[0].size(), 40u) << a[0];
    EXPECT_EQ(a[0].find_first_not_of("0123456789abcdef"), std::string::npos) << a[0];
    EXPECT_EQ(a[1].size(), 16u) << a[1];
    EXPECT_EQ(a[2].size(), 15u) << a[2];
    EXPECT_EQ(a[3].size(), 17u) << a[3];
    EXPECT_EQ(StandInIds(), a) << "the same device asked again";

    device.Set("dataDir", second.string());
    const std::vector<std::string> b = StandInIds();
    // Compared one by one, so that a single id shared by both devices is noticed.
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NE(a[i], b[i]) << "another device, id " << i;

    device.Set("dataDir", first.string());
    EXPECT_EQ(StandInIds(), a) << "the first device again";
    struct stat kept{};
    ASSERT_EQ(::stat((first / "device-ids.txt").c_str(), &kept), 0);
    // Mode 0600: only the owner may read or write the file with the ids.
    EXPECT_EQ(kept.st_mode & 0777, 0600u);

    // A folder that already holds ids (a device kept from an earlier run) gives those.
    const fs::path earlier = fs::path(jvmharness::DataDir()) / "device-c";
    fs::create_directories(earlier);
    // One id to a line, the name and the value separated by a tab.
    std::ofstream(earlier / "device-ids.txt") << "open_udid\tudid-c\nandroid_id\taid-c\ndevice_id\tdev-c\n"
                                                 "mac_address\t02:00:00:00:00:0C\n";
    device.Set("dataDir", earlier.string());
    EXPECT_EQ(StandInIds(), (std::vector<std::string>{"udid-c", "aid-c", "dev-c", "02:00:00:00:00:0C"}));

    // Scripted ids still take the stand-in's place.
    device.Set("GetOpenUDID", "udid-1");
    EXPECT_EQ(StandInIds()[0], "udid-1");
}

// A Java exception is cleared and the operation gives its failure value.
TEST_F(DeviceUtilsTest, ThrowingJavaGivesTheFailureValue)
{
    for (const char* m : {"GetNetworkStatus", "GetPackageName", "GetMACAddress", "GetDiskSpace", "GetCurrentBettery",
                          "GetCurrentDateAndTime", "IsResourceExisted", "Vibrate"})
        device.Throws(m);
    // Numbers fail as 0 and flags as false. Text differs by operation: the package name fails as
    // an empty string, the MAC address and the date as the word "null".
    EXPECT_EQ(utils.GetNetworkStatus(), 0);
    EXPECT_EQ(utils.GetPackageName(), "");
    EXPECT_EQ(utils.GetMACAddress(), "null");
    EXPECT_EQ(utils.GetDiskSpace(), 0.0f);
    EXPECT_EQ(utils.GetCurrentBettery(), 0.0f);
    EXPECT_EQ(utils.GetCurrentDateAndTime(), "null");
    EXPECT_FALSE(utils.IsAssetExisted("a/b.png"));
    utils.Vibrate();
    // A pending exception would make further JNI calls invalid, so it must be gone after each
    // failed operation.
    EXPECT_EQ(jvmharness::Env()->ExceptionCheck(), JNI_FALSE);
    EXPECT_EQ(device.Calls("GetNetworkStatus"), 1);

    device.Reset();
    // The failed answer was not kept: once the exceptions are gone, the same object asks Java
    // again and gets the real values.
    EXPECT_EQ(utils.GetNetworkStatus(), 1);
    EXPECT_FLOAT_EQ(utils.GetDiskSpace(), 2048.5f);
    EXPECT_FLOAT_EQ(utils.GetCurrentBettery(), 0.75f);
    EXPECT_EQ(utils.GetPackageName(), "com.velmaris.blackjack");
}

// Kept answers: racing first calls make one Java call; a failed first answer stays for good.
TEST_F(DeviceUtilsTest, KeptAnswersAreAskedOnceEvenWhenRacing)
{
    constexpr int kThreads = 8;
    std::mutex m;
    std::condition_variable cv;
    int ready = 0;
    std::atomic<int> yes{0};
    struct Racer : Poco::Runnable
    {
        std::function<void()> body;
        void run() override { body(); }
    };
    std::vector<std::unique_ptr<Poco::Thread>> threads;
    // Sized up front and not changed afterwards, because each thread holds a reference to its
    // racer until it is joined.
    std::vector<Racer> racers(kThreads);
    for (auto& r : racers)
    {
        r.body = [&] {
            {
                // Works as a starting gate: each thread adds itself and sleeps until all eight are
                // there, so the first calls come as close together as possible.
                std::unique_lock<std::mutex> lock(m);
                ++ready;
                cv.notify_all();
                cv.wait(lock, [&] { return ready == kThreads; });
            }
            // Each thread uses an object of its own, so a single Java call can only come from an
            // answer shared by the whole process.
            if (CQVDeviceUtils().IsCameraAvailable())
                ++yes;
        };
        threads.emplace_back(new Poco::Thread());
        threads.back()->start(r);
    }
    for (auto& t : threads)
        ASSERT_TRUE(t->tryJoin(10000));
    EXPECT_EQ(yes.load(), kThreads);
    EXPECT_EQ(device.Calls("IsCameraAvailable"), 1);

    // The very first answer is made to fail. Java would say true after the reset, but it is not
    // asked again and the false stays.
    device.Throws("IsPhoneAvailable");
    EXPECT_FALSE(utils.IsPhoneAvailable());
    device.Reset();
    device.Set("IsPhoneAvailable", "true");
    EXPECT_FALSE(utils.IsPhoneAvailable());
    EXPECT_FALSE(CQVDeviceUtils().IsPhoneAvailable()) << "kept for the process, not per instance";
    EXPECT_EQ(device.Calls("IsPhoneAvailable"), 0);
}

// The texts go to Java together with a number that stands for the handler, and the answer comes
// back with that number. It is good for one answer only.
TEST_F(DeviceUtilsTest, AlertViewAnswerReachesTheHandlerOnAJavaThreadOnce)
{
    RecordingHandler handler;
    utils.CreateAlertView("Rate us", "Enjoying Felthaven?", "Later", "Never", "Rate", &handler);
    auto args = device.LastArgs("CreateAlertView");
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 5),
              (std::vector<std::string>{"Rate us", "Enjoying Felthaven?", "Later", "Never", "Rate"}));
    // 0 is what Java gets when there is no handler, so a real handler must have another number.
    const int id = std::stoi(args[5]);
    EXPECT_NE(id, 0);

    device.Act("answerAlert", "2");
    ASSERT_TRUE(device.AwaitIdle());
    EXPECT_EQ(handler.Buttons(), std::vector<int>{2});
    EXPECT_TRUE(handler.onJavaThread);
    // -1 is the refusal: the thread belongs to Java and has to stay attached after the attempt.
    EXPECT_EQ(handler.detachOnJavaThread, -1);
    EXPECT_TRUE(handler.attachedAfterDetach);

    // A second answer for the same view, a made-up id and "no handler" are all dropped.
    for (const std::string& raw : {std::to_string(id) + ",1", std::string("987654,1"), std::string("0,1")})
        device.Act("answerRaw", raw);
    ASSERT_TRUE(device.AwaitIdle());
    EXPECT_EQ(handler.Buttons(), std::vector<int>{2});
}

// Two ways for an answer to come too late: the object that opened the view has been destroyed, or
// the handler has been withdrawn while its object lives on. In both cases the handler must not be
// called.
TEST_F(DeviceUtilsTest, AlertViewOfAGoneDeviceUtilsOrHandlerIsNotDelivered)
{
    RecordingHandler handler;
    {
        CQVDeviceUtils shortLived;
        shortLived.CreateAlertView("t", "m", "a", "", "", &handler);
    }
    device.Act("answerAlert", "0");
    ASSERT_TRUE(device.AwaitIdle());

    utils.CreateAlertView("t", "m", "a", "", "", &handler);
    utils.ForgetAlertHandler(&handler);
    device.Act("answerAlert", "1");
    ASSERT_TRUE(device.AwaitIdle());
    EXPECT_TRUE(handler.Buttons().empty());
}

// The handle is registered for the call to Java, so a call that throws has to take it out again;
// otherwise the table would keep an entry that no answer ever removes.
TEST_F(DeviceUtilsTest, AlertViewThatJavaRefusesLeavesNoHandle)
{
    RecordingHandler handler;
    const size_t before = CJniHandleTable::Instance().Size();
    device.Throws("CreateAlertView");
    utils.CreateAlertView("t", "m", "a", "b", "c", &handler);
    EXPECT_EQ(CJniHandleTable::Instance().Size(), before);
    device.Reset();
    utils.CreateAlertView("t", "m", "a", "b", "c", nullptr);
    // Without a handler the view is still shown, with 0 as its number, and the answer to it is
    // simply dropped.
    EXPECT_EQ(device.LastArgs("CreateAlertView").back(), "0");
    device.Act("answerAlert", "1");
    EXPECT_TRUE(device.AwaitIdle());
}
