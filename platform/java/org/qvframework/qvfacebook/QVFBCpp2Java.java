package org.qvframework.qvfacebook;

import felthaven.standin.Script;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Facebook stand-in. Every request is answered on a Java thread of its own with the scripted
 * data: "success" (1/0), "errorCode" and "errorMsg" shape the outcome of every answer;
 * "loginState", "getUserInfo" ("k=v;k=v"), "getFriendList" (JSON text), "getOutstandingRequests"
 * (maps "k=v;k=v" joined by "|"), "getRequest", "getDataWithGraphPath" and "postWithGraphPath" the
 * data. "silent" = true answers nothing.
 */
public final class QVFBCpp2Java {
    public static final String PATH = "org/qvframework/qvfacebook/QVFBCpp2Java";
    private static final Script S = Script.get(PATH);

    static {
        // "<handler>,<success>,<state>": a session answer with any handler value.
        S.onAction("answerSessionRaw", arg -> {
            String[] p = arg.split(",");
            int handler = Integer.parseInt(p[0].trim());
            int success = Integer.parseInt(p[1].trim());
            int state = Integer.parseInt(p[2].trim());
            S.async("session", () -> QVFBJava2Cpp.OnSessionStateChanged(handler, success, 0, "", state));
        });
    }

    private QVFBCpp2Java() {}

    private static int success() { return S.integer("success", 1); }
    private static int errorCode() { return S.integer("errorCode", 0); }
    private static String errorMsg() { return S.text("errorMsg", ""); }

    private static void answer(String name, Runnable r) {
        if (!S.bool("silent", false))
            S.async(name, r);
    }

    static HashMap<String, String> parseMap(String text) {
        HashMap<String, String> m = new HashMap<>();
        if (text == null || text.isEmpty())
            return m;
        for (String pair : text.split(";")) {
            int eq = pair.indexOf('=');
            if (eq > 0)
                m.put(pair.substring(0, eq), pair.substring(eq + 1));
        }
        return m;
    }

    public static void login(int handler, List<String> permissions, boolean flag) {
        S.enter("login", handler, String.join(",", permissions), flag);
        int state = S.integer("loginState", 3);
        answer("login", () -> QVFBJava2Cpp.OnSessionStateChanged(handler, success(), errorCode(), errorMsg(), state));
    }

    public static void logout() { S.enter("logout"); }
    public static void publishInstall() { S.enter("publishInstall"); }

    public static int getActiveSessionState() {
        S.enter("getActiveSessionState");
        return S.integer("getActiveSessionState", 3);
    }

    public static String getAccessToken() {
        S.enter("getAccessToken");
        return S.text("getAccessToken", "stand-in-access-token");
    }

    public static void getUserInfo(int handler, List<String> fields) {
        S.enter("getUserInfo", handler, String.join(",", fields));
        HashMap<String, String> info = parseMap(S.text("getUserInfo", "id=1000001;name=Stand-in User"));
        answer("userInfo", () -> QVFBJava2Cpp.OnUserInfoReceived(handler, success(), errorCode(), errorMsg(), info));
    }

    public static void getFriendList(int handler, List<String> fields) {
        S.enter("getFriendList", handler, String.join(",", fields));
        String json = S.text("getFriendList", "[]");
        answer("friends", () -> QVFBJava2Cpp.OnFriendListReceived(handler, success(), errorCode(), errorMsg(), json));
    }

    public static void postToWall(int handler, Map<String, String> params) {
        S.enter("postToWall", handler, new java.util.TreeMap<>(params).keySet());
        answer("wall", () -> QVFBJava2Cpp.OnWallPosted(handler, success(), errorCode(), errorMsg(), "posted", S.text("postToWall", "post-1")));
    }

    public static void sendRequest(int handler, Map<String, String> params) {
        S.enter("sendRequest", handler, new java.util.TreeMap<>(params).keySet(), new java.util.TreeMap<>(params).toString());
        answer("request", () -> QVFBJava2Cpp.OnRequestSent(handler, success(), errorCode(), errorMsg(), "send", S.text("sendRequest", "request-1")));
    }

    public static void getOutstandingRequests(int handler) {
        S.enter("getOutstandingRequests", handler);
        ArrayList<Map<String, String>> list = new ArrayList<>();
        String text = S.text("getOutstandingRequests", "");
        if (!text.isEmpty())
            for (String one : text.split("\\|"))
                list.add(parseMap(one));
        answer("outstanding", () -> QVFBJava2Cpp.OnOutstandingRequestsReceived(handler, success(), errorCode(), errorMsg(), list));
    }

    public static void getRequest(int handler, String requestId) {
        S.enter("getRequest", handler, requestId);
        HashMap<String, String> one = parseMap(S.text("getRequest", "strRequestId=" + requestId));
        answer("getRequest", () -> QVFBJava2Cpp.OnRequestReceived(handler, success(), errorCode(), errorMsg(), one));
    }

    public static void deleteRequest(int handler, String requestId) {
        S.enter("deleteRequest", handler, requestId);
        answer("deleteRequest", () -> QVFBJava2Cpp.OnRequestDeleted(handler, success(), errorCode(), errorMsg()));
    }

    public static void getDataWithGraphPath(int handler, String path) {
        S.enter("getDataWithGraphPath", handler, path);
        String data = S.text("getDataWithGraphPath", "{}");
        answer("graphGet", () -> QVFBJava2Cpp.OnGraphDataReceived(handler, success(), errorCode(), errorMsg(), data));
    }

    public static void postWithGraphPath(int handler, String path, Map<String, String> params) {
        S.enter("postWithGraphPath", handler, path, new java.util.TreeMap<>(params).keySet(), new java.util.TreeMap<>(params).toString());
        String data = S.text("postWithGraphPath", "{\"id\":\"1\"}");
        answer("graphPost", () -> QVFBJava2Cpp.OnGraphDataPosted(handler, success(), errorCode(), errorMsg(), data));
    }
}
