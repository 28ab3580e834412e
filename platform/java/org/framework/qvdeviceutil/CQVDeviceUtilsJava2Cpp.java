package org.framework.qvdeviceutil;

/** Calls into the library: the pressed button of an alert view, with the handler the library gave. */
public final class CQVDeviceUtilsJava2Cpp {
    private CQVDeviceUtilsJava2Cpp() {}

    public static native void OnAlertViewEvent(int handler, int buttonIndex);
}
