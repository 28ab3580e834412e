package org.qvframework.qvgoogleanalytics;

import felthaven.standin.Script;

/** Analytics stand-in: records every view, event and transaction. */
public final class CQVGoogleAnalyticsCpp2Java {
    public static final String PATH = "org/qvframework/qvgoogleanalytics/CQVGoogleAnalyticsCpp2Java";
    private static final Script S = Script.get(PATH);

    private CQVGoogleAnalyticsCpp2Java() {}

    public static void SendView(String view) {
        S.enter("SendView", view);
    }

    public static void SendEvent(String category, String action, String label, int value) {
        S.enter("SendEvent", category, action, label, value);
    }

    public static void SendTransaction(String transactionId, String productId, String productName, String productType,
                                       long price, long quantity) {
        S.enter("SendTransaction", transactionId, productId, productName, productType, price, quantity);
    }
}
