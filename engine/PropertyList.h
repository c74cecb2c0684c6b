#pragma once
// Property lists: a root dict or array of dict, array, string, integer, real, true and false.
// Scalars become Strings ("true"/"false" for the booleans); date and data keep their text.
// Dictionaries keep their keys in document order; a repeated key replaces its value in place.
#include <string>

#include "engine/Value.h"

namespace engine {

class PropertyList {
public:
    // The root (a Dictionary or an Array, autoreleased), or null with one log line naming `origin`
    // when the text is not a well-formed property list.
    static Object* parse(const std::string& xml, const std::string& origin = "<memory>");
    // Reads the file through the engine's file lookup.
    static Object* readFile(const std::string& file);
};

}  // namespace engine
