#pragma once
// The native functions the Java side calls back: the activity's (SDK login result, payment result,
// SDK initialised, logout, anti-addiction undo), the SDK callback class's and the video activity's
// end of a movie. They are called on a Java thread; each hands its work to the engine's main-loop
// queue and returns, so the work runs on the main thread at the next frame, in whatever scene is
// running then.
#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_tavel_qorvin_vanu_TavelAndroid_payResult(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_tavel_qorvin_vanu_TavelAndroid_sendLoginInfo(JNIEnv* env, jclass cls, jint userId);
JNIEXPORT void JNICALL Java_tavel_qorvin_vanu_TavelAndroid_sdkInitSuccessCallBack(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_tavel_qorvin_vanu_TavelAndroid_doLogout(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_tavel_qorvin_vanu_TavelAndroid_sendUndoAddiction(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_tavel_qorvin_jni_JniCallback_nativeLogoutCallback(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_tavel_qorvin_jni_JniCallback_nativeJumpToLoginScene(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_tavel_qorvin_jni_JniCallback_nativeLoginResultCallback(JNIEnv* env, jclass cls,
                                                                                  jint result);
JNIEXPORT void JNICALL Java_tavel_qorvin_jni_JniCallback_nativeFloatMenuCallback(JNIEnv* env, jclass cls,
                                                                                jint action);
JNIEXPORT void JNICALL Java_standin_engine_VideoActivity_movieFinishCallBack(JNIEnv* env, jclass cls);
}

// The end of a movie, on the main thread: to the video player's delegate (which is then cleared:
// the movie it was told about has ended), else to the tutorial overlay (tag 1053 below the running
// layer) when it is a video delegate.
void deliverMovieFinished();

// Binds the functions above to their Java classes; false when a class is missing or there is no VM.
bool registerBIZNatives();
