#pragma once
// Text forms of points, sizes and rectangles used by frame lists and tables:
// "{x,y}", "{w,h}" and "{{x,y},{w,h}}". Spaces are allowed around every part, numbers may have
// decimals. Malformed text gives the zero value.
#include <string_view>

#include "engine/Geometry.h"

namespace engine {

Point pointFromString(std::string_view text);
Size sizeFromString(std::string_view text);
Rect rectFromString(std::string_view text);

// The same, telling whether the text was well formed.
bool parsePoint(std::string_view text, Point& out);
bool parseSize(std::string_view text, Size& out);
bool parseRect(std::string_view text, Rect& out);

}  // namespace engine
