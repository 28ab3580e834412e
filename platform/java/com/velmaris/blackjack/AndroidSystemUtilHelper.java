package com.velmaris.blackjack;

import felthaven.standin.Script;

/** The app's own helper: where the install came from. */
public final class AndroidSystemUtilHelper {
    public static final String PATH = "com/velmaris/blackjack/AndroidSystemUtilHelper";
    private static final Script S = Script.get(PATH);

    private AndroidSystemUtilHelper() {}

    public static String GetUTMSource() {
        S.enter("GetUTMSource");
        return S.text("GetUTMSource", "organic");
    }
}
