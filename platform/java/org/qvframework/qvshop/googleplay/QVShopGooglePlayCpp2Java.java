package org.qvframework.qvshop.googleplay;

/**
 * Placeholder so the library can register this bridge class and its bridge object at load; the
 * shop's own work fills it in.
 */
public final class QVShopGooglePlayCpp2Java {
    private static final QVShopGooglePlayCpp2Java INSTANCE = new QVShopGooglePlayCpp2Java();

    private QVShopGooglePlayCpp2Java() {}

    public static Object getCpp2JavaObject() {
        return INSTANCE;
    }
}
