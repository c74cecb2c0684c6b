// Writes a realistically sized table set: scale_tables <sample dir> <target dir> [rows per file].
#include <cstdio>
#include <cstdlib>

#include "ScaledTables.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <sample dir> <target dir> [rows per file]\n", argv[0]);
        return 2;
    }
    const int rows = argc > 3 ? std::atoi(argv[3]) : 400;
    const long written = scaleTables(argv[1], argv[2], rows);
    if (written < 0) {
        std::fprintf(stderr, "failed\n");
        return 1;
    }
    std::printf("%ld rows\n", written);
    return 0;
}
