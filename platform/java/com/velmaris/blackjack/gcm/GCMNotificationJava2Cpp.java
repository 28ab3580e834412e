package com.velmaris.blackjack.gcm;

/** The push bridge: hands a received message to the native library. */
public class GCMNotificationJava2Cpp {
    public static native void ProcessNotification(String message, boolean inForeground, boolean popNow);

    /** Delivers a push the way the platform does, on a thread of its own; waits for it (bounded). */
    public static void deliver(String message, boolean inForeground, boolean popNow) {
        Thread t = new Thread(() -> ProcessNotification(message, inForeground, popNow), "push-receiver");
        t.start();
        try {
            t.join(10000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
