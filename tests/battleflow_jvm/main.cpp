// The battle's loading, story and result screens: one Java VM for the whole run (storage checks
// and the movie player go through the Java side).
#include <gtest/gtest.h>

#include "support/JvmEnvironment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new support::JvmEnvironment());
    return RUN_ALL_TESTS();
}
