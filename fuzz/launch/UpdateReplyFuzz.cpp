// Arbitrary bytes as the update server's reply line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Process/UpdateReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    S_UpdateReply reply;
    if (parseUpdateReply(std::string(reinterpret_cast<const char*>(data), size), reply)) {
        // What a parsed reply promises its readers.
        if (reply.packageCount < 0 || reply.packageCount > kMaxUpdatePackages) __builtin_trap();
        if (reply.packages.size() != static_cast<size_t>(reply.packageCount)) __builtin_trap();
        for (const S_UpdatePackage& p : reply.packages)
            if (p.sizeKb < 0) __builtin_trap();
        if (reply.loginPort < 0 || reply.loginPort > 65535) __builtin_trap();
    }
    return 0;
}
