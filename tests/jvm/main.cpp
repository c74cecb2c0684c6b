// The JVM test binary: one Java VM for the whole run, with the natives these tests observe.
#include <gtest/gtest.h>

#include "JvmNatives.h"
#include "support/JvmEnvironment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new support::JvmEnvironment(jvmtest::natives()));
    return RUN_ALL_TESTS();
}
