package standin;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

import tavel.qorvin.vanu.AssetUnpacker;
import tavel.qorvin.vanu.TavelAndroid;

/**
 * Test API of the stand-in Java part (not part of the product): scripts what each method answers,
 * records every call in order as "name(arg,...)", removes the activity, and runs native callbacks
 * on new Java threads after named calls.
 */
public final class Control {
    private Control() {}

    private static final Object lock = new Object();
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> fired = new ArrayList<>();
    private static final List<String> unzipFailures = new ArrayList<>();
    private static final Map<String, ArrayDeque<String>> queued = new HashMap<>();
    private static final Map<String, String> defaults = new HashMap<>();
    private static final Map<String, List<String[]>> afterCall = new HashMap<>();
    private static final List<Thread> threads = new ArrayList<>();
    private static TavelAndroid activity = new TavelAndroid();
    private static String storageDirectory = "";
    private static String packagePath = "";
    private static String unzipDirectory = null;  // null: the storage directory
    private static float[] unzipSteps = {50f, 100f};
    private static float unzipProgress = 0f;

    /** Back to the defaults: no scripts, no calls, the activity present, progress 0. */
    public static void reset() {
        awaitThreads(10000);
        synchronized (lock) {
            calls.clear();
            fired.clear();
            unzipFailures.clear();
            queued.clear();
            defaults.clear();
            afterCall.clear();
            threads.clear();
            activity = new TavelAndroid();
            storageDirectory = "";
            packagePath = "";
            unzipDirectory = null;
            unzipSteps = new float[] {50f, 100f};
            unzipProgress = 0f;
        }
    }

    // ---- scripting ----

    /** Queues one answer of `method` (as text; numbers and booleans are parsed). */
    public static void answer(String method, String value) {
        synchronized (lock) {
            queued.computeIfAbsent(method, k -> new ArrayDeque<>()).add(value);
        }
    }

    /** The answer of `method` once its queue is empty. */
    public static void setDefault(String method, String value) {
        synchronized (lock) {
            defaults.put(method, value);
        }
    }

    public static void removeActivity() {
        synchronized (lock) {
            activity = null;
        }
    }

    public static void setStorageDirectory(String dir) {
        synchronized (lock) {
            storageDirectory = dir == null ? "" : dir;
        }
    }

    public static void setPackagePath(String path) {
        synchronized (lock) {
            packagePath = path == null ? "" : path;
        }
    }

    public static void setUnzipDirectory(String dir) {
        synchronized (lock) {
            unzipDirectory = dir;
        }
    }

    public static void setUnzipSteps(float[] steps) {
        synchronized (lock) {
            unzipSteps = steps.clone();
        }
    }

    /**
     * After each call of `method`, run the native callback `callback` (with `arg` when it takes
     * one) on a new Java thread.
     */
    public static void onCall(String method, String callback, int arg) {
        synchronized (lock) {
            afterCall.computeIfAbsent(method, k -> new ArrayList<>()).add(new String[] {callback, Integer.toString(arg)});
        }
    }

    /** The usual pairs: login -> sendLoginInfo(userId), logout -> nativeLogoutCallback, ... */
    public static void installDefaultCallbacks(int userId) {
        onCall("initAndLoginGame", "sendLoginInfo", userId);
        onCall("sdkLogin", "sendLoginInfo", userId);
        onCall("logoutSDK", "nativeLogoutCallback", 0);
        onCall("checkAddictionSDK", "sendUndoAddiction", 0);
        onCall("playVideo", "movieFinishCallBack", 0);
    }

    /** The player presses "exit" in the exit dialog. */
    public static void pressExit() {
        fire("exitGame", 0);
    }

    /** Runs a native callback on a new Java thread. */
    public static void fire(String callback, int arg) {
        start(() -> invoke(callback, arg), "callback-" + callback);
    }

    /** Waits for every thread started so far (and those they start); false after the limit. */
    public static boolean awaitThreads(long millis) {
        long end = System.currentTimeMillis() + millis;
        while (true) {
            Thread next = null;
            synchronized (lock) {
                for (Thread t : threads) {
                    if (t.isAlive()) {
                        next = t;
                        break;
                    }
                }
                if (next == null) {
                    threads.clear();
                    return true;
                }
            }
            long left = end - System.currentTimeMillis();
            if (left <= 0) return false;
            try {
                next.join(left);
            } catch (InterruptedException e) {
                return false;
            }
        }
    }

    // ---- observing ----

    public static String[] calls() {
        synchronized (lock) {
            return calls.toArray(new String[0]);
        }
    }

    public static void clearCalls() {
        synchronized (lock) {
            calls.clear();
        }
    }

