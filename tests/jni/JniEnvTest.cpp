#include "JniTestSupport.h"

#include "QVFramework/jni/CJniBridgeCall.h"
#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/jni/QVJniClassCache.h"

#include "jvmharness/JvmHarness.h"
#include "jvmharness/StandInScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Declared here so that a test can run the load hook a second time by hand.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

using namespace QVFramework;
using jnitest::OnFrameworkThread;

namespace {

const char* const kDevice = "org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java";
const char* const kEmail = "org/qvframework/qvemail/CQVEmailCpp2Java";
const char* const kGooglePlay = "org/qvframework/qvshop/googleplay/QVShopGooglePlayCpp2Java";

} // namespace

TEST(JniLoad, BootsAndRegistersTheBridgeClasses)
{
    ASSERT_NE(jvmharness::Vm(), nullptr);
    EXPECT_EQ(CJniEnv::getJavaVM(), jvmharness::Vm());
    const char* registered[] = {
        "org/qvframework/qvfacebook/QVFBCpp2Java",
        "org/qvframework/socket/CXSocketCpp2Java",
        "org/qvframework/socket/CXSocketHelper",
        "org/qvframework/socket/CXSocketJava2Cpp",
        kDevice,
        "com/velmaris/blackjack/AndroidSystemUtilHelper",
        "org/qvframework/qvgoogleanalytics/CQVGoogleAnalyticsCpp2Java",
        "org/qvframework/qvnotification/CQVNotificationCpp2Java",
        kGooglePlay,
    };
    for (const char* path : registered)
        EXPECT_NE(QVJniClassCache::GetJClass(path), nullptr) << path;
    // A class can be registered with or without an object of it. The shop has one, while the
    // device class gives null here although its class is cached.
    EXPECT_NE(QVJniClassCache::GetJClassObj(kGooglePlay), nullptr);
    EXPECT_EQ(QVJniClassCache::GetJClassObj(kDevice), nullptr);
    // Not registered at load: they go through the fallback lookup.
    EXPECT_EQ(QVJniClassCache::GetJClass(kEmail), nullptr);
    EXPECT_EQ(QVJniClassCache::GetJClass("org/qvframework/qvshop/amazoniap/QVAmazonIAPCpp2Java"), nullptr);
}

TEST(JniLoad, LoadHookReturnsVersionOnePointFourAndKeepsFirstRegistrations)
{
    jnitest::LogLines log;
    // Handles taken before the second load must come back unchanged: native code may still be
    // holding them, so loading again may not replace an entry.
    jclass before = QVJniClassCache::GetJClass(kDevice);
    jobject objectBefore = QVJniClassCache::GetJClassObj(kGooglePlay);
    // The version number holds the major part in its upper 16 bits and the minor part in the lower
    // 16, so 0x10004 reads as 1.4.
    EXPECT_EQ(JNI_OnLoad(jvmharness::Vm(), nullptr), 0x10004);
    EXPECT_EQ(QVJniClassCache::GetJClass(kDevice), before);
    EXPECT_EQ(QVJniClassCache::GetJClassObj(kGooglePlay), objectBefore);

    // The shop's class with its object first, then the bridges in their fixed order.
    const std::vector<std::string> order = {
        kGooglePlay,
        "org/qvframework/qvfacebook/QVFBCpp2Java",
        "org/qvframework/socket/CXSocketCpp2Java",
        "org/qvframework/socket/CXSocketHelper",
        "org/qvframework/socket/CXSocketJava2Cpp",
        kDevice,
        "com/velmaris/blackjack/AndroidSystemUtilHelper",
        "org/qvframework/qvgoogleanalytics/CQVGoogleAnalyticsCpp2Java",
        "org/qvframework/qvnotification/CQVNotificationCpp2Java",
    };
    std::vector<std::string> added;
    const auto lines = log.All();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "JNI_OnLoad");
    for (const auto& line : lines)
    {
        // The class path is the text between this mark and the next space. If no space follows,
        // find gives npos, the computed count becomes huge, and substr stops at the end of the
        // line.
        const std::string mark = "adding class ";
        auto at = line.find(mark);
        if (at != std::string::npos)
            added.push_back(line.substr(at + mark.size(), line.find(' ', at + mark.size()) - at - mark.size()));
    }
    EXPECT_EQ(added, order);
}

