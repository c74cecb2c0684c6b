/*
 * Forwards plain C++ calls to Java methods, and takes one call back from Java to end the game.
 * Calls on the activity go through activityMethod, which fetches the activity object afresh and
 * looks up the method; the others call static methods by class name. When the activity or its
 * method cannot be found, void calls do nothing and the rest return 0, false or an empty string.
 * registerBridgeNatives has to run for the explicit registration of the native side.
 */
#include "Platform/JniBridge.h"

#include <cstdio>

#include "Platform/NativeExports.h"
#include "engine/Director.h"
#include "engine/Jni.h"

namespace jni = engine::jni;

namespace {
// These paths, like the method names and signatures below, are looked up as text at run time, so
// renaming something in Java breaks a call without a compile error here.
constexpr const char* kActivityClass = "tavel/qorvin/vanu/TavelAndroid";
constexpr const char* kFileUtilsClass = "tavel/qorvin/vanu/FileUtils";
constexpr const char* kGameInfoClass = "tavel/qorvin/vanu/GameInfo";
constexpr const char* kExitDialogClass = "tavel/qorvin/vanu/ExitDialog";
constexpr const char* kSdDirectoryClass = "tavel/qorvin/vanu/JniGetSDDirectory";
constexpr const char* kUcSdkClass = "cn/uc/gamesdk/jni/UCGameSdk";

// An instance method of the activity together with the activity object; empty when either is missing.
struct ActivityMethod {
    jni::LocalRef activity;
    jni::Method method;
    explicit operator bool() const { return activity && method; }
};

// Stops at the first step that fails and returns what it has, which tests as false. Callers keep
// the struct in a variable during the call because it holds the activity object.
ActivityMethod activityMethod(const char* name, const char* signature) {
    ActivityMethod out;
    jni::Method getActivity = jni::staticMethod(kActivityClass, "getActivity", "()Ljava/lang/Object;");
    if (!getActivity) return out;
    out.activity = jni::callObject(getActivity, nullptr);
    if (!out.activity) return out;
    out.method = jni::method(kActivityClass, name, signature);
    return out;
}

template <typename... A>
void activityVoid(const char* name, const char* signature, A&&... args) {
    ActivityMethod m = activityMethod(name, signature);
    if (m) jni::callVoid(m.method, m.activity.get(), std::forward<A>(args)...);
}

template <typename... A>
void staticVoid(const char* cls, const char* name, const char* signature, A&&... args) {
    // A static method has no receiver, so null stands in the object's place.
    jni::Method m = jni::staticMethod(cls, name, signature);
    jni::callVoid(m, nullptr, std::forward<A>(args)...);
}
}  // namespace

std::string toGetSdDirectory() {
    return jni::callString(jni::staticMethod(kSdDirectoryClass, "getSdDirectory", "()Ljava/lang/String;"), nullptr);
}

// A result of 0 may come from Java or mean that the activity was not reachable; the caller cannot
// tell which.
int toCheckNetWorkState() {
    ActivityMethod m = activityMethod("checkNetworkState", "()I");
    return m ? jni::callInt(m.method, m.activity.get()) : 0;
}

std::string toGetDeviceID() {
    ActivityMethod m = activityMethod("getDeviceID", "()Ljava/lang/String;");
    return m ? jni::callString(m.method, m.activity.get()) : std::string();
}

// Returns nothing despite its name: it sends both numbers as one text, so 960 and 640 become
// "x=960-y=640". Two ints of up to 11 characters and 5 fixed ones need 28 bytes with the
// terminator, well within the buffer.
void getScaleFactor(int x, int y) {
    char text[64];
    std::snprintf(text, sizeof text, "x=%d-y=%d", x, y);
    activityVoid("setBackgroundView", "(Ljava/lang/String;)V", std::string(text));
}

void showBackDialogJNI() { staticVoid(kExitDialogClass, "showTipDialog", "()V"); }

std::string getVersionJNI() {
    ActivityMethod m = activityMethod("getTavelVersion", "()Ljava/lang/String;");
    return m ? jni::callString(m.method, m.activity.get()) : std::string();
}

// The arguments must follow the signature, here string, float, int; the compiler does not compare
// the two.
float getDimHeightJNI(const std::string& text, float size, int width) {
    return jni::callFloat(jni::staticMethod(kActivityClass, "getDimHeight", "(Ljava/lang/String;FI)F"), nullptr,
                          text, size, width);
}

