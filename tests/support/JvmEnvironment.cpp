#include "JvmEnvironment.h"

#include <mutex>

#include "engine/Jni.h"

namespace support {

JavaVM* JvmEnvironment::vm() {
    static std::once_flag once;
    static JavaVM* created = nullptr;
    std::call_once(once, [] {
        std::string classPath = std::string("-Djava.class.path=") + GAME_JAR_PATH;
        JavaVMOption options[3];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        options[2].optionString = const_cast<char*>("-Djava.awt.headless=true");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) created = nullptr;
        engine::jni::setJavaVM(created);
    });
    return created;
}

bool JvmEnvironment::registerNatives(const NativeBinding& binding) {
    if (!vm()) return false;
    return engine::jni::registerNatives(binding.classPath.c_str(), binding.methods.data(),
                                        static_cast<int>(binding.methods.size()));
}

void JvmEnvironment::SetUp() {
    ASSERT_NE(vm(), nullptr) << "the Java VM could not be created";
    for (const auto& b : m_natives) EXPECT_TRUE(registerNatives(b)) << "natives of " << b.classPath;
}

}  // namespace support
