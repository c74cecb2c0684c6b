package tavel.qorvin.vanu;

import standin.Control;

/** Stand-in of the unpacking progress holder. */
public class FileUtils {
    public static void setUnZipProcess(float percent) {
        Control.record("setUnZipProcess", percent);
        Control.setUnzipProgress(percent);
    }

    public static float getUnZipProcess() {
        Control.record("getUnZipProcess");
        return Control.floatAnswer("getUnZipProcess", Control.unzipProgress());
    }
}
