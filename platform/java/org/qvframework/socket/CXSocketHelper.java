package org.qvframework.socket;

import felthaven.standin.Script;

/** Hands every native socket a bridge object of its own. */
public final class CXSocketHelper {
    public static final String PATH = "org/qvframework/socket/CXSocketHelper";
    private static final Script S = Script.get(PATH);

    private CXSocketHelper() {}

    public static Object GetSocketFactory() {
        S.enter("GetSocketFactory");
        return new CXSocketCpp2Java();
    }
}
