package org.qvframework.qvnotification;

/** Placeholder so the library can register this bridge class at load; the bridge's own work fills it in. */
public final class CQVNotificationCpp2Java {
    private CQVNotificationCpp2Java() {}
}
