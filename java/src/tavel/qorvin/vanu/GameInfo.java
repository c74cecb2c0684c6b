package tavel.qorvin.vanu;

import standin.Control;

/** Stand-in of the verification-data holder. */
public class GameInfo {
    public static void setVerifyInfo(int kind, String data) {
        Control.record("setVerifyInfo", kind, data);
    }
}
