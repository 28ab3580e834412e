package com.velmaris.dicehall;

/** Hands the app's asset manager to the native side once at start. */
public final class AssetManagerJava2Cpp {
    public native void CreateAssetManager(Object assetManager);

    /** What the app's activity does at start: deliver the asset manager. */
    public static void deliver(Object assetManager) {
        new AssetManagerJava2Cpp().CreateAssetManager(assetManager);
    }
}
