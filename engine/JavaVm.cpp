// Kept apart from Jni.cpp so that only binaries that start a VM need libjvm at link time.
#include <mutex>

#include "engine/Jni.h"
#include "engine/Log.h"

namespace engine::jni {

// The body runs once per process, so the options of later calls are ignored, and a failed first
// attempt is remembered as null too.
JavaVM* createJavaVM(const std::string& classPath, const std::vector<std::string>& extraOptions) {
    static std::once_flag once;
    static JavaVM* created = nullptr;
    std::call_once(once, [&] {
        std::vector<std::string> texts;
        texts.push_back("-Djava.class.path=" + classPath);
        texts.insert(texts.end(), extraOptions.begin(), extraOptions.end());
        std::vector<JavaVMOption> options(texts.size());
        // Each option points into the buffer of its string, so texts must be complete before this
        // loop and stay alive until the VM has been created.
        for (size_t i = 0; i < texts.size(); ++i) options[i].optionString = texts[i].data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        // An unrecognised option makes the creation fail instead of being skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            created = nullptr;
            log("JNI: the Java VM could not be created");
        }
        setJavaVM(created);
    });
    return created;
}

}  // namespace engine::jni