// False covers both a refusal from Java and a missing activity.
bool initPayKernelJNI() {
    ActivityMethod m = activityMethod("initPayEnv", "()Z");
    return m && jni::callBoolean(m.method, m.activity.get());
}

// The signature reads int, four strings, int, string. A parameter added here needs its letter at
// the same place in that text and in the Java method.
void startPayJNI(int bill, const std::string& price, const std::string& currency, const std::string& product,
                 const std::string& notifyAddress, int roleId, const std::string& roleName) {
    activityVoid("sendStartPay",
                 "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V",
                 bill, price, currency, product, notifyAddress, roleId, roleName);
}

void unZipAssetsJNI(const std::string& name) { activityVoid("unZipAssetsFile", "(Ljava/lang/String;)V", name); }

// The value is kept on the Java side: this and getUnZipProcessJNI go to the same class, and no
// copy is held here.
void setUnZipProcessJNI(float percent) { staticVoid(kFileUtilsClass, "setUnZipProcess", "(F)V", percent); }

float getUnZipProcessJNI() {
    return jni::callFloat(jni::staticMethod(kFileUtilsClass, "getUnZipProcess", "()F"), nullptr);
}

bool checkForStorageJNI(int amount) {
    return jni::callBoolean(jni::staticMethod(kActivityClass, "checkForStorageSpace", "(I)Z"), nullptr, amount);
}

void ignorTouchEventJNI(bool ignore, float seconds, bool flag) {
    activityVoid("toIgnorTouchEvent", "(ZFZ)V", ignore, seconds, flag);
}

void loginGameJNI() { activityVoid("initAndLoginGame", "()V"); }

void submitGameInfoJNI(int a, const std::string& b, int c, int d, const std::string& e) {
    staticVoid(kUcSdkClass, "submitExtendData", "(ILjava/lang/String;IILjava/lang/String;)V", a, b, c, d, e);
}

void setGameInfoJNI(int a, const std::string& b) {
    staticVoid(kGameInfoClass, "setVerifyInfo", "(ILjava/lang/String;)V", a, b);
}

void loginSdkJNI() { activityVoid("sdkLogin", "()V"); }
void createFloatMenuJNI() { staticVoid(kUcSdkClass, "createFloatButton", "()V"); }
void showFloatMenuJNI(float x, float y, bool visible) { staticVoid(kUcSdkClass, "showFloatButton", "(FFZ)V", x, y, visible); }

// Mapped in order as boolean, float, int and four strings; swapping two of the strings would still
// match the signature and pass unnoticed.
void ucPayJNI(bool a, float b, int c, const std::string& d, const std::string& e, const std::string& f,
              const std::string& g) {
    staticVoid(kUcSdkClass, "pay",
               "(ZFILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", a, b, c, d, e, f, g);
}

void enterUCUserCenterJNI() { staticVoid(kUcSdkClass, "enterUserCenter", "()V"); }
void logoutSDKJNI() { activityVoid("logoutSDK", "()V"); }
void showSDKToolBarJNI() { activityVoid("showToolBar", "()V"); }
void hideSDKToolBarJNI() { activityVoid("hideToolBar", "()V"); }
void enterPlatformCenterJNI() { activityVoid("enterPlatformCenter", "()V"); }
void DKLogoff() { activityVoid("DuokuLogout", "()V"); }
void openUrlJNI(const std::string& address) { activityVoid("openUrl", "(Ljava/lang/String;)V", address); }
void showAnnounceJNI(const std::string& text) { activityVoid("showScrollLabel", "(Ljava/lang/String;)V", text); }
void checkAddictionSDKJNI() { activityVoid("checkAddictionSDK", "()V"); }
void playVideoJNI() { activityVoid("playVideo", "()V"); }

// The function name spells out the Java package, class and method, so it has to change together
// with kExitDialogClass.
extern "C" JNIEXPORT void JNICALL Java_tavel_qorvin_vanu_ExitDialog_exitGame(JNIEnv*, jclass) {
    // Called on a Java thread: the director belongs to the main thread.
    engine::Director::performInMainThread([] { engine::Director::getInstance()->end(); });
}

bool registerBridgeNatives() {
    static const JNINativeMethod exitDialog[] = {
        {const_cast<char*>("exitGame"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_tavel_qorvin_vanu_ExitDialog_exitGame)},
    };
    // The last argument is the number of table entries and must grow with the table. Both results
    // are stored before they are combined, so the second registration runs even if the first one
    // fails.
    const bool exit = jni::registerNatives(kExitDialogClass, exitDialog, 1);
    const bool sdk = registerBIZNatives();
    return exit && sdk;
}
