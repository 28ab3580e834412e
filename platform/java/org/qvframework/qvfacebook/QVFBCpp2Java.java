package org.qvframework.qvfacebook;

/** Placeholder so the library can register this bridge class at load; the bridge's own work fills it in. */
public final class QVFBCpp2Java {
    private QVFBCpp2Java() {}
}
