package standin.engine;

/** Stand-in of the engine's full-screen video activity; reports the end of a movie. */
public class VideoActivity {
    public static native void movieFinishCallBack();
}
