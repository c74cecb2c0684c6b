#pragma once
// The files the game ships (Resources/), as the tests read them or lay them into a writable
// directory in place of a download.
#include <filesystem>
#include <initializer_list>
#include <string>

namespace shipped {

// The shipped file at a path relative to the resources, e.g. "tables/hero_c.xml".
std::filesystem::path path(const std::string& relative);
// Its bytes; "" when it is missing.
std::string text(const std::string& relative);
// Copies each named table ("hero_c.xml") from the shipped tables into `dir`, replacing what is there.
void copyTables(std::initializer_list<const char*> names, const std::filesystem::path& dir);
// Copies every shipped table into `dir`.
void copyAllTables(const std::filesystem::path& dir);

}  // namespace shipped
