package org.qvframework.socket;

/** Socket events into the library; addrCallback is the id the library registered (0: none). */
public final class CXSocketJava2Cpp {
    private CXSocketJava2Cpp() {}

    public static native void onOpen(int addrCallback);
    public static native void onClose(int addrCallback, int code);
    public static native void onFailWithError(int addrCallback, int code);
    public static native void onTextMessage(int addrCallback, String text);
}
