// One Java VM for the whole run; the exported natives are bound by the system's own registration.
#include <gtest/gtest.h>

#include "support/JvmEnvironment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new support::JvmEnvironment());
    return RUN_ALL_TESTS();
}
