// Arbitrary bytes as a downloaded zip package, unpacked into a scratch directory. Nothing may land
// outside the destination: it sits a few levels down so that climbing entries show up in the
// directories above it. The destination is removed after every run; the scratch directory when the
// process exits.
#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "FuzzScratch.h"
#include "Platform/ZipArchive.h"
#include "engine/Log.h"

namespace {
std::string g_root;  // "/"-terminated

// Only `allowed` may exist in `dir`.
void expectOnly(const std::string& dir, std::initializer_list<const char*> allowed) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) __builtin_trap();
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool ok = false;
        for (const char* a : allowed) ok = ok || name == a;
        if (!ok) __builtin_trap();
    }
    ::closedir(d);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_root = fuzzscratch::directory("unzip-fuzz");
    std::error_code ec;
    std::filesystem::create_directories(g_root + "a/b", ec);
    engine::LogRecorder::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string zip = g_root + "in.zip";
    std::FILE* f = std::fopen(zip.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ZipArchive::unzipFile(zip, g_root + "a/b/out", true);
    expectOnly(g_root, {"a", "in.zip"});
    expectOnly(g_root + "a", {"b"});
    expectOnly(g_root + "a/b", {"out"});
    fuzzscratch::removeTree(g_root + "a/b/out");
    engine::LogRecorder::clear();
    return 0;
}