TEST(JniLoad, MissingClassIsEnteredAsNullAndLookupsFallBack)
{
    jnitest::LogLines log;
    const char* missing = "org/qvframework/nothere/Missing";
    // The second argument asks for an object as well; with no class to make it from, both lookups
    // below must give null.
    QVJniClassCache::AddJClass(missing, true);
    EXPECT_EQ(QVJniClassCache::GetJClass(missing), nullptr);
    EXPECT_EQ(QVJniClassCache::GetJClassObj(missing), nullptr);
    JniMethodLookup info;
    EXPECT_FALSE(QVJniClassCache::getStaticMethodInfo(info, missing, "any", "()V"));
    EXPECT_TRUE(log.Contains("Failed to find class of org/qvframework/nothere/Missing"));
    EXPECT_TRUE(log.Contains("was not registered at load"));
    // A failed class lookup leaves an exception pending in the environment, and most JNI calls are
    // not allowed until it is cleared. This makes sure nothing is left over for the next caller.
    EXPECT_EQ(jvmharness::Env()->ExceptionCheck(), JNI_FALSE);
}

TEST(JniEnv, ThreadsAttachForACallAndOnlyFrameworkThreadsDetach)
{
    // The main thread plays the render thread: attached by Java, never detached by us.
    EXPECT_EQ(QVJniClassCache::DetachJVMThread(), -1);
    EXPECT_TRUE(jvmharness::IsAttached());

    // Each flag starts with the value that would fail its check, and -2 is neither of the detach
    // results expected in this test, so a lambda that did not run cannot pass.
    bool attachedBefore = true, gotEnv = false, attachedDuring = false, attachedAfter = true, again = false;
    int detach = -2;
    OnFrameworkThread([&] {
        attachedBefore = jvmharness::IsAttached();
        JNIEnv* env = nullptr;
        gotEnv = CJniEnv::getEnv(&env) && env != nullptr;
        attachedDuring = jvmharness::IsAttached();
        detach = QVJniClassCache::DetachJVMThread();
        attachedAfter = jvmharness::IsAttached();
        // After a detach the same thread can ask again and is attached once more. The detach that
        // follows is needed because a native thread must not end while still attached.
        again = CJniEnv::getEnv(&env) && jvmharness::IsAttached();
        QVJniClassCache::DetachJVMThread();
    });
    EXPECT_FALSE(attachedBefore);
    EXPECT_TRUE(gotEnv);
    EXPECT_TRUE(attachedDuring);
    EXPECT_EQ(detach, 0);
    EXPECT_FALSE(attachedAfter);
    EXPECT_TRUE(again);
}

TEST(JniEnv, NoVmGivesNoEnvironmentAndLeavesItUnchanged)
{
    jnitest::LogLines log;
    // The VM pointer is shared by the whole process. It is put back before the results are
    // compared, so nothing after this test sees the null.
    JavaVM* vm = CJniEnv::getJavaVM();
    CJniEnv::setJavaVM(nullptr);
    // The value 1 is a marker, not a usable pointer. It shows whether the output was written, and
    // the same trick for the string proves that the conversion gives up before touching its
    // argument.
    JNIEnv* env = reinterpret_cast<JNIEnv*>(0x1);
    const bool got = CJniEnv::getEnv(&env);
    const std::string text = CJniEnv::jstring2string(reinterpret_cast<jstring>(0x1));
    CJniEnv::setJavaVM(vm);
    EXPECT_FALSE(got);
    EXPECT_EQ(env, reinterpret_cast<JNIEnv*>(0x1));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(log.Contains("getJAVAVM_QVFRAMEWORK() == NULL"));
}

