package org.qvframework.qvemail;

import felthaven.standin.Script;

/** E-mail composer stand-in: records what it was asked to send. */
public final class CQVEmailCpp2Java {
    public static final String PATH = "org/qvframework/qvemail/CQVEmailCpp2Java";
    private static final Script S = Script.get(PATH);

    private CQVEmailCpp2Java() {}

    public static void SendEmail(String subject, String message) {
        S.enter("SendEmail", subject, message);
    }
}
