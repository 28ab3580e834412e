/*
 * Adapts the C-style asset calls to android::AssetDir: a folder handle wraps one walker, created
 * by the open call and deleted by the close call.
 */
#include "android/NativeAssetManager.h"

#include "android/AssetManager.h"

struct AAssetManager
{
};

struct AAssetDir
{
    explicit AAssetDir(const std::string& dir) : walker(dir) {}
    android::AssetDir walker;
};

AAssetManager* AAssetManager_fromJava(JNIEnv*, jobject assetManager)
{
    static AAssetManager manager;
    // The object's identity is ignored; each non-null one maps to the same empty manager.
    return assetManager ? &manager : nullptr;
}

AAssetDir* AAssetManager_openDir(AAssetManager* mgr, const char* dirName)
{
    if (!mgr)
        return nullptr;
    return new AAssetDir(dirName ? dirName : "");
}

const char* AAssetDir_getNextFileName(AAssetDir* assetDir)
{
    return assetDir ? assetDir->walker.GetNextFileName() : nullptr;
}

void AAssetDir_close(AAssetDir* assetDir)
{
    delete assetDir;
}
