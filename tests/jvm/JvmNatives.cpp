/*
 * Supplies native functions that Java can call and that do nothing but record the call. All four
 * go through note, which stores name, argument and thread at once and posts a text to the main
 * queue, so a test can tell arrival on a Java thread from delivery on the main one.
 */
#include "JvmNatives.h"

#include <mutex>

#include "engine/MainQueue.h"

namespace jvmtest {
namespace {
std::mutex g_mutex;
std::vector<NativeCall> g_calls;
std::vector<std::string> g_notes;  // main thread only

void note(const char* name, int arg) {
    {
        // The calls arrive on several threads, so the list is locked; the block frees the lock
        // before posting.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_calls.push_back(NativeCall{name, arg, std::this_thread::get_id()});
    }
    std::string text = std::string(name) + "(" + std::to_string(arg) + ")";
    // Runs when the main thread drains the queue, so the notes need no lock.
    engine::MainQueue::post([text] { g_notes.push_back(text); });
}

void JNICALL sendLoginInfo(JNIEnv*, jclass, jint userId) { note("sendLoginInfo", userId); }
void JNICALL exitGame(JNIEnv*, jclass) { note("exitGame", 0); }
void JNICALL movieFinishCallBack(JNIEnv*, jclass) { note("movieFinishCallBack", 0); }
void JNICALL nativeLogoutCallback(JNIEnv*, jclass) { note("nativeLogoutCallback", 0); }
}  // namespace

std::vector<support::NativeBinding> natives() {
    // JNI's method table has non-const char pointers, hence the casts.
    return {
        {"tavel/qorvin/vanu/TavelAndroid",
         {{const_cast<char*>("sendLoginInfo"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(&sendLoginInfo)}}},
        {"tavel/qorvin/vanu/ExitDialog",
         {{const_cast<char*>("exitGame"), const_cast<char*>("()V"), reinterpret_cast<void*>(&exitGame)}}},
        {"standin/engine/VideoActivity",
         {{const_cast<char*>("movieFinishCallBack"), const_cast<char*>("()V"),
           reinterpret_cast<void*>(&movieFinishCallBack)}}},
        {"tavel/qorvin/jni/JniCallback",
         {{const_cast<char*>("nativeLogoutCallback"), const_cast<char*>("()V"),
           reinterpret_cast<void*>(&nativeLogoutCallback)}}},
    };
}

std::vector<NativeCall> nativeCalls() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_calls;
}

std::vector<std::string> mainThreadNotes() { return g_notes; }

void clearNativeCalls() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.clear();
    g_notes.clear();
}

}  // namespace jvmtest
