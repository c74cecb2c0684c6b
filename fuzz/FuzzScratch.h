#pragma once
// The one scratch directory of a fuzzing process. It lives in $TMPDIR when that is set (the CI run
// points it into a directory of its own, removed whatever way the targets end), else on the memory
// file system when there is one (a million runs write many small files), and is removed, with all
// it holds, when the process exits normally (libFuzzer's -runs and -max_total_time end through
// exit()). Targets that write reuse it and empty what they wrote after each run.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzscratch {

inline std::string& root() {
    static std::string path;
    return path;
}

inline void removeRoot() {
    if (root().empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(root(), ec);
}

// The directory ("/"-terminated), made on first use; aborts when none can be made.
inline const std::string& directory(const char* tag) {
    if (root().empty()) {
        const char* tmp = std::getenv("TMPDIR");
        const char* base = tmp && *tmp && ::access(tmp, W_OK) == 0 ? tmp
                           : ::access("/dev/shm", W_OK) == 0    ? "/dev/shm"
                                                                : "/tmp";
        std::string templ = std::string(base) + "/" + tag + "-XXXXXX";
        if (!::mkdtemp(templ.data())) std::abort();
        root() = templ + "/";
        std::atexit(&removeRoot);
    }
    return root();
}

// Removes a file or a whole tree inside the scratch directory (links are removed, not followed).
inline void removeTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace fuzzscratch
