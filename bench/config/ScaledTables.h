#pragma once
// Builds a realistically sized table set from the sample one: every "item" row of every file is
// repeated until the file holds at least `rowsPerFile` rows; integer fields of the copies are
// shifted so that keys stay distinct.
#include <string>

// Returns the number of rows written, or -1 when a file could not be read or written.
long scaleTables(const std::string& sourceDir, const std::string& targetDir, int rowsPerFile);