TEST(JniEnv, StringConversion)
{
    EXPECT_EQ(CJniEnv::jstring2string(nullptr), "");
    JNIEnv* env = jvmharness::Env();
    // These texts have no NUL and nothing beyond the basic plane, so the modified UTF-8 that
    // NewStringUTF expects is the same as ordinary UTF-8.
    for (const std::string& text : {std::string(), std::string("plain"), std::string("K\xC3\xA4se \xE2\x82\xAC 5")})
    {
        jstring s = env->NewStringUTF(text.c_str());
        EXPECT_EQ(CJniEnv::jstring2string(s), text);
        env->DeleteLocalRef(s);
    }
}

// Which lookups succeed where: cached classes from any thread; uncached ones only from a thread
// that came from Java (the fallback lookup cannot see the app's classes on a framework thread).
TEST(JniEnv, StaticLookupByThreadAndClass)
{
    struct Case
    {
        const char* cls;
        const char* method;
        const char* sig;
        bool onRender;
        // java/lang/System is found on a worker although it is not registered, because platform
        // classes are visible to every class loader. The e-mail class belongs to the app, so the
        // same fallback misses it there.
        bool onWorker;
    } cases[] = {
        {kDevice, "GetDeviceModel", "()Ljava/lang/String;", true, true},
        {kEmail, "SendEmail", "(Ljava/lang/String;Ljava/lang/String;)V", true, false},
        {"java/lang/System", "currentTimeMillis", "()J", true, true},
        {kDevice, "GetDeviceModel", "()I", false, false},
        {kDevice, "NoSuchMethod", "()V", false, false},
        {"org/qvframework/nothere/Missing", "x", "()V", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.cls) + "." + c.method + c.sig);
        {
            CJniBridgeCall call;
            EXPECT_EQ(call.Static(c.cls, c.method, c.sig), c.onRender);
            // Checked after hits and misses alike: a failed lookup raises a Java exception, which
            // has to be gone before the next JNI call.
            EXPECT_EQ(jvmharness::Env()->ExceptionCheck(), JNI_FALSE);
        }
        bool found = !c.onWorker, attachedAfter = true;
        OnFrameworkThread([&] {
            {
                CJniBridgeCall call;
                found = call.Static(c.cls, c.method, c.sig);
            }
            attachedAfter = jvmharness::IsAttached();
        });
        EXPECT_EQ(found, c.onWorker);
        EXPECT_FALSE(attachedAfter) << "a framework thread stays attached after a bridge call";
    }
}

// A lookup on a registered class is kept, by kind and signature: asked again (on any thread) it
// gives the same answer, and a kept static method is no instance method, nor another overload.
TEST(JniEnv, KeptMethodLookupsAnswerByKindAndSignature)
{
    // The order of the rows matters: a lookup that succeeds comes before its near misses, the same
    // name as an instance method or with another return type. A cache keyed by name alone would
    // wrongly answer those with the kept id.
    struct Case
    {
        bool isStatic;
        const char* method;
        const char* sig;
        bool found;
    } cases[] = {
        {true, "GetDeviceModel", "()Ljava/lang/String;", true},
        {false, "GetDeviceModel", "()Ljava/lang/String;", false},
        {true, "GetDeviceModel", "()I", false},
        {true, "GetNetworkStatus", "()I", true},
        {true, "GetNetworkStatus", "()J", false},
    };
    auto lookup = [](const Case& c, JniMethodLookup& info) {
        return c.isStatic ? QVJniClassCache::getStaticMethodInfo(info, kDevice, c.method, c.sig)
                          : QVJniClassCache::getMethodInfo(info, kDevice, c.method, c.sig);
    };
    // The second round repeats the questions of the first, so hits and misses are both asked again
    // after an answer could have been kept.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.isStatic ? "static " : "") + c.method + c.sig + " round " +
                         std::to_string(round));
            JniMethodLookup info;
            EXPECT_EQ(lookup(c, info), c.found);
            EXPECT_EQ(jvmharness::Env()->ExceptionCheck(), JNI_FALSE);
            bool onWorker = !c.found;
            OnFrameworkThread([&] {
                JniMethodLookup other;
                onWorker = lookup(c, other);
                // Finding some method is not enough for a hit: the worker must get the same method
                // id as the main thread. Ids are not tied to a thread, which is what makes keeping
                // them possible.
                if (onWorker && c.found)
                    onWorker = other.methodID == info.methodID;
                // No bridge call object is involved here, so the thread attached by the lookup is
                // detached by hand before it ends.
                QVJniClassCache::DetachJVMThread();
            });
            EXPECT_EQ(onWorker, c.found);
        }
    // A kept id still makes the call.
    int status = -1;
    OnFrameworkThread([&] {
        CJniBridgeCall call;
        // A failed ASSERT leaves just the lambda, not the test. In that case status stays -1 and
        // the check after the join fails too.
        ASSERT_TRUE(call.Static(kDevice, "GetNetworkStatus", "()I"));
        EXPECT_TRUE(call.CallInt(status));
    });
    EXPECT_NE(status, -1);
}

