package tavel.qorvin.vanu;

import standin.Control;

/** Stand-in of the main activity: records each call and answers what Control scripts. */
public class TavelAndroid {
    public static final String DEVICE_ID = "standin-device-0001";
    public static final String VERSION = "1.0.0";

    // Natives of the activity, bound by the native library.
    public static native void payResult();
    public static native void sendLoginInfo(int userId);
    public static native void sdkInitSuccessCallBack();
    public static native void doLogout();
    public static native void sendUndoAddiction();

    public static Object getActivity() {
        Control.record("getActivity");
        return Control.activity();
    }

    /** Height of `text` at font `size` wrapped at `width` (<= 0: no wrap): lines times size. */
    public static float getDimHeight(String text, float size, int width) {
        Control.record("getDimHeight", text, size, width);
        return Control.floatAnswer("getDimHeight", TextMetrics.lines(text, size, width) * size);
    }

    public static boolean checkForStorageSpace(int megabytes) {
        Control.record("checkForStorageSpace", megabytes);
        return Control.booleanAnswer("checkForStorageSpace", true);
    }

    public int checkNetworkState() {
        Control.record("checkNetworkState");
        return Control.intAnswer("checkNetworkState", 2);
    }

    public String getDeviceID() {
        Control.record("getDeviceID");
        return Control.stringAnswer("getDeviceID", DEVICE_ID);
    }

    public void setBackgroundView(String offsets) {
        Control.record("setBackgroundView", offsets);
    }

    public String getTavelVersion() {
        Control.record("getTavelVersion");
        return Control.stringAnswer("getTavelVersion", VERSION);
    }

    public boolean initPayEnv() {
        Control.record("initPayEnv");
        return Control.booleanAnswer("initPayEnv", true);
    }

    public void sendStartPay(int bill, String price, String currency, String product, String notifyUrl, int roleId,
                             String roleName) {
        Control.record("sendStartPay", bill, price, currency, product, notifyUrl, roleId, roleName);
    }

    public void unZipAssetsFile(String name) {
        Control.record("unZipAssetsFile", name);
        Control.startUnzip();
    }

    public void toIgnorTouchEvent(boolean ignore, float delay, boolean flag) {
        Control.record("toIgnorTouchEvent", ignore, delay, flag);
    }

    public void initAndLoginGame() { Control.record("initAndLoginGame"); }
    public void sdkLogin() { Control.record("sdkLogin"); }
    public void logoutSDK() { Control.record("logoutSDK"); }
    public void showToolBar() { Control.record("showToolBar"); }
    public void hideToolBar() { Control.record("hideToolBar"); }
    public void enterPlatformCenter() { Control.record("enterPlatformCenter"); }
    public void DuokuLogout() { Control.record("DuokuLogout"); }
    public void openUrl(String url) { Control.record("openUrl", url); }
    public void showScrollLabel(String text) { Control.record("showScrollLabel", text); }
    public void checkAddictionSDK() { Control.record("checkAddictionSDK"); }
    public void playVideo() { Control.record("playVideo"); }
}
