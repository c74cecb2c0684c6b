#pragma once
// Native-to-Java calls: each looks its Java method up by class path, name and signature and calls
// it with the arguments converted to Java values. Instance calls go to the activity object that the
// static TavelAndroid.getActivity() answers. When the class, the method, the activity or the Java VM
// is missing the call is skipped: texts come back empty, numbers 0, flags false.
#include <string>

#include <jni.h>

// Storage directory for the writable path (static JniGetSDDirectory.getSdDirectory).
std::string toGetSdDirectory();
// Network state: 0 none, 2 Wi-Fi.
int toCheckNetWorkState();
std::string toGetDeviceID();
// Hands the letterbox offsets to the activity as "x=<x>-y=<y>".
void getScaleFactor(int x, int y);
// Asks the Java side to show its exit dialog (the answer to the device's back key). Its exit
// button comes back through the exported exit function, which ends the application.
void showBackDialogJNI();
std::string getVersionJNI();
// Height of a text laid out at a font size and wrapped at a width.
float getDimHeightJNI(const std::string& text, float size, int width);
bool initPayKernelJNI();
void startPayJNI(int bill, const std::string& price, const std::string& currency, const std::string& product,
                 const std::string& notifyAddress, int roleId, const std::string& roleName);
void unZipAssetsJNI(const std::string& name);
void setUnZipProcessJNI(float percent);
float getUnZipProcessJNI();
bool checkForStorageJNI(int amount);
void ignorTouchEventJNI(bool ignore, float seconds, bool flag);
void loginGameJNI();
void submitGameInfoJNI(int a, const std::string& b, int c, int d, const std::string& e);
void setGameInfoJNI(int a, const std::string& b);
void loginSdkJNI();
void createFloatMenuJNI();
void showFloatMenuJNI(float x, float y, bool visible);
void ucPayJNI(bool a, float b, int c, const std::string& d, const std::string& e, const std::string& f,
              const std::string& g);
void enterUCUserCenterJNI();
void logoutSDKJNI();
void showSDKToolBarJNI();
void hideSDKToolBarJNI();
void enterPlatformCenterJNI();
void DKLogoff();
void openUrlJNI(const std::string& address);
void showAnnounceJNI(const std::string& text);
void checkAddictionSDKJNI();
// Asks the activity to play the prepared video.
void playVideoJNI();

// The exit dialog's answer: ends the engine's main loop on the main thread.
extern "C" JNIEXPORT void JNICALL Java_tavel_qorvin_vanu_ExitDialog_exitGame(JNIEnv* env, jclass cls);
// Binds the exported functions above and those of Platform/NativeExports.h to their Java classes;
// false without a VM or a class.
bool registerBridgeNatives();
