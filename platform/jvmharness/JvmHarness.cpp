/*
 * Starts one JVM in the test process and gives tests its environment, classes and class loader.
 * Boot makes the scratch directory, creates the VM, builds a separate loader for the jar, then
 * uses a class from that jar to load the native library. RunTestsInJavaFrame then calls into Java,
 * and RunNative, bound during Boot, runs the tests from there. Boot therefore has to succeed
 * before RunTestsInJavaFrame or FindClass is of use. The VM, loader and directory are set in Boot
 * and read without a lock; the class cache has its own mutex.
 */
#include "jvmharness/JvmHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include <stdlib.h>

namespace jvmharness {
namespace {

JavaVM* g_vm = nullptr;
// Global references, since both are used after Boot has returned and the loader is also used from
// other threads, where a local reference would be invalid.
jobject g_loader = nullptr;
jclass g_nativeLoader = nullptr;
// Empty until Boot has made the directory; the test main checks for this before removing it.
std::string g_dataDir;
std::mutex g_classesMutex;
std::map<std::string, jclass> g_classes;

// A variable that is set but empty counts as unset, so FELTHAVEN_LIB="" still gives the fallback.
std::string EnvOr(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// Bound to NativeLoader.runNative in Boot; its result is the test run's exit code, 0 when all
// tests pass.
jint JNICALL RunNative(JNIEnv*, jclass)
{
    return RUN_ALL_TESTS();
}

// Describes and clears a pending exception during boot.
bool BootFailed(JNIEnv* env, std::string& error, const std::string& what)
{
    if (env->ExceptionCheck())
    {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    error = what;
    return false;
}

// Builds new URLClassLoader({new File(jar).toURI().toURL()}, platformLoader) step by step through
// JNI. Returns a global reference, or null with the exception still pending, which BootFailed then
// prints and clears.
jobject MakeClassLoader(JNIEnv* env, const std::string& jar)
{
    // Every call is checked before the next one, as the checked JNI mode demands.
    auto failed = [env](const void* p) { return !p || env->ExceptionCheck(); };
    jclass fileCls = env->FindClass("java/io/File");
    jclass uriCls = env->FindClass("java/net/URI");
    jclass urlCls = env->FindClass("java/net/URL");
    jclass loaderCls = env->FindClass("java/net/URLClassLoader");
    jclass baseLoaderCls = env->FindClass("java/lang/ClassLoader");
    if (failed(fileCls) || failed(uriCls) || failed(urlCls) || failed(loaderCls) || failed(baseLoaderCls))
        return nullptr;
    jstring jarPath = env->NewStringUTF(jar.c_str());
    if (failed(jarPath))
        return nullptr;
    jmethodID fileInit = env->GetMethodID(fileCls, "<init>", "(Ljava/lang/String;)V");
    if (failed(fileInit))
        return nullptr;
    jobject file = env->NewObject(fileCls, fileInit, jarPath);
    if (failed(file))
        return nullptr;
    jmethodID toURI = env->GetMethodID(fileCls, "toURI", "()Ljava/net/URI;");
    if (failed(toURI))
        return nullptr;
    jobject uri = env->CallObjectMethod(file, toURI);
    if (failed(uri))
        return nullptr;
    jmethodID toURL = env->GetMethodID(uriCls, "toURL", "()Ljava/net/URL;");
    if (failed(toURL))
        return nullptr;
    jobject url = env->CallObjectMethod(uri, toURL);
    if (failed(url))
        return nullptr;
    jobjectArray urls = env->NewObjectArray(1, urlCls, url);
    if (failed(urls))
        return nullptr;
    // The parent is the platform loader: nothing of the stand-ins is reachable any other way.
    jmethodID platformLoader =
        env->GetStaticMethodID(baseLoaderCls, "getPlatformClassLoader", "()Ljava/lang/ClassLoader;");
    if (failed(platformLoader))
        return nullptr;
    jobject parent = env->CallStaticObjectMethod(baseLoaderCls, platformLoader);
    if (failed(parent))
        return nullptr;
    jmethodID loaderInit = env->GetMethodID(loaderCls, "<init>", "([Ljava/net/URL;Ljava/lang/ClassLoader;)V");
    if (failed(loaderInit))
        return nullptr;
    jobject loader = env->NewObject(loaderCls, loaderInit, urls, parent);
    if (failed(loader))
        return nullptr;
    jobject global = env->NewGlobalRef(loader);
    // The booting thread is not inside a Java call at this point, so no returning frame would
    // release these references; they would last as long as the thread stays attached.
    for (jobject o : std::vector<jobject>{fileCls, uriCls, urlCls, loaderCls, baseLoaderCls, jarPath, file, uri, url,
                                          urls, parent, loader})
        env->DeleteLocalRef(o);
    return global;
}

// Asks g_loader directly, because JNI's own FindClass on a natively created thread searches the
// system class path, where the jar is not. Returns a new global reference, or null with no
// exception left pending.
jclass LoadClass(JNIEnv* env, const std::string& jniPath)
{
    // loadClass takes names with dots, JNI paths use slashes: "felthaven/harness/NativeLoader"
    // becomes "felthaven.harness.NativeLoader".
    std::string dotted = jniPath;
    for (auto& c : dotted)
        if (c == '/')
            c = '.';
    jclass loaderCls = env->GetObjectClass(g_loader);
    jmethodID loadClass = env->GetMethodID(loaderCls, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (!loadClass || env->ExceptionCheck())
    {
        env->ExceptionClear();
        env->DeleteLocalRef(loaderCls);
        return nullptr;
    }
    jstring name = env->NewStringUTF(dotted.c_str());
    jobject cls = env->CallObjectMethod(g_loader, loadClass, name);
    if (env->ExceptionCheck())
    {
        // A class that is not found arrives as an exception; it is cleared before further JNI
        // work, and the call's result is not used.
        env->ExceptionClear();
        cls = nullptr;
    }
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(loaderCls);
    if (!cls)
        return nullptr;
    jclass global = static_cast<jclass>(env->NewGlobalRef(cls));
    env->DeleteLocalRef(cls);
    return global;
}

} // namespace

JavaVM* Vm()
{
    return g_vm;
}

JNIEnv* Env()
{
    if (!g_vm)
        return nullptr;
    void* env = nullptr;
    // An attached thread gets its existing environment here; the attach below is reached just by
    // threads the VM does not know yet.
    if (g_vm->GetEnv(&env, JNI_VERSION_1_8) == JNI_OK)
        return static_cast<JNIEnv*>(env);
    if (g_vm->AttachCurrentThread(&env, nullptr) != JNI_OK)
        return nullptr;
    return static_cast<JNIEnv*>(env);
}

// Uses GetEnv alone, because going through Env() would attach the thread and so change the answer.
bool IsAttached()
{
    void* env = nullptr;
    return g_vm && g_vm->GetEnv(&env, JNI_VERSION_1_8) == JNI_OK;
}

jobject ClassLoader()
{
    return g_loader;
}

const std::string& DataDir()
{
    return g_dataDir;
}

// The reference belongs to the cache and is shared by later callers, so a caller must not delete
// it.
jclass FindClass(const std::string& jniPath)
{
    // Held during the load as well, so two threads asking for the same new class cannot both load
    // it and leave one global reference without an owner.
    std::lock_guard<std::mutex> lock(g_classesMutex);
    auto it = g_classes.find(jniPath);
    if (it != g_classes.end())
        return it->second;
    JNIEnv* env = Env();
    if (!env || !g_loader)
        return nullptr;
    jclass cls = LoadClass(env, jniPath);
    // Misses are not cached, so a name that failed is looked up again next time.
    if (cls)
        g_classes[jniPath] = cls;
    return cls;
}

// Returns true when there was an exception, so callers can use it as their bail-out test. The
// failure is non-fatal: the test goes on unless the caller stops it. A null env counts as no
// exception.
bool FailOnJavaException(JNIEnv* env, const char* what)
{
    if (!env || !env->ExceptionCheck())
        return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << "Java exception in " << what;
    return true;
}

bool Boot(std::string& error)
{
    if (g_vm)
        return true;
    // A writable array, because mkdtemp replaces the six X characters in place.
    char tmpl[] = "/tmp/felthaven-jvm-XXXXXX";
    if (!mkdtemp(tmpl))
    {
        error = "cannot create a scratch directory";
        return false;
    }
    g_dataDir = tmpl;
    // An empty folder for the class path; without the option the JVM would fall back to the
    // current directory.
    const std::string noClasses = g_dataDir + "/no-classes";
    std::filesystem::create_directories(noClasses);

    const std::string jar = EnvOr("FELTHAVEN_JAVA_JAR", FELTHAVEN_JAVA_JAR);
    const std::string lib = EnvOr("FELTHAVEN_LIB", FELTHAVEN_LIB_FALLBACK);
    const std::string assets = EnvOr("FELTHAVEN_ASSETS", FELTHAVEN_ASSETS_DIR);

    // The stand-ins are deliberately not on the system class path: a thread the library creates
    // must not find them by name, as on a device.
    std::vector<std::string> texts = {
        "-Djava.class.path=" + noClasses,
        "-Dfelthaven.datadir=" + g_dataDir,
        "-Dfelthaven.assets=" + assets,
        "-Xmx256m",
        "-XX:+UseSerialGC",
        "-XX:TieredStopAtLevel=1",
        // No performance-counter file: nobody reads it, and its sampler wakes a thread every 50 ms.
        "-XX:-UsePerfData",
    };
    // JNI checking is on by default, also when the variable is empty; the value "0" turns it off.
    if (EnvOr("FELTHAVEN_JNI_CHECK", "1") != "0")
        texts.push_back("-Xcheck:jni");
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        // These pointers refer into texts, so texts must be complete before this loop and must
        // outlive JNI_CreateJavaVM. Adding an option afterwards could move the strings and would
        // leave options one entry short.
        options[i].optionString = const_cast<char*>(texts[i].c_str());
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option this JVM does not know makes creation fail instead of being skipped silently.
    args.ignoreUnrecognized = JNI_FALSE;

    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
    {
        // Keeps Vm() and Env() returning null after a failed start.
        g_vm = nullptr;
        error = "JNI_CreateJavaVM failed";
        return false;
    }

    g_loader = MakeClassLoader(env, jar);
    if (!g_loader)
        return BootFailed(env, error, "cannot make the class loader for " + jar);
    g_nativeLoader = LoadClass(env, "felthaven/harness/NativeLoader");
    if (!g_nativeLoader)
        return BootFailed(env, error, "felthaven.harness.NativeLoader is not in " + jar);
    // The signature "()I" must match the Java declaration: no arguments, int result. Binding comes
    // before anything calls run, which needs the native method.
    JNINativeMethod run{const_cast<char*>("runNative"), const_cast<char*>("()I"), reinterpret_cast<void*>(&RunNative)};
    if (env->RegisterNatives(g_nativeLoader, &run, 1) != JNI_OK)
        return BootFailed(env, error, "cannot bind NativeLoader.runNative");

    jmethodID load = env->GetStaticMethodID(g_nativeLoader, "load", "(Ljava/lang/String;)V");
    if (!load || env->ExceptionCheck())
        return BootFailed(env, error, "NativeLoader.load is missing");
    jstring libPath = env->NewStringUTF(lib.c_str());
    env->CallStaticVoidMethod(g_nativeLoader, load, libPath);
    env->DeleteLocalRef(libPath);
    // A failure to load the library, or an exception from its JNI_OnLoad, surfaces here as a
    // pending Java exception.
    if (env->ExceptionCheck())
        return BootFailed(env, error, "System.load of " + lib + " failed");
    return true;
}

// Gives the process exit code: the value Java's run returns, or 1 when run is missing or throws,
// so a broken harness cannot pass as a successful run.
int RunTestsInJavaFrame()
{
    JNIEnv* env = Env();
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

} // namespace jvmharness
