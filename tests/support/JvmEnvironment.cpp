/*
 * Supplies the test binary's Java VM and binds native methods to Java classes before the tests
 * run.
 */
#include "JvmEnvironment.h"

#include "engine/Jni.h"

namespace support {

JavaVM* JvmEnvironment::vm() {
    return engine::jni::createJavaVM(GAME_JAR_PATH, {"-Xcheck:jni", "-Djava.awt.headless=true"});
}

bool JvmEnvironment::registerNatives(const NativeBinding& binding) {
    if (!vm()) return false;
    return engine::jni::registerNatives(binding.classPath.c_str(), binding.methods.data(),
                                        static_cast<int>(binding.methods.size()));
}

void JvmEnvironment::SetUp() {
    // A failed ASSERT leaves SetUp at once, whereas a failed EXPECT below lets the remaining
    // bindings be tried.
    ASSERT_NE(vm(), nullptr) << "the Java VM could not be created";
    for (const auto& b : m_natives) EXPECT_TRUE(registerNatives(b)) << "natives of " << b.classPath;
}

}  // namespace support
