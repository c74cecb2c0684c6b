#pragma once
// The battle's demonstration data: actor data, animation descriptions and bitmap fonts for the
// demonstration heroes. The pictures these files name are made by the picture generator from its
// code table.
#include <string>
#include <utility>
#include <vector>

namespace battledata {

// (file name, contents) of every file, in a fixed order.
std::vector<std::pair<std::string, std::string>> demoFiles();
// Writes them below `dir` (which must exist); false when a file could not be written.
bool writeDemoFiles(const std::string& dir, std::string& error);

}  // namespace battledata
