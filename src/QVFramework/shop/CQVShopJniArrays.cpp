/*
 * Carries string lists across JNI in both directions: NewStringArray builds a Java String[] from
 * C++ texts, and ReadPairs copies two Java arrays into parallel vectors.
 */
#include "QVFramework/shop/CQVShopJniArrays.h"

#include "QVFramework/jni/CJniBridgeCall.h"
#include "QVFramework/jni/CJniEnv.h"

#include <algorithm>

namespace QVFramework {

jobjectArray CQVShopJniArrays::NewStringArray(CJniBridgeCall& call, const std::vector<std::string>& texts)
{
    JNIEnv* env = call.Env();
    if (!env)
        return nullptr;
    jclass stringClass = static_cast<jclass>(call.Keep(env->FindClass("java/lang/String")));
    if (!stringClass)
    {
        // A failed lookup leaves a Java exception pending, and JNI permits few calls until it is
        // cleared.
        CJniEnv::ClearPendingException(env, "NewStringArray");
        return nullptr;
    }
    jobjectArray arr = static_cast<jobjectArray>(
        call.Keep(env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr)));
    if (!arr)
    {
        CJniEnv::ClearPendingException(env, "NewStringArray");
        return nullptr;
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        env->SetObjectArrayElement(arr, static_cast<jsize>(i), call.String(texts[i]));
    return arr;
}

void CQVShopJniArrays::ReadPairs(JNIEnv* env, jobjectArray a, jobjectArray b, std::vector<std::string>& outA,
                                 std::vector<std::string>& outB)
{
    outA.clear();
    outB.clear();
    if (!env || !a || !b)
        return;
    // Arrays of 3 and 2 elements give 2 pairs, so neither is read past its end.
    const jsize n = std::min(env->GetArrayLength(a), env->GetArrayLength(b));
    outA.reserve(static_cast<std::size_t>(n));
    outB.reserve(static_cast<std::size_t>(n));
    for (jsize i = 0; i < n; ++i)
    {
        jstring sa = static_cast<jstring>(env->GetObjectArrayElement(a, i));
        jstring sb = static_cast<jstring>(env->GetObjectArrayElement(b, i));
        // A null element becomes an empty text, so index i still names the same pair in both
        // vectors.
        outA.push_back(sa ? CJniEnv::jstring2string(sa) : std::string());
        outB.push_back(sb ? CJniEnv::jstring2string(sb) : std::string());
        // Freed per element, as local references would otherwise pile up until the native call
        // returns to Java.
        if (sa)
            env->DeleteLocalRef(sa);
        if (sb)
            env->DeleteLocalRef(sb);
    }
}

} // namespace QVFramework
