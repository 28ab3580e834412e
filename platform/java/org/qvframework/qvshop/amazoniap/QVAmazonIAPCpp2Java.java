package org.qvframework.qvshop.amazoniap;

/** Placeholder so the library can register this bridge class at load; the bridge's own work fills it in. */
public final class QVAmazonIAPCpp2Java {
    private QVAmazonIAPCpp2Java() {}
}
