#pragma once
// Texts with "%d" places filled from ints: each "%d" takes the next value, "%%" is one "%". The
// pattern (often a translated text) is never handed to a formatting function, so it cannot change
// what is read.
#include <initializer_list>
#include <string>

std::string fillIntPattern(const std::string& pattern, std::initializer_list<long long> values);
