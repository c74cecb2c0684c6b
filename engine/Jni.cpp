/*
 * Connects C++ code to a Java VM held in one process-wide pointer. A lookup takes the calling
 * thread's environment, attaching the thread if needed, and yields a Method that bundles
 * environment, class reference and id. The call functions use that bundle, then clear any Java
 * exception before their result is used, because a pending exception makes most further JNI calls
 * invalid. Texts cross the border as UTF-16. The VM has to be set before the first lookup, and a
 * Method belongs to the thread that looked it up.
 */
#include "engine/Jni.h"

#include <atomic>

#include "engine/Log.h"
#include "engine/Utf8.h"

namespace engine::jni {
namespace {
// Atomic because setJavaVM and env may run on different threads.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread this code attached, when the thread ends.
struct ThreadAttachment {
    // Stays null on threads that were attached elsewhere, such as the one that created the VM, so
    // these are not detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// A failed lookup leaves a NoClassDefFoundError or NoSuchMethodError pending: expected, and
// reported by the caller's log line rather than a stack trace.
bool clearLookupError(JNIEnv* e) {
    if (!e->ExceptionCheck()) return false;
    e->ExceptionClear();
    return true;
}

// The exception is cleared before anything else, since later JNI calls must not run with it
// pending. The caller owns the returned local reference.
jclass findClass(JNIEnv* e, const char* classPath) {
    jclass cls = e->FindClass(classPath);
    if (clearLookupError(e) || !cls) {
        if (cls) e->DeleteLocalRef(cls);
        return nullptr;
    }
    return cls;
}

// Gives an empty Method on failure: env and id are set only at the end, and the Method's bool test
// needs both.
Method lookup(const char* classPath, const char* name, const char* signature, bool isStatic) {
    Method m;
    JNIEnv* e = env();
    if (!e || !classPath || !name || !signature) return m;
    // Built before the lookups so that the failure log can use it: class "a/B", name "run" and
    // signature "()V" give "a/B.run()V".
    m.name = std::string(classPath) + "." + name + signature;
    jclass cls = findClass(e, classPath);
    if (!cls) {
        log("JNI: class %s not found", classPath);
        return m;
    }
    // From here the Method owns the class reference, which static calls need as their receiver. It
    // is a local reference, so it is valid only on this thread.
    m.classRef = LocalRef(e, cls);
    jmethodID id = isStatic ? e->GetStaticMethodID(cls, name, signature) : e->GetMethodID(cls, name, signature);
    if (clearLookupError(e) || !id) {
        log("JNI: method %s not found", m.name.c_str());
        m.classRef.reset();
        return m;
    }
    m.env = e;
    m.id = id;
    m.isStatic = isStatic;
    return m;
}

// Instance calls need a target; without one the call is skipped like a missing method.
bool callable(const Method& m, jobject target) {
    if (m.isStatic || target) return true;
    log("JNI: no object to call %s on", m.name.c_str());
    return false;
}
}  // namespace

LocalRef& LocalRef::operator=(LocalRef&& other) noexcept {
    if (this != &other) {
        // The reference held so far is deleted first, or it would be overwritten and stay in the
        // VM's local table. The self-assignment test keeps reset from deleting the very object
        // being moved.
        reset();
        m_env = other.m_env;
        m_object = std::exchange(other.m_object, nullptr);
    }
    return *this;
}

// Clearing the pointer makes a second call, or the destructor after it, do nothing.
void LocalRef::reset() {
    if (m_object && m_env) m_env->DeleteLocalRef(m_object);
    m_object = nullptr;
}

void setJavaVM(JavaVM* vm) { g_vm.store(vm); }
JavaVM* javaVM() { return g_vm.load(); }

JNIEnv* env() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* e = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    // A thread that is already attached leaves here, so only the first call on a native thread
    // pays for attaching.
    if (rc == JNI_OK) return e;
    if (rc != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
    // Recorded only after a successful attach, so that the thread's end undoes exactly the
    // attachment made here.
    t_attachment.vm = vm;
    return e;
}

bool clearException(JNIEnv* e, const char* where) {
    if (!e || !e->ExceptionCheck()) return false;
    log("JNI: Java exception in %s", where ? where : "?");
    e->ExceptionDescribe();  // prints the stack trace and clears it
    e->ExceptionClear();
    return true;
}

Method staticMethod(const char* classPath, const char* name, const char* signature) {
    return lookup(classPath, name, signature, true);
}

Method method(const char* classPath, const char* name, const char* signature) {
    return lookup(classPath, name, signature, false);
}

// There is no step in the loop header: decodeUtf8 moves i past the bytes it has read.
std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = decodeUtf8(text, i);
        if (cp >= 0x10000) {
            // Code points above the BMP become a surrogate pair. For U+1F600 the rest is 0xF600;
            // its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate counts only with a low one right after it; the length test keeps the
        // look-ahead inside the text. 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and
        // the extra step skips the second half.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

LocalRef newString(JNIEnv* e, const std::string& text) {
    if (!e) return LocalRef();
    std::u16string units = utf8ToUtf16(text);
    // The length is passed explicitly, so a NUL inside the text does not end the Java string.
    jstring s = e->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearException(e, "NewString")) return LocalRef();
    return LocalRef(e, s);
}

std::string toString(JNIEnv* e, jstring text) {
    if (!e || !text) return "";
    jsize len = e->GetStringLength(text);
    std::u16string units(static_cast<size_t>(len), u'\0');
    // The region is copied into our own buffer, so nothing has to be released to the VM
    // afterwards.
    if (len > 0) e->GetStringRegion(text, 0, len, reinterpret_cast<jchar*>(units.data()));
    if (clearException(e, "GetStringRegion")) return "";
    return utf16ToUtf8(units);
}

bool registerNatives(const char* classPath, const JNINativeMethod* table, int count) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = findClass(e, classPath);
    if (!cls) {
        log("JNI: class %s not found for its natives", classPath);
        return false;
    }
    bool ok = e->RegisterNatives(cls, table, count) == JNI_OK;
    // A native without a matching Java method leaves an exception pending besides the error code;
    // it is cleared here so that the caller's next JNI call is valid.
    if (clearException(e, classPath)) ok = false;
    e->DeleteLocalRef(cls);
    return ok;
}

namespace detail {

// The argument array must match the signature used in the lookup, as JNI does not check the types.
void callVoidA(const Method& m, jobject target, const jvalue* args) {
    if (!callable(m, target)) return;
    if (m.isStatic) m.env->CallStaticVoidMethodA(m.cls(), m.id, args);
    else m.env->CallVoidMethodA(target, m.id, args);
    clearException(m.env, m.name.c_str());
}

bool callBooleanA(const Method& m, jobject target, const jvalue* args) {
    if (!callable(m, target)) return false;
    jboolean r = m.isStatic ? m.env->CallStaticBooleanMethodA(m.cls(), m.id, args)
                            : m.env->CallBooleanMethodA(target, m.id, args);
    // The exception test comes before the result is read, because the value returned by a call
    // that threw has no meaning.
    if (clearException(m.env, m.name.c_str())) return false;
    return r == JNI_TRUE;
}

int callIntA(const Method& m, jobject target, const jvalue* args) {
    if (!callable(m, target)) return 0;
    jint r = m.isStatic ? m.env->CallStaticIntMethodA(m.cls(), m.id, args) : m.env->CallIntMethodA(target, m.id, args);
    if (clearException(m.env, m.name.c_str())) return 0;
    return r;
}

float callFloatA(const Method& m, jobject target, const jvalue* args) {
    if (!callable(m, target)) return 0;
    jfloat r = m.isStatic ? m.env->CallStaticFloatMethodA(m.cls(), m.id, args)
                          : m.env->CallFloatMethodA(target, m.id, args);
    if (clearException(m.env, m.name.c_str())) return 0;
    return r;
}

// The result is wrapped in a LocalRef, so the caller owns it and it is deleted with the handle.
LocalRef callObjectA(const Method& m, jobject target, const jvalue* args) {
    if (!callable(m, target)) return LocalRef();
    jobject r = m.isStatic ? m.env->CallStaticObjectMethodA(m.cls(), m.id, args)
                           : m.env->CallObjectMethodA(target, m.id, args);
    if (clearException(m.env, m.name.c_str())) {
        if (r) m.env->DeleteLocalRef(r);
        return LocalRef();
    }
    return LocalRef(m.env, r);
}

std::string callStringA(const Method& m, jobject target, const jvalue* args) {
    LocalRef r = callObjectA(m, target, args);
    // The cast is unchecked, so the method's signature must return a String. A null result,
    // whether from Java or after an exception, becomes an empty text.
    return toString(m.env, static_cast<jstring>(r.get()));
}

}  // namespace detail
}  // namespace engine::jni
