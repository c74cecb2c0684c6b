/*
 * Passes each call on to the static Java method of the same name on one class, by way of
 * engine::jni, and keeps no state on the C++ side. Methods that return nothing go through
 * callVoid, those that return a String array through stringArray, and awaitThreads reads a
 * boolean. The signature strings are written by hand, so each must change together with the Java
 * method it describes.
 */
#include "JavaControl.h"

#include "engine/Jni.h"

namespace support {
namespace {
constexpr const char* kControl = "standin/Control";

// The arguments must agree in number and type with sig, since the compiler cannot check the string
// against them.
template <typename... A>
void callVoid(const char* name, const char* sig, A&&... args) {
    engine::jni::callVoid(engine::jni::staticMethod(kControl, name, sig), nullptr, std::forward<A>(args)...);
}

// Copies a Java String[] into C++ strings in array order; a null array gives an empty vector.
std::vector<std::string> stringArray(const char* name) {
    std::vector<std::string> out;
    auto m = engine::jni::staticMethod(kControl, name, "()[Ljava/lang/String;");
    engine::jni::LocalRef array = engine::jni::callObject(m, nullptr);
    if (!array) return out;
    JNIEnv* env = m.env;
    auto arr = static_cast<jobjectArray>(array.get());
    jsize n = env->GetArrayLength(arr);
    for (jsize i = 0; i < n; ++i) {
        // GetObjectArrayElement makes a new local reference each time, so its holder lives for one
        // turn of the loop only.
        engine::jni::LocalRef item(env, env->GetObjectArrayElement(arr, i));
        out.push_back(engine::jni::toString(env, static_cast<jstring>(item.get())));
    }
    return out;
}
}  // namespace

void JavaControl::reset() { callVoid("reset", "()V"); }
void JavaControl::answer(const std::string& method, const std::string& value) {
    callVoid("answer", "(Ljava/lang/String;Ljava/lang/String;)V", method, value);
}
void JavaControl::setDefault(const std::string& method, const std::string& value) {
    callVoid("setDefault", "(Ljava/lang/String;Ljava/lang/String;)V", method, value);
}
void JavaControl::removeActivity() { callVoid("removeActivity", "()V"); }
void JavaControl::setStorageDirectory(const std::string& dir) {
    callVoid("setStorageDirectory", "(Ljava/lang/String;)V", dir);
}
void JavaControl::setPackagePath(const std::string& zipPath) {
    callVoid("setPackagePath", "(Ljava/lang/String;)V", zipPath);
}
void JavaControl::setUnzipDirectory(const std::string& dir) {
    callVoid("setUnzipDirectory", "(Ljava/lang/String;)V", dir);
}
void JavaControl::setUnzipSteps(const std::vector<float>& steps) {
    JNIEnv* env = engine::jni::env();
    if (!env) return;
    // An empty vector still makes a zero-length array, so the Java method is called in that case
    // too.
    engine::jni::LocalRef array(env, env->NewFloatArray(static_cast<jsize>(steps.size())));
    // NewFloatArray gives null when the array cannot be made, and nothing is sent then.
    if (!array) return;
    env->SetFloatArrayRegion(static_cast<jfloatArray>(array.get()), 0, static_cast<jsize>(steps.size()), steps.data());
    callVoid("setUnzipSteps", "([F)V", array.get());
}
void JavaControl::onCall(const std::string& method, const std::string& callback, int arg) {
    callVoid("onCall", "(Ljava/lang/String;Ljava/lang/String;I)V", method, callback, arg);
}
void JavaControl::installDefaultCallbacks(int userId) { callVoid("installDefaultCallbacks", "(I)V", userId); }
void JavaControl::fire(const std::string& callback, int arg) {
    callVoid("fire", "(Ljava/lang/String;I)V", callback, arg);
}
void JavaControl::pressExit() { callVoid("pressExit", "()V"); }
// Java takes whole milliseconds as a long (J): 0.25 seconds goes over as 250, and a fraction of a
// millisecond is cut off.
bool JavaControl::awaitThreads(double seconds) {
    return engine::jni::callBoolean(engine::jni::staticMethod(kControl, "awaitThreads", "(J)Z"), nullptr,
                                    static_cast<long long>(seconds * 1000));
}
std::vector<std::string> JavaControl::calls() { return stringArray("calls"); }
void JavaControl::clearCalls() { callVoid("clearCalls", "()V"); }
std::vector<std::string> JavaControl::firedCallbacks() { return stringArray("firedCallbacks"); }
std::vector<std::string> JavaControl::unzipFailures() { return stringArray("unzipFailures"); }

}  // namespace support
