package org.qvframework.qvshop.amazoniap;

/** Answers of the Amazon purchasing bridge into the library. */
public final class QVAmazonIAPJava2Cpp {
    private QVAmazonIAPJava2Cpp() {}

    public static native void OnPurchaseFinished(int resultCode, String requestId, String purchaseToken, String userId);

    public static native void OnListProductFinished(int resultCode, String[] productIds, String[] productDetails);
}
