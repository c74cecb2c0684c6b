#include "support/Shipped.h"

#include <fstream>
#include <sstream>

namespace shipped {

// Paths are joined as paths, not by string concatenation: gcc's bounds check takes the inlined
// concatenation of a long literal for an overflow.
std::filesystem::path path(const std::string& relative) { return std::filesystem::path(GAME_RESOURCES_DIR) / relative; }

std::string text(const std::string& relative) {
    std::ifstream in(path(relative), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void copyTables(std::initializer_list<const char*> names, const std::filesystem::path& dir) {
    for (const char* name : names)
        std::filesystem::copy_file(path("tables") / name, dir / name, std::filesystem::copy_options::overwrite_existing);
}

void copyAllTables(const std::filesystem::path& dir) {
    std::error_code ec;  // a table that cannot be copied shows in the test that reads it
    std::filesystem::copy(path("tables"), dir,
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive, ec);
}

}  // namespace shipped
