#pragma once
// The small XML key/value file shared by the settings store and the credential store:
//   <root><entry key="...">text</entry>...</root>
// Text is kept byte for byte (whitespace preserved).
#include <map>
#include <string>

namespace engine {

using KeyValues = std::map<std::string, std::string>;

// Parses `xml`; false (and `out` empty) when it is not such a document.
bool parseKeyValues(const std::string& xml, const char* rootName, KeyValues& out);
std::string formatKeyValues(const KeyValues& values, const char* rootName);

}  // namespace engine
