#pragma once
#include <string>

#include <jni.h>

struct AAssetManager;

// The platform's asset manager, delivered once by the Java layer; null until then.
extern AAssetManager* g_pAssetMgr;

// Converts the Java asset manager and keeps it in g_pAssetMgr.
void CreateAssetManager(JNIEnv* env, jobject thiz, jobject assetManager);

namespace QVTemplate
{
namespace manager
{

// Looks into folders packed into the application package.
class CAndroidAssetManager
{
public:
    // How many file names of the asset folder contain the text (anywhere; an empty text matches
    // every name). One trailing "/" of the folder is ignored. 0 before the asset manager exists.
    static int GetImageCountInFolder(const std::string& folder, const std::string& text);
};

} // namespace manager
} // namespace QVTemplate
