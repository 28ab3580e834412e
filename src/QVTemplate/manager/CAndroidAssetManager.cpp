/*
 * Counts files in the asset folders of the Android package. The exported JNI functions, one for
 * each of three Java packages, pass the Java asset manager to CreateAssetManager, which keeps the
 * native pointer in two globals. GetImageCountInFolder reads the atomic one and returns 0 until it
 * is set.
 */
#include "QVTemplate/manager/CAndroidAssetManager.h"

#include <atomic>

#include "android/NativeAssetManager.h"
#include "engine/debug/ConsoleLog.h"

namespace
{
// Holds the same pointer as g_pAssetMgr, but can be read from a thread other than the one that
// stored it.
std::atomic<AAssetManager*> g_assetManager{nullptr};
} // namespace

AAssetManager* g_pAssetMgr = nullptr;

void CreateAssetManager(JNIEnv* env, jobject, jobject assetManager)
{
    AAssetManager* mgr = AAssetManager_fromJava(env, assetManager);
    if (mgr == nullptr)
    {
        // A set-up error of the Java side; the engine's assertions never stop the app, so the
        // manager stays unset and every count is 0.
        engine::Log("Assert failed: NULL != mgr (manager/AndroidAssetManager:53)");
        return;
    }
    g_pAssetMgr = mgr;
    g_assetManager.store(mgr);
}

namespace QVTemplate
{
namespace manager
{

int CAndroidAssetManager::GetImageCountInFolder(const std::string& folder, const std::string& text)
{
    AAssetManager* mgr = g_assetManager.load();
    if (mgr == nullptr)
        return 0;
    std::string path = folder;
    // "cards/" is opened as "cards"; a second slash would stay.
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    AAssetDir* dir = AAssetManager_openDir(mgr, path.c_str());
    if (dir == nullptr)
        return 0;
    int count = 0;
    // The NDK lists files here, not subfolders, and returns null at the end. The name belongs to
    // the directory object and may change on the next call, so it is used at once.
    while (const char* name = AAssetDir_getNextFileName(dir))
    {
        if (std::string(name).find(text) != std::string::npos)
            ++count;
    }
    AAssetDir_close(dir);
    return count;
}

} // namespace manager
} // namespace QVTemplate

// The symbol spells the Java package, class and method, and the Java runtime finds it by that
// name, so a rename on either side must be made on both.
extern "C" JNIEXPORT void JNICALL Java_com_velmaris_blackjack_AssetManagerJava2Cpp_CreateAssetManager(
    JNIEnv* env, jobject thiz, jobject assetManager)
{
    engine::Log("Java_com_velmaris_blackjack_AssetManagerJava2Cpp_CreateAssetManager");
    CreateAssetManager(env, thiz, assetManager);
}

extern "C" JNIEXPORT void JNICALL Java_com_velmaris_cardhall_AssetManagerJava2Cpp_CreateAssetManager(
    JNIEnv* env, jobject thiz, jobject assetManager)
{
    engine::Log("Java_com_velmaris_cardhall_AssetManagerJava2Cpp_CreateAssetManager");
    CreateAssetManager(env, thiz, assetManager);
}

extern "C" JNIEXPORT void JNICALL Java_com_velmaris_dicehall_AssetManagerJava2Cpp_CreateAssetManager(
    JNIEnv* env, jobject thiz, jobject assetManager)
{
    engine::Log("Java_com_velmaris_dicehall_AssetManagerJava2Cpp_CreateAssetManager");
    CreateAssetManager(env, thiz, assetManager);
}
