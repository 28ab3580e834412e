package org.qvframework.qvnotification;

import felthaven.standin.Script;

/**
 * Push stand-in. A token request is answered on a Java thread with "tokenCode" (default 0) and
 * "token" ("silent" = true answers nothing); "notify" with "<state>,<messageId>,<message>"
 * delivers a notification the way the device does.
 */
public final class CQVNotificationCpp2Java {
    public static final String PATH = "org/qvframework/qvnotification/CQVNotificationCpp2Java";
    private static final Script S = Script.get(PATH);

    static {
        S.onAction("notify", arg -> {
            String[] p = arg.split(",", 3);
            int state = Integer.parseInt(p[0].trim());
            int id = Integer.parseInt(p[1].trim());
            String message = p.length > 2 ? p[2] : "";
            S.async("notify", () -> CQVNotificationJava2Cpp.OnReceiveNotification(state, id, message));
        });
    }

    private CQVNotificationCpp2Java() {}

    public static void RequestDeviceToken() {
        S.enter("RequestDeviceToken");
        if (S.bool("silent", false))
            return;
        int code = S.integer("tokenCode", 0);
        String token = S.text("token", "stand-in-push-token");
        S.async("token", () -> CQVNotificationJava2Cpp.OnRequestToken(code, token));
    }

    public static String GetDeviceToken() {
        S.enter("GetDeviceToken");
        return S.text("GetDeviceToken", S.text("token", "stand-in-push-token"));
    }
}
