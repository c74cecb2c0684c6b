package tavel.qorvin.jni;

/** The channel SDK's callbacks into the native library. */
public class JniCallback {
    public static native void nativeLogoutCallback();
    public static native void nativeJumpToLoginScene();
    public static native void nativeLoginResultCallback(int result);
    public static native void nativeFloatMenuCallback(int action);
}
