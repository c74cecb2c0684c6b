// Arbitrary bytes as a downloaded zip package, unpacked into a scratch directory. Nothing may land
// outside it.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/ZipArchive.h"
#include "engine/Log.h"

namespace {
std::string g_root;

void removeTree(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        if (DIR* d = ::opendir(path.c_str())) {
            while (dirent* e = ::readdir(d)) {
                std::string name = e->d_name;
                if (name != "." && name != "..") removeTree(path + "/" + name);
            }
            ::closedir(d);
        }
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

// Only "out" and the archive may exist in the root after a run.
void checkRoot() {
    DIR* d = ::opendir(g_root.c_str());
    if (!d) __builtin_trap();
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != ".." && name != "out" && name != "in.zip") __builtin_trap();
    }
    ::closedir(d);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A memory file system when there is one: a million runs create many small files.
    char pattern[] = "/dev/shm/unzip-fuzz-XXXXXX";
    char fallback[] = "/tmp/unzip-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    g_root = made ? made : ::mkdtemp(fallback);
    engine::LogRecorder::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string zip = g_root + "/in.zip";
    std::FILE* f = std::fopen(zip.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ZipArchive::unzipFile(zip, g_root + "/out", true);
    checkRoot();
    removeTree(g_root + "/out");
    engine::LogRecorder::clear();
    return 0;
}
