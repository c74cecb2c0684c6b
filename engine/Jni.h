#pragma once
// JNI support: the Java VM, thread attachment, method lookup by class path, name and signature,
// calls that report and clear Java exceptions, and UTF-8 <-> Java string conversion.
// Without a VM every lookup fails and the caller skips the call.
#include <jni.h>

#include <array>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::jni {

void setJavaVM(JavaVM* vm);
// Creates the process's one Java VM with `classPath` and the extra options (e.g. "-Xcheck:jni")
// and installs it with setJavaVM; null if it cannot be created. A process can create only one VM,
// ever: later calls return the first result. Binaries that call it link libjvm (JNI::JVM).
JavaVM* createJavaVM(const std::string& classPath, const std::vector<std::string>& extraOptions = {});
JavaVM* javaVM();
// The calling thread's environment, attaching the thread when needed (it is detached again when
// the thread ends); null without a VM.
JNIEnv* env();

// A local reference deleted when the handle goes away.
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, jobject object) : m_env(env), m_object(object) {}
    LocalRef(LocalRef&& other) noexcept : m_env(other.m_env), m_object(std::exchange(other.m_object, nullptr)) {}
    LocalRef& operator=(LocalRef&& other) noexcept;
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() { reset(); }

    jobject get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset();

private:
    JNIEnv* m_env = nullptr;
    jobject m_object = nullptr;
};

// A looked-up method: empty when there is no VM or the class or method is missing.
struct Method {
    JNIEnv* env = nullptr;
    LocalRef classRef;
    jmethodID id = nullptr;
    bool isStatic = false;
    std::string name;  // "<class path>.<name><signature>", for reports
    explicit operator bool() const { return env && id; }
    jclass cls() const { return static_cast<jclass>(classRef.get()); }
};

Method staticMethod(const char* classPath, const char* name, const char* signature);
Method method(const char* classPath, const char* name, const char* signature);

// Strings. Java's own "modified UTF-8" differs from UTF-8 for characters outside the BMP, so the
// conversion goes through UTF-16. Bytes that are not UTF-8 and lone surrogates become U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);
LocalRef newString(JNIEnv* env, const std::string& text);
std::string toString(JNIEnv* env, jstring text);  // "" for null

// Binds native functions to a Java class; false without a VM or when the class is missing.
bool registerNatives(const char* classPath, const JNINativeMethod* table, int count);

// True (after reporting and clearing it) when a Java exception is pending.
bool clearException(JNIEnv* env, const char* where);

namespace detail {
// Converts call arguments to jvalues; texts become Java strings held until the call returns.
struct Args {
    JNIEnv* env;
    std::vector<LocalRef> strings;
    jvalue convert(bool v) { jvalue j; j.z = v ? JNI_TRUE : JNI_FALSE; return j; }
    jvalue convert(jboolean v) { jvalue j; j.z = v; return j; }
    jvalue convert(int v) { jvalue j; j.i = v; return j; }
    jvalue convert(long v) { jvalue j; j.j = v; return j; }
    jvalue convert(long long v) { jvalue j; j.j = static_cast<jlong>(v); return j; }
    jvalue convert(float v) { jvalue j; j.f = v; return j; }
    jvalue convert(double v) { jvalue j; j.d = v; return j; }
    jvalue convert(jobject v) { jvalue j; j.l = v; return j; }
    jvalue convert(const std::string& v) {
        strings.push_back(newString(env, v));
        jvalue j;
        j.l = strings.back().get();
        return j;
    }
    jvalue convert(const char* v) { return convert(std::string(v ? v : "")); }
};

template <typename... A>
std::array<jvalue, sizeof...(A)> pack(Args& args, A&&... a) {
    args.strings.reserve(sizeof...(A));
    return {args.convert(std::forward<A>(a))...};
}

void callVoidA(const Method& m, jobject target, const jvalue* args);
bool callBooleanA(const Method& m, jobject target, const jvalue* args);
int callIntA(const Method& m, jobject target, const jvalue* args);
float callFloatA(const Method& m, jobject target, const jvalue* args);
LocalRef callObjectA(const Method& m, jobject target, const jvalue* args);
std::string callStringA(const Method& m, jobject target, const jvalue* args);
}  // namespace detail

// Calls of a looked-up method; `target` is ignored for static methods. A missing method does
// nothing and gives false, 0, an empty text or a null reference; so does a Java exception,
// which is reported and cleared.
#define ENGINE_JNI_CALL(Name, Result, Empty)                                                   \
    template <typename... A>                                                                   \
    Result Name(const Method& m, jobject target, A&&... a) {                                   \
        if (!m) return Empty;                                                                  \
        detail::Args args{m.env, {}};                                                          \
        auto values = detail::pack(args, std::forward<A>(a)...);                               \
        return detail::Name##A(m, target, values.data());                                      \
    }
ENGINE_JNI_CALL(callVoid, void, void())
ENGINE_JNI_CALL(callBoolean, bool, false)
ENGINE_JNI_CALL(callInt, int, 0)
ENGINE_JNI_CALL(callFloat, float, 0.0f)
ENGINE_JNI_CALL(callObject, LocalRef, LocalRef())
ENGINE_JNI_CALL(callString, std::string, std::string())
#undef ENGINE_JNI_CALL

}  // namespace engine::jni
