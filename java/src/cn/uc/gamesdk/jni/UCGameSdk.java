package cn.uc.gamesdk.jni;

import standin.Control;

/** Stand-in of the channel operator's SDK glue. */
public class UCGameSdk {
    public static void submitExtendData(int kind, String roleName, int level, int zone, String zoneName) {
        Control.record("submitExtendData", kind, roleName, level, zone, zoneName);
    }

    public static void createFloatButton() { Control.record("createFloatButton"); }

    public static void showFloatButton(float x, float y, boolean visible) {
        Control.record("showFloatButton", x, y, visible);
    }

    public static void pay(boolean custom, float amount, int server, String role, String roleName, String grade,
                           String info) {
        Control.record("pay", custom, amount, server, role, roleName, grade, info);
    }

    public static void enterUserCenter() { Control.record("enterUserCenter"); }
}
