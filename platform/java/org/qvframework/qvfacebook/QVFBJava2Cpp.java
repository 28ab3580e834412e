package org.qvframework.qvfacebook;

import java.util.Collection;
import java.util.Map;

/** Facebook answers into the library, each with the handler the library gave and the outcome first. */
public final class QVFBJava2Cpp {
    private QVFBJava2Cpp() {}

    public static native void OnSessionStateChanged(int handler, int success, int errorCode, String errorMsg, int state);
    public static native void OnUserInfoReceived(int handler, int success, int errorCode, String errorMsg, Map<String, String> info);
    public static native void OnFriendListReceived(int handler, int success, int errorCode, String errorMsg, String friendsJson);
    public static native void OnWallPosted(int handler, int success, int errorCode, String errorMsg, String first, String second);
    public static native void OnRequestSent(int handler, int success, int errorCode, String errorMsg, String action, String requestId);
    public static native void OnOutstandingRequestsReceived(int handler, int success, int errorCode, String errorMsg, Collection<Map<String, String>> requests);
    public static native void OnRequestReceived(int handler, int success, int errorCode, String errorMsg, Map<String, String> request);
    public static native void OnRequestDeleted(int handler, int success, int errorCode, String errorMsg);
    public static native void OnGraphDataReceived(int handler, int success, int errorCode, String errorMsg, String data);
    public static native void OnGraphDataPosted(int handler, int success, int errorCode, String errorMsg, String data);
}
