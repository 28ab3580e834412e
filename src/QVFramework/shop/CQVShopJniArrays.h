#pragma once
#include <jni.h>

#include <string>
#include <vector>

namespace QVFramework {

class CJniBridgeCall;

// String arrays between the shops and their Java bridges.
class CQVShopJniArrays
{
public:
    // A new String[] kept by the call (released when it ends); null when it cannot be made.
    static jobjectArray NewStringArray(CJniBridgeCall& call, const std::vector<std::string>& texts);
    // Two arrays whose element i belong together: read within the shorter one (a null array is empty).
    static void ReadPairs(JNIEnv* env, jobjectArray a, jobjectArray b, std::vector<std::string>& outA,
                          std::vector<std::string>& outB);
};

} // namespace QVFramework
