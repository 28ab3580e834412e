/*
 * Starts a Java virtual machine inside the process, loads a jar and a native library into it, and
 * lets C++ code call into the Java side. BootJvm comes first: it fills the file-wide VM pointer,
 * class loader and loader class that the other public functions rely on. Those functions ask the
 * VM for the current thread's JNIEnv and give up if there is none, so they work just on the thread
 * that booted the VM or on one attached to it. RunInJavaFrame parks a C++ callable in a file-wide
 * slot, from which RunNative runs it when Java calls back. Java exceptions are cleared before the
 * public functions return, and failure reaches the caller as false or 1.
 */
#include "demo/DemoJvm.h"

#include <jni.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace demo {
namespace {

// Null until JNI_CreateJavaVM succeeds; the other entry points test it before asking for an
// environment.
JavaVM* g_vm = nullptr;
// A global reference, because a local one could not be kept across calls and threads.
jobject g_loader = nullptr;
jclass g_nativeLoader = nullptr;
// A single slot, so each RunInJavaFrame call replaces the callable before it.
std::function<int()> g_body;

// A variable that is set but empty counts as unset: FELTHAVEN_LIB="" still yields the fallback.
// The result is a copy, so later changes to the environment don't touch it.
std::string EnvOr(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// Bound to the Java method runNative by BootJvm. An empty std::function would throw when called,
// so that case returns 1 instead.
jint JNICALL RunNative(JNIEnv*, jclass)
{
    return g_body ? g_body() : 1;
}

// Always returns false, so BootJvm can fill in the error and leave in one statement. A pending
// Java exception is printed first, since the error string carries none of its detail; with none
// pending, just the string is set.
bool Failed(JNIEnv* env, std::string& error, const std::string& what)
{
    if (env->ExceptionCheck())
    {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    error = what;
    return false;
}

// Builds a URLClassLoader over the jar, step by step through reflection-like JNI lookups. On
// failure it returns null and leaves any exception pending for Failed to print. A missing jar is
// not noticed here, because URLClassLoader opens its files lazily; it shows up at the first
// LoadClass.
jobject MakeClassLoader(JNIEnv* env, const std::string& jar)
{
    // Most JNI calls are not allowed while an exception is pending, so each result is checked
    // before the next call.
    auto bad = [env](const void* p) { return !p || env->ExceptionCheck(); };
    jclass fileCls = env->FindClass("java/io/File");
    if (bad(fileCls)) return nullptr;
    jclass uriCls = env->FindClass("java/net/URI");
    if (bad(uriCls)) return nullptr;
    jclass urlCls = env->FindClass("java/net/URL");
    if (bad(urlCls)) return nullptr;
    jclass loaderCls = env->FindClass("java/net/URLClassLoader");
    if (bad(loaderCls)) return nullptr;
    jclass baseCls = env->FindClass("java/lang/ClassLoader");
    if (bad(baseCls)) return nullptr;
    jstring path = env->NewStringUTF(jar.c_str());
    if (bad(path)) return nullptr;
    jmethodID fileInit = env->GetMethodID(fileCls, "<init>", "(Ljava/lang/String;)V");
    if (bad(fileInit)) return nullptr;
    jobject file = env->NewObject(fileCls, fileInit, path);
    if (bad(file)) return nullptr;
    // Going through a URI escapes characters such as spaces, which a URL made directly from the
    // path would leave raw.
    jmethodID toURI = env->GetMethodID(fileCls, "toURI", "()Ljava/net/URI;");
    if (bad(toURI)) return nullptr;
    jobject uri = env->CallObjectMethod(file, toURI);
    if (bad(uri)) return nullptr;
    jmethodID toURL = env->GetMethodID(uriCls, "toURL", "()Ljava/net/URL;");
    if (bad(toURL)) return nullptr;
    jobject url = env->CallObjectMethod(uri, toURL);
    if (bad(url)) return nullptr;
    jobjectArray urls = env->NewObjectArray(1, urlCls, url);
    if (bad(urls)) return nullptr;
    // The platform loader as parent keeps the application class path out of the lookup while the
    // JDK's classes stay visible. The method exists from Java 9 on, so an older runtime fails
    // here.
    jmethodID platform = env->GetStaticMethodID(baseCls, "getPlatformClassLoader", "()Ljava/lang/ClassLoader;");
    if (bad(platform)) return nullptr;
    jobject parent = env->CallStaticObjectMethod(baseCls, platform);
    if (bad(parent)) return nullptr;
    jmethodID init = env->GetMethodID(loaderCls, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V");
    if (bad(init)) return nullptr;
    jobject loader = env->NewObject(loaderCls, init, urls, parent);
    if (bad(loader)) return nullptr;
    return env->NewGlobalRef(loader);
}

// Asks g_loader directly, since FindClass called with no Java frame on the stack would search the
// system loader, whose class path is an empty directory. The name uses dots, not the slashes
// FindClass takes. The result is a global reference the caller owns; on null an exception may
// still be pending, and the caller must clear it.
jclass LoadClass(JNIEnv* env, const char* dotted)
{
    jclass loaderCls = env->GetObjectClass(g_loader);
    jmethodID loadClass = env->GetMethodID(loaderCls, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (!loadClass || env->ExceptionCheck())
        return nullptr;
    jstring name = env->NewStringUTF(dotted);
    jobject cls = env->CallObjectMethod(g_loader, loadClass, name);
    if (!cls || env->ExceptionCheck())
        return nullptr;
    return static_cast<jclass>(env->NewGlobalRef(cls));
}

} // namespace

// The order matters: the loader needs the VM, the loader class needs the loader, and runNative has
// to be bound before RunInJavaFrame can reach C++. If a VM is already there, the call returns true
// and ignores dataDir.
bool BootJvm(const std::string& dataDir, std::string& error)
{
    if (g_vm)
        return true;
    const std::string noClasses = dataDir + "/no-classes";
    std::error_code ec;
    // Also creates dataDir itself if needed; a directory that already exists is not an error.
    std::filesystem::create_directories(noClasses, ec);
    if (ec)
    {
        error = "cannot make " + noClasses + ": " + ec.message();
        return false;
    }
    const std::string jar = EnvOr("FELTHAVEN_JAVA_JAR", FELTHAVEN_DEMO_JAR);
    const std::string lib = EnvOr("FELTHAVEN_LIB", FELTHAVEN_DEMO_LIB);
    const std::string assets = EnvOr("FELTHAVEN_ASSETS", FELTHAVEN_DEMO_ASSETS);
    std::vector<std::string> texts = {
        "-Djava.class.path=" + noClasses, "-Dfelthaven.datadir=" + dataDir, "-Dfelthaven.assets=" + assets,
        "-Xmx256m", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1",
        // No performance-counter file: nobody reads it, and its sampler wakes a thread every 50 ms.
        "-XX:-UsePerfData",
    };
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        // The options point into the strings of texts, so that vector must stay alive and
        // unchanged until the VM has been created.
        options[i].optionString = const_cast<char*>(texts[i].c_str());
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM doesn't know makes creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
    {
        g_vm = nullptr;
        error = "JNI_CreateJavaVM failed";
        return false;
    }
    g_loader = MakeClassLoader(env, jar);
    if (!g_loader)
        return Failed(env, error, "cannot make the class loader for " + jar);
    g_nativeLoader = LoadClass(env, "felthaven.harness.NativeLoader");
    if (!g_nativeLoader)
        return Failed(env, error, "the loader class is not in " + jar);
    // Explicit binding means the VM needn't find an exported symbol with a JNI-mangled name. The
    // signature "()I" must match RunNative: no arguments, a jint back.
    JNINativeMethod run{const_cast<char*>("runNative"), const_cast<char*>("()I"), reinterpret_cast<void*>(&RunNative)};
    if (env->RegisterNatives(g_nativeLoader, &run, 1) != JNI_OK)
        return Failed(env, error, "cannot bind the loader's native entry");
    jmethodID load = env->GetStaticMethodID(g_nativeLoader, "load", "(Ljava/lang/String;)V");
    if (!load || env->ExceptionCheck())
        return Failed(env, error, "the loader's load entry is missing");
    jstring libPath = env->NewStringUTF(lib.c_str());
    // The Java method returns nothing, so a pending exception is the sole sign that loading
    // failed.
    env->CallStaticVoidMethod(g_nativeLoader, load, libPath);
    if (env->ExceptionCheck())
        return Failed(env, error, "System.load of " + lib + " failed");
    return true;
}

// True means the Java method returned without throwing; it says nothing of what the receiver did
// with the message.
bool DeliverPush(const std::string& message, bool inForeground, bool popNow)
{
    void* raw = nullptr;
    // GetEnv fails on a thread that isn't attached to the VM, and the call is then refused rather
    // than attaching it.
    if (!g_vm || g_vm->GetEnv(&raw, JNI_VERSION_1_8) != JNI_OK)
        return false;
    JNIEnv* env = static_cast<JNIEnv*>(raw);
    jclass bridge = LoadClass(env, "com.velmaris.blackjack.gcm.GCMNotificationJava2Cpp");
    if (!bridge)
    {
        env->ExceptionClear();
        return false;
    }
    jmethodID deliver = env->GetStaticMethodID(bridge, "deliver", "(Ljava/lang/String;ZZ)V");
    if (!deliver || env->ExceptionCheck())
    {
        env->ExceptionClear();
        return false;
    }
    jstring text = env->NewStringUTF(message.c_str());
    env->CallStaticVoidMethod(bridge, deliver, text, inForeground ? JNI_TRUE : JNI_FALSE, popNow ? JNI_TRUE : JNI_FALSE);
    env->DeleteLocalRef(text);
    if (env->ExceptionCheck())
    {
        env->ExceptionDescribe();
        env->ExceptionClear();
        return false;
    }
    return true;
}

// Looks up the Script object for owner and passes it the action with its argument. False covers an
// unusable VM, a missing class or method, a null Script and an exception from act; none of these
// is printed.
bool ActOnStandIn(const std::string& owner, const std::string& action, const std::string& arg)
{
    void* raw = nullptr;
    if (!g_vm || g_vm->GetEnv(&raw, JNI_VERSION_1_8) != JNI_OK)
        return false;
    JNIEnv* env = static_cast<JNIEnv*>(raw);
    jclass script = LoadClass(env, "felthaven.standin.Script");
    if (!script)
    {
        env->ExceptionClear();
        return false;
    }
    jmethodID get = env->GetStaticMethodID(script, "get", "(Ljava/lang/String;)Lfelthaven/standin/Script;");
    // Skipped when the first lookup failed, because its exception is still pending.
    jmethodID act = get ? env->GetMethodID(script, "act", "(Ljava/lang/String;Ljava/lang/String;)V") : nullptr;
    if (!act || env->ExceptionCheck())
    {
        env->ExceptionClear();
        env->DeleteGlobalRef(script);
        return false;
    }
    jstring name = env->NewStringUTF(owner.c_str());
    jobject standIn = env->CallStaticObjectMethod(script, get, name);
    env->DeleteLocalRef(name);
    bool ok = standIn && !env->ExceptionCheck();
    if (ok)
    {
        jstring a = env->NewStringUTF(action.c_str());
        jstring v = env->NewStringUTF(arg.c_str());
        env->CallVoidMethod(standIn, act, a, v);
        env->DeleteLocalRef(a);
        env->DeleteLocalRef(v);
        ok = !env->ExceptionCheck();
    }
    // A refusal (nothing open to answer yet) is an answer, not a fault.
    env->ExceptionClear();
    if (standIn)
        env->DeleteLocalRef(standIn);
    env->DeleteGlobalRef(script);
    return ok;
}

// Both outputs are reset before anything can fail, so an early false never leaves values from a
// previous call.
bool StandInCalls(const std::string& owner, const std::string& method, int& count, std::vector<std::string>& lastArgs)
{
    count = 0;
    lastArgs.clear();
    void* raw = nullptr;
    if (!g_vm || g_vm->GetEnv(&raw, JNI_VERSION_1_8) != JNI_OK)
        return false;
    JNIEnv* env = static_cast<JNIEnv*>(raw);
    jclass script = LoadClass(env, "felthaven.standin.Script");
    if (!script)
    {
        env->ExceptionClear();
        return false;
    }
    jmethodID get = env->GetStaticMethodID(script, "get", "(Ljava/lang/String;)Lfelthaven/standin/Script;");
    jmethodID calls = get ? env->GetMethodID(script, "count", "(Ljava/lang/String;)I") : nullptr;
    jmethodID last = calls ? env->GetMethodID(script, "lastArgs", "(Ljava/lang/String;)[Ljava/lang/String;") : nullptr;
    if (!last || env->ExceptionCheck())
    {
        env->ExceptionClear();
        env->DeleteGlobalRef(script);
        return false;
    }
    jstring name = env->NewStringUTF(owner.c_str());
    jobject standIn = env->CallStaticObjectMethod(script, get, name);
    env->DeleteLocalRef(name);
    bool ok = standIn && !env->ExceptionCheck();
    if (ok)
    {
        jstring m = env->NewStringUTF(method.c_str());
        count = env->CallIntMethod(standIn, calls, m);
        auto* args = static_cast<jobjectArray>(env->CallObjectMethod(standIn, last, m));
        ok = !env->ExceptionCheck();
        // A null array is accepted and leaves lastArgs empty with a true result.
        for (jsize i = 0; ok && args && i < env->GetArrayLength(args); ++i)
        {
            auto* arg = static_cast<jstring>(env->GetObjectArrayElement(args, i));
            const char* text = arg ? env->GetStringUTFChars(arg, nullptr) : nullptr;
            // A null element becomes an empty string, which keeps the later arguments at their own
            // positions but makes null and "" look alike.
            lastArgs.push_back(text ? text : "");
            if (text)
                env->ReleaseStringUTFChars(arg, text);
            if (arg)
                env->DeleteLocalRef(arg);
        }
        if (args)
            env->DeleteLocalRef(args);
        env->DeleteLocalRef(m);
    }
    env->ExceptionClear();
    if (standIn)
        env->DeleteLocalRef(standIn);
    env->DeleteGlobalRef(script);
    return ok;
}

// With set false, Java receives null and value is ignored; with set true and an empty value it
// receives "", so the two stay distinct.
bool AnswerStandIn(const std::string& owner, const std::string& method, bool set, const std::string& value)
{
    void* raw = nullptr;
    if (!g_vm || g_vm->GetEnv(&raw, JNI_VERSION_1_8) != JNI_OK)
        return false;
    JNIEnv* env = static_cast<JNIEnv*>(raw);
    jclass script = LoadClass(env, "felthaven.standin.Script");
    if (!script)
    {
        env->ExceptionClear();
        return false;
    }
    jmethodID get = env->GetStaticMethodID(script, "get", "(Ljava/lang/String;)Lfelthaven/standin/Script;");
    jmethodID answer = get ? env->GetMethodID(script, "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V") : nullptr;
    if (!answer || env->ExceptionCheck())
    {
        env->ExceptionClear();
        env->DeleteGlobalRef(script);
        return false;
    }
    jstring name = env->NewStringUTF(owner.c_str());
    jobject standIn = env->CallStaticObjectMethod(script, get, name);
    env->DeleteLocalRef(name);
    bool ok = standIn && !env->ExceptionCheck();
    if (ok)
    {
        jstring m = env->NewStringUTF(method.c_str());
        jstring v = set ? env->NewStringUTF(value.c_str()) : nullptr;
        env->CallVoidMethod(standIn, answer, m, v);
        ok = !env->ExceptionCheck();
        env->DeleteLocalRef(m);
        if (v)
            env->DeleteLocalRef(v);
    }
    env->ExceptionClear();
    if (standIn)
        env->DeleteLocalRef(standIn);
    env->DeleteGlobalRef(script);
    return ok;
}

// Runs body beneath a Java frame of the loader class, provided its run method calls runNative.
// FindClass inside body then searches the jar's loader rather than the system one. A result of 1
// is ambiguous: it marks a failure here, but body may return it too.
int RunInJavaFrame(const std::function<int()>& body)
{
    // Stored before run is called, because RunNative takes no arguments and can find the callable
    // just through this slot. The copy stays there after the call, along with whatever it
    // captured.
    g_body = body;
    void* raw = nullptr;
    if (!g_vm || g_vm->GetEnv(&raw, JNI_VERSION_1_8) != JNI_OK)
        return 1;
    JNIEnv* env = static_cast<JNIEnv*>(raw);
    jmethodID run = env->GetStaticMethodID(g_nativeLoader, "run", "()I");
    if (!run || env->ExceptionCheck())
    {
        env->ExceptionClear();
        return 1;
    }
    jint rc = env->CallStaticIntMethod(g_nativeLoader, run);
    if (env->ExceptionCheck())
    {
        env->ExceptionDescribe();
        env->ExceptionClear();
        return 1;
    }
    return rc;
}

} // namespace demo
