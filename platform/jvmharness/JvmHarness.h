#pragma once
// One embedded JVM per test binary. main() boots it before any test runs: the stand-in jar is
// loaded through a class loader of its own (not the system class path), and a loader class in it
// loads libfelthaven.so, so JNI_OnLoad runs on a Java thread and the library's callbacks bind to
// that loader. The tests then run inside a Java call on the main thread, which therefore sees the
// app's classes the way the app's render thread does; threads the tests create natively do not.
#include <jni.h>

#include <string>

namespace jvmharness {

JavaVM* Vm();
// The calling thread's environment; attaches a thread that is not attached yet (and leaves it so).
JNIEnv* Env();
// A class of the stand-in jar by JNI path ("org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java"),
// found through the stand-ins' class loader from any thread; a global reference, or null.
jclass FindClass(const std::string& jniPath);
// The stand-ins' class loader (a global reference).
jobject ClassLoader();
// Whether the calling thread is attached to the JVM right now.
bool IsAttached();
// The per-binary scratch directory the stand-ins put their cache and document directories in.
const std::string& DataDir();
// Clears a pending Java exception in a test helper and reports it as a test failure.
bool FailOnJavaException(JNIEnv* env, const char* what);

// Used by main().
bool Boot(std::string& error);
int RunTestsInJavaFrame();

} // namespace jvmharness