    /** The native callbacks run so far, "name(arg)", with " failed: ..." when the call threw. */
    public static String[] firedCallbacks() {
        synchronized (lock) {
            return fired.toArray(new String[0]);
        }
    }

    /** The reasons of the refused unpackings so far. */
    public static String[] unzipFailures() {
        synchronized (lock) {
            return unzipFailures.toArray(new String[0]);
        }
    }

    // ---- used by the stand-in classes ----

    public static TavelAndroid activity() {
        synchronized (lock) {
            return activity;
        }
    }

    public static String storageDirectory() {
        synchronized (lock) {
            return storageDirectory;
        }
    }

    public static float unzipProgress() {
        synchronized (lock) {
            return unzipProgress;
        }
    }

    public static void setUnzipProgress(float value) {
        synchronized (lock) {
            unzipProgress = value;
        }
    }

    /** Records a call as "name(arg,...)" and starts the callbacks scripted for it. */
    public static void record(String name, Object... args) {
        StringBuilder sb = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) sb.append(',');
            sb.append(args[i]);
        }
        sb.append(')');
        List<String[]> after;
        synchronized (lock) {
            calls.add(sb.toString());
            List<String[]> list = afterCall.get(name);
            after = list == null ? null : new ArrayList<>(list);
        }
        if (after != null) {
            for (String[] cb : after) fire(cb[0], Integer.parseInt(cb[1]));
        }
    }

    private static String scripted(String method) {
        synchronized (lock) {
            ArrayDeque<String> q = queued.get(method);
            if (q != null && !q.isEmpty()) return q.poll();
            return defaults.get(method);
        }
    }

    public static String stringAnswer(String method, String fallback) {
        String s = scripted(method);
        return s != null ? s : fallback;
    }

    public static int intAnswer(String method, int fallback) {
        String s = scripted(method);
        try {
            return s != null ? Integer.parseInt(s.trim()) : fallback;
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    public static float floatAnswer(String method, float fallback) {
        String s = scripted(method);
        try {
            return s != null ? Float.parseFloat(s.trim()) : fallback;
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    public static boolean booleanAnswer(String method, boolean fallback) {
        String s = scripted(method);
        return s != null ? Boolean.parseBoolean(s.trim()) : fallback;
    }

    /**
     * Unpacks the package's "assets/" entries into the unpacking directory on a Java thread; a
     * refused package leaves the progress at AssetUnpacker.FAILED and its reason in unzipFailures.
     */
    public static void startUnzip() {
        final String zipPath;
        final String dir;
        final float[] steps;
        synchronized (lock) {
            zipPath = packagePath;
            dir = unzipDirectory != null ? unzipDirectory : storageDirectory;
            steps = unzipSteps.clone();
        }
        start(() -> unzip(zipPath, dir, steps), "unzip-assets");
    }

    // ---- internals ----

    private static void start(Runnable body, String name) {
        Thread t = new Thread(body, name);
        synchronized (lock) {
            threads.add(t);
        }
        t.start();
    }

    private static void invoke(String callback, int arg) {
        String label = callback + "(" + arg + ")";
        try {
            switch (callback) {
                case "payResult": TavelAndroid.payResult(); break;
                case "sendLoginInfo": TavelAndroid.sendLoginInfo(arg); break;
                case "sdkInitSuccessCallBack": TavelAndroid.sdkInitSuccessCallBack(); break;
                case "doLogout": TavelAndroid.doLogout(); break;
                case "sendUndoAddiction": TavelAndroid.sendUndoAddiction(); break;
                case "nativeLogoutCallback": tavel.qorvin.jni.JniCallback.nativeLogoutCallback(); break;
                case "nativeJumpToLoginScene": tavel.qorvin.jni.JniCallback.nativeJumpToLoginScene(); break;
                case "nativeLoginResultCallback": tavel.qorvin.jni.JniCallback.nativeLoginResultCallback(arg); break;
                case "nativeFloatMenuCallback": tavel.qorvin.jni.JniCallback.nativeFloatMenuCallback(arg); break;
                case "exitGame": tavel.qorvin.vanu.ExitDialog.exitGame(); break;
                case "movieFinishCallBack": standin.engine.VideoActivity.movieFinishCallBack(); break;
                default: throw new IllegalArgumentException("no callback " + callback);
            }
        } catch (Throwable t) {
            label += " failed: " + t;
        }
        synchronized (lock) {
            fired.add(label);
        }
    }

    private static void unzip(String zipPath, String dir, float[] steps) {
        String why = AssetUnpacker.unpack(zipPath, dir, steps, Control::setUnzipProgress);
        if (why != null) {
            synchronized (lock) {
                unzipFailures.add(why);
            }
        }
    }
}
