#pragma once
// Checks for names and addresses that come from outside (update replies, tables, zip entries)
// before they become local paths or are opened.
#include <string>

// A relative path that stays inside the directory it is joined to: not empty, not absolute, no
// ".." or "." component, no empty component, no backslash, no drive letter or other ':' and no
// control character. Slashes between components are allowed.
bool isPlainRelativePath(const std::string& name);
// A single file name: isPlainFileName of the table rules (Config/ConfigTable.h).
// A well-formed http or https address: "http[s]://host[:port][/...|?...]" with a host of letters,
// digits, '-' and '.' (or a bracketed IPv6 literal), a port from 1 to 65535 when given, and no
// blank, control character or backslash anywhere.
bool isSafeWebAddress(const std::string& address);
