package tavel.qorvin.vanu;

import standin.Control;

/** Stand-in of the storage-directory query. */
public class JniGetSDDirectory {
    public static String getSdDirectory() {
        Control.record("getSdDirectory");
        return Control.stringAnswer("getSdDirectory", Control.storageDirectory());
    }
}