TEST(JniBridgeCall, MissingMethodGivesTheFailureValueWithoutCallingJava)
{
    jnitest::LogLines log;
    jvmharness::StandInScript device(kDevice);
    device.Reset();
    // Both outputs are seeded with recognisable values, because a failed call must leave the
    // caller's variable alone instead of writing 0 or an empty text.
    std::string model = "null";
    int status = -7;
    OnFrameworkThread([&] {
        CJniBridgeCall call;
        // The result of the lookup is ignored on purpose of the case: a caller that goes on
        // regardless must still get false from the call itself, without Java being reached.
        call.Static(kDevice, "GetDeviceModel", "()I");
        EXPECT_FALSE(call.CallInt(status));
    });
    {
        CJniBridgeCall call;
        call.Static(kDevice, "GetDeviceModelTypo", "()Ljava/lang/String;");
        EXPECT_FALSE(call.CallString(model));
    }
    EXPECT_EQ(status, -7);
    EXPECT_EQ(model, "null");
    EXPECT_EQ(device.Calls("GetDeviceModel"), 0);
    EXPECT_TRUE(log.Contains("Failed to find static method id of GetDeviceModel"));
}

TEST(JniBridgeCall, JavaExceptionIsClearedLoggedByClassAndReportedAsFailure)
{
    jnitest::LogLines log;
    jvmharness::StandInScript device(kDevice);
    device.Reset();
    // Two return types are scripted to throw, one called on a worker and one on the main thread,
    // so both the int and the string path are covered.
    device.Throws("GetNetworkStatus");
    device.Throws("GetPackageName");
    int status = 42;
    std::string package = "unchanged";
    bool threwInt = false, threwText = false, pendingOnWorker = true;
    OnFrameworkThread([&] {
        {
            CJniBridgeCall call;
            call.Static(kDevice, "GetNetworkStatus", "()I");
            threwInt = !call.CallInt(status);
            // Pending exceptions belong to a thread, so this has to be read on the worker while
            // its environment is still valid; the main thread's check below says nothing about it.
            pendingOnWorker = call.Env()->ExceptionCheck() == JNI_TRUE;
        }
    });
    {
        CJniBridgeCall call;
        call.Static(kDevice, "GetPackageName", "()Ljava/lang/String;");
        threwText = !call.CallString(package);
    }
    EXPECT_TRUE(threwInt);
    EXPECT_TRUE(threwText);
    EXPECT_FALSE(pendingOnWorker);
    EXPECT_EQ(jvmharness::Env()->ExceptionCheck(), JNI_FALSE);
    EXPECT_EQ(status, 42);
    EXPECT_EQ(package, "unchanged");
    // The count of 1 shows that the failure came from the Java method throwing, not from a lookup
    // that failed before the call.
    EXPECT_EQ(device.Calls("GetNetworkStatus"), 1);
    EXPECT_TRUE(log.Contains("Java exception java.lang.IllegalStateException thrown by GetNetworkStatus"));
    EXPECT_FALSE(log.Contains("scripted failure")) << "the exception's message is not logged";

    // The thread is usable afterwards.
    device.Reset();
    CJniBridgeCall call;
    ASSERT_TRUE(call.Static(kDevice, "GetNetworkStatus", "()I"));
    EXPECT_TRUE(call.CallInt(status));
    EXPECT_EQ(status, 1);
}

