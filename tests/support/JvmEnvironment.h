#pragma once
// The one Java VM of a test binary: created at the first use with the stand-in jar on its class
// path and JNI checking on, never destroyed or restarted (a process can create only one).
// Register it with ::testing::AddGlobalTestEnvironment(new support::JvmEnvironment(natives)).
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace support {

struct NativeBinding {
    std::string classPath;  // e.g. "tavel/qorvin/vanu/TavelAndroid"
    std::vector<JNINativeMethod> methods;
};

class JvmEnvironment : public ::testing::Environment {
public:
    explicit JvmEnvironment(std::vector<NativeBinding> natives = {}) : m_natives(std::move(natives)) {}
    void SetUp() override;

    // Creates the VM on the first call and hands it to engine::jni; null if it cannot be created.
    static JavaVM* vm();
    static bool registerNatives(const NativeBinding& binding);

private:
    std::vector<NativeBinding> m_natives;
};

}  // namespace support
