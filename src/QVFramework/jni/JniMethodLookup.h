#pragma once
#include <jni.h>

namespace QVFramework {

// The result of one method lookup, used for exactly one call on the thread that made it
// (the environment is per thread).
struct JniMethodLookup
{
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

} // namespace QVFramework
