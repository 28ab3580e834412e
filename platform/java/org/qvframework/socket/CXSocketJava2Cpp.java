package org.qvframework.socket;

/** Placeholder so the library can register this bridge class at load; the bridge's own work fills it in. */
public final class CXSocketJava2Cpp {
    private CXSocketJava2Cpp() {}
}
