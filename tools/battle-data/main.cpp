// Writes the battle's demonstration data: battle-data --out <dir>.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "BattleDemoData.h"

int main(int argc, char** argv) {
    std::string out;
    // Stopping one short of the end keeps argv[i + 1] valid, so a trailing --out without a
    // directory leaves out empty and ends in the usage message.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "usage: battle-data --out <dir>\n");
        return 2;
    }
    // The error code overload does not throw on failure; writeDemoFiles then reports the file it
    // could not write.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::string error;
    if (!battledata::writeDemoFiles(out, error)) {
        std::fprintf(stderr, "battle-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
