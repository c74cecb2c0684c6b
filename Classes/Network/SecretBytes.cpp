#include "Network/SecretBytes.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<SecretReleaseWatcher> g_watcher{nullptr};
}  // namespace

void wipeBytes(void* bytes, size_t n) {
    if (!bytes || n == 0) return;
    std::memset(bytes, 0, n);
    // The compiler must assume the zeroed memory is read here, so the memset is not dropped as a
    // dead store even when the memory is freed right after it.
    __asm__ __volatile__("" : : "r"(bytes) : "memory");
}

void releaseSecretBytes(std::vector<char>& bytes, const char* what) {
    wipeBytes(bytes.data(), bytes.size());
    if (SecretReleaseWatcher watcher = g_watcher.load()) watcher(what, bytes.data(), bytes.size());
    std::vector<char>().swap(bytes);
}

void setSecretReleaseWatcher(SecretReleaseWatcher watcher) { g_watcher = watcher; }