TEST(JniBridgeCall, ArgumentsReachJava)
{
    jvmharness::StandInScript email(kEmail);
    email.Reset();
    {
        CJniBridgeCall call;
        ASSERT_TRUE(call.Static(kEmail, "SendEmail", "(Ljava/lang/String;Ljava/lang/String;)V"));
        EXPECT_TRUE(call.CallVoid(call.String("Join me"), call.String("Felthaven \xE2\x99\xA0 table 7")));
    }
    EXPECT_EQ(email.LastArgs("SendEmail"), (std::vector<std::string>{"Join me", "Felthaven \xE2\x99\xA0 table 7"}));
}

TEST(JniStrings, AnyBytesCrossToJavaAsUtf16AndComeBackAsUtf8)
{
    // Text is the native input, java the UTF-16 expected on the other side, and back the UTF-8
    // after the return trip. Text and back differ just where the input was malformed, since a
    // replaced sequence cannot be restored.
    struct Case
    {
        std::string text;
        std::u16string java;
        std::string back;
    };
    // Each malformed sequence here gives one U+FFFD, not one per byte: the three bytes of the
    // encoded surrogate become a single unit. The text with a NUL carries an explicit length of 3,
    // as a plain literal would end after the a.
    const Case cases[] = {
        {"plain", u"plain", "plain"},
        {"caf\xc3\xa9", u"caf\u00e9", "caf\xc3\xa9"},
        {"A\xf0\x9f\x98\x80" "B", u"A\U0001F600B", "A\xf0\x9f\x98\x80" "B"}, // beyond the basic plane: one pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"x\xff" "y", u"x\uFFFDy", "x\xef\xbf\xbdy"},           // not UTF-8 at all
        {"\xed\xa0\x80", u"\uFFFD", "\xef\xbf\xbd"}, // an encoded surrogate
        {"\xc0\x80", u"\uFFFD", "\xef\xbf\xbd"},                    // modified UTF-8's NUL
        {"cut \xe2\x82", u"cut \uFFFD", "cut \xef\xbf\xbd"},                             // a sequence cut short
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CJniEnv::Utf8ToUtf16(c.text), c.java);
        CJniBridgeCall call;
        ASSERT_TRUE(call.Static(kDevice, "GetDeviceModel", "()Ljava/lang/String;"));
        jstring s = call.String(c.text);
        ASSERT_NE(s, nullptr);
        JNIEnv* env = call.Env();
        // The length counts UTF-16 units, not characters or bytes: A, the emoji and B make 4 units
        // from 6 bytes. GetStringRegion copies into our buffer, so there is nothing to release
        // afterwards.
        std::u16string units(static_cast<size_t>(env->GetStringLength(s)), u'\0');
        env->GetStringRegion(s, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(&units[0]));
        EXPECT_EQ(units, c.java);
        EXPECT_EQ(CJniEnv::jstring2string(s), c.back);
    }
    // From Java, half a surrogate pair is replaced; a whole pair is one character.
    const char16_t lone[] = {u'a', 0xD83D, u'b', 0xDE00};
    // The array has no terminator, so its length is passed. D83D is followed by b and DE00 has no
    // high half before it, so each becomes EF BF BD. The literal is split because b would
    // otherwise be read as part of the hex escape.
    EXPECT_EQ(CJniEnv::Utf16ToUtf8(lone, 4), "a\xef\xbf\xbd" "b\xef\xbf\xbd");
    // Worked through: 0x1F600 - 0x10000 = 0xF600; its upper ten bits, 0x3D, added to 0xD800 give
    // D83D, and its lower ten, 0x200, added to 0xDC00 give DE00.
    const char16_t pair[] = {0xD83D, 0xDE00};
    EXPECT_EQ(CJniEnv::Utf16ToUtf8(pair, 2), "\xf0\x9f\x98\x80");
}
