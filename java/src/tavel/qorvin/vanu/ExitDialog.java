package tavel.qorvin.vanu;

import standin.Control;

/** Stand-in of the exit dialog; Control.pressExit() plays the player's "exit". */
public class ExitDialog {
    public static native void exitGame();

    public static void showTipDialog() {
        Control.record("showTipDialog");
    }
}
