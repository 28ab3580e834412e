package org.qvframework.qvshop.googleplay;

/** Answers of the billing bridge into the library. */
public final class QVShopGooglePlayJava2Cpp {
    private QVShopGooglePlayJava2Cpp() {}

    public static native void OnListProductFinished(int resultCode, String[] productIds, String[] productDetails);

    public static native void OnPurchaseFinished(int resultCode, String purchaseData, String signature);

    public static native void OnListPurchasedFinished(int resultCode, String[] purchaseData, String[] signatures);

    public static native void OnConsumeFinished(int resultCode, String purchaseData);
}
