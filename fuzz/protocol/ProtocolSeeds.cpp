// Writes the seed corpus of the protocol target into the directory given: the reply body tables of
// the protocol tests are run, and every row they parse is written as one seed (its id, then its body).
// What the rows check is the test suite's business; here only the bytes count.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BodyTables.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    bodytables::seedDirectory() = std::string(argv[1]) + "/";
    int gtestArgc = 1;
    ::testing::InitGoogleTest(&gtestArgc, argv);
    ::testing::GTEST_FLAG(brief) = true;
    (void)RUN_ALL_TESTS();
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) seeds += entry.is_regular_file();
    std::printf("%zu protocol seeds in %s\n", seeds, argv[1]);
    return seeds ? 0 : 1;
}
