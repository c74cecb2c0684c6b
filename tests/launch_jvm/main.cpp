// The launch road's tests that need the Java side: one Java VM for the whole run, with the exit
// dialog's native bound to the system's own function.
#include <gtest/gtest.h>

#include "Platform/JniBridge.h"
#include "support/JvmEnvironment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::vector<support::NativeBinding> natives = {
        {"tavel/qorvin/vanu/ExitDialog",
         {{const_cast<char*>("exitGame"), const_cast<char*>("()V"),
           reinterpret_cast<void*>(&Java_tavel_qorvin_vanu_ExitDialog_exitGame)}}},
    };
    ::testing::AddGlobalTestEnvironment(new support::JvmEnvironment(natives));
    return RUN_ALL_TESTS();
}
