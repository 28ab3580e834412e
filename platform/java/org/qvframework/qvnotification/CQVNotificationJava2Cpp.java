package org.qvframework.qvnotification;

/** Push events into the library: the token's answer and incoming notifications (state 0: background). */
public final class CQVNotificationJava2Cpp {
    private CQVNotificationJava2Cpp() {}

    public static native void OnRequestToken(int code, String token);
    public static native void OnReceiveNotification(int state, int messageId, String message);
}
