/*
 * Receives calls from Java and turns each one that has work to do into a task for the main thread.
 * The exported functions post a small lambda through onMainThread and return at once, so Java
 * never waits for the result. The lambdas then reach the payment interface, the login and player
 * requests, the player or the video delegate. registerBIZNatives has to run before Java can rely
 * on these bindings, and it ties each function to a Java name and signature.
 */
#include "Platform/NativeExports.h"

#include <string>

#include "Network/AppServerLogin.h"
#include "Network/AppServerPlayer.h"
#include "Network/ResponseHelpers.h"
#include "Platform/BIZInterface.h"
#include "Platform/JniBridge.h"
#include "Platform/VideoPlayer.h"
#include "System/Player/Player.h"
#include "engine/Jni.h"
#include "engine/MainQueue.h"

namespace {

constexpr const char* kActivityClass = "tavel/qorvin/vanu/TavelAndroid";
constexpr const char* kCallbackClass = "tavel/qorvin/jni/JniCallback";
constexpr const char* kVideoClass = "standin/engine/VideoActivity";

// The work runs after the exported function has returned, so it must capture values, not
// references to locals. It must not keep the JNIEnv either, which is valid only on the thread it
// was given to.
template <class F>
void onMainThread(F work) {
    engine::MainQueue::post(std::move(work));
}

// The casts are there because some versions of jni.h declare both fields as plain char*.
JNINativeMethod native(const char* name, const char* signature, void* function) {
    return JNINativeMethod{const_cast<char*>(name), const_cast<char*>(signature), function};
}

}  // namespace

void deliverMovieFinished() {
    VideoPlayer* player = VideoPlayer::sharedInstance();
    if (VideoPlayerDelegate* delegate = player->delegate()) {
        // Cleared before the call, so that a delegate which starts another movie and sets itself
        // again from the callback keeps its place.
        player->setDelegate(nullptr);
        delegate->moviePlaybackFinished();
        return;
    }
    // The cast gives null both when the search finds nothing and when the node is no video
    // delegate; the end of the movie is then dropped.
    if (auto* tutorial = dynamic_cast<VideoPlayerDelegate*>(response::findSearched(kTagTutorialLayer)))
        tutorial->moviePlaybackFinished();
}

extern "C" {

JNIEXPORT void JNICALL Java_tavel_qorvin_vanu_TavelAndroid_payResult(JNIEnv*, jclass) {
    onMainThread([] { BIZInterface::getInstance()->onGetBillNo(); });
}

JNIEXPORT void JNICALL Java_tavel_qorvin_vanu_TavelAndroid_sendLoginInfo(JNIEnv*, jclass, jint userId) {
    // The id is the account's credential at the login server: it goes into the request only.
    const int id = static_cast<int>(userId);
    // The id travels twice, as a number and as text: 42 goes out as 42 and "42".
    onMainThread([id] { LoginRequests::get()->sendCheckBIZNew(BIZInterface::kPlatformType, id, std::to_string(id)); });
}

JNIEXPORT void JNICALL Java_tavel_qorvin_vanu_TavelAndroid_sdkInitSuccessCallBack(JNIEnv*, jclass) {
    onMainThread([] { loginSdkJNI(); });
}

JNIEXPORT void JNICALL Java_tavel_qorvin_vanu_TavelAndroid_doLogout(JNIEnv*, jclass) {
    onMainThread([] { BIZInterface::getInstance()->logoutFromSDK(false); });
}

JNIEXPORT void JNICALL Java_tavel_qorvin_vanu_TavelAndroid_sendUndoAddiction(JNIEnv*, jclass) {
    onMainThread([] { PlayerRequests::get()->sendAddictionUndo(); });
}

JNIEXPORT void JNICALL Java_tavel_qorvin_jni_JniCallback_nativeLogoutCallback(JNIEnv*, jclass) {
    // Differs from the activity's doLogout only in passing true to logoutFromSDK.
    onMainThread([] { BIZInterface::getInstance()->logoutFromSDK(true); });
}

JNIEXPORT void JNICALL Java_tavel_qorvin_jni_JniCallback_nativeJumpToLoginScene(JNIEnv*, jclass) {
    onMainThread([] { Player::getInstance()->failToLogin(0); });
}

// The result is ignored, but the callback table below takes this function's address, so the two
// have to be changed together.
JNIEXPORT void JNICALL Java_tavel_qorvin_jni_JniCallback_nativeLoginResultCallback(JNIEnv*, jclass, jint) {}

JNIEXPORT void JNICALL Java_tavel_qorvin_jni_JniCallback_nativeFloatMenuCallback(JNIEnv*, jclass, jint) {}

JNIEXPORT void JNICALL Java_standin_engine_VideoActivity_movieFinishCallBack(JNIEnv*, jclass) {
    onMainThread([] { deliverMovieFinished(); });
}

}  // extern "C"

bool registerBIZNatives() {
    // Names and signatures must match the native methods declared in Java, or the binding fails:
    // "()V" takes nothing and returns void, "(I)V" takes one int.
    static const JNINativeMethod activity[] = {
        native("payResult", "()V", reinterpret_cast<void*>(&Java_tavel_qorvin_vanu_TavelAndroid_payResult)),
        native("sendLoginInfo", "(I)V", reinterpret_cast<void*>(&Java_tavel_qorvin_vanu_TavelAndroid_sendLoginInfo)),
        native("sdkInitSuccessCallBack", "()V",
               reinterpret_cast<void*>(&Java_tavel_qorvin_vanu_TavelAndroid_sdkInitSuccessCallBack)),
        native("doLogout", "()V", reinterpret_cast<void*>(&Java_tavel_qorvin_vanu_TavelAndroid_doLogout)),
        native("sendUndoAddiction", "()V",
               reinterpret_cast<void*>(&Java_tavel_qorvin_vanu_TavelAndroid_sendUndoAddiction)),
    };
    static const JNINativeMethod callback[] = {
        native("nativeLogoutCallback", "()V",
               reinterpret_cast<void*>(&Java_tavel_qorvin_jni_JniCallback_nativeLogoutCallback)),
        native("nativeJumpToLoginScene", "()V",
               reinterpret_cast<void*>(&Java_tavel_qorvin_jni_JniCallback_nativeJumpToLoginScene)),
        native("nativeLoginResultCallback", "(I)V",
               reinterpret_cast<void*>(&Java_tavel_qorvin_jni_JniCallback_nativeLoginResultCallback)),
        native("nativeFloatMenuCallback", "(I)V",
               reinterpret_cast<void*>(&Java_tavel_qorvin_jni_JniCallback_nativeFloatMenuCallback)),
    };
    static const JNINativeMethod video[] = {
        native("movieFinishCallBack", "()V",
               reinterpret_cast<void*>(&Java_standin_engine_VideoActivity_movieFinishCallBack)),
    };
    // The last argument is the table's row count and must be changed with the table. All three
    // calls are made before the results are combined, so a failure in one class does not keep the
    // others from being bound.
    const bool a = engine::jni::registerNatives(kActivityClass, activity, 5);
    const bool c = engine::jni::registerNatives(kCallbackClass, callback, 4);
    const bool v = engine::jni::registerNatives(kVideoClass, video, 1);
    return a && c && v;
}
