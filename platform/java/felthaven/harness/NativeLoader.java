package felthaven.harness;

/**
 * Lives in the stand-ins' own class loader. Loading the library from here binds its JNI_OnLoad and
 * its exported callbacks to that loader, the way the app's activity does on a device.
 */
public final class NativeLoader {
    private NativeLoader() {}

    public static void load(String path) {
        System.load(path);
        // The app's activity hands the native side its asset manager right after loading the
        // library; the asset stand-in needs only a non-null object.
        com.velmaris.blackjack.AssetManagerJava2Cpp.deliver(new Object());
    }

    /**
     * Runs the native test body from inside a Java frame of this loader, so the calling thread sees
     * the app's classes the way the app's render thread does.
     */
    public static int run() {
        return runNative();
    }

    private static native int runNative();
}
