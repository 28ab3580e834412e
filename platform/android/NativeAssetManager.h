#pragma once
// The device's native asset-manager calls, over the asset stand-in (android/AssetManager.h).
// A Java asset manager object stands for the one asset tree; a folder handle walks the file
// names of one folder (not its subfolders).
#include <jni.h>

struct AAssetManager;
struct AAssetDir;

// The native manager of a Java asset manager object; null for a null object.
AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager);
// Never null for a manager; a folder that does not exist lists nothing.
AAssetDir* AAssetManager_openDir(AAssetManager* mgr, const char* dirName);
// The next file name, or null at the end.
const char* AAssetDir_getNextFileName(AAssetDir* assetDir);
void AAssetDir_close(AAssetDir* assetDir);
