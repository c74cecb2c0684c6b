// The system layer tests that need the Java side: one Java VM for the whole run.
#include <gtest/gtest.h>

#include "support/JvmEnvironment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new support::JvmEnvironment());
    return RUN_ALL_TESTS();
}
