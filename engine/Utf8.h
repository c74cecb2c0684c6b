#pragma once
// UTF-8 helpers shared by labels, edit boxes and the text effects.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Decodes one UTF-8 character at `i` (advancing it); invalid bytes (also overlong forms, surrogates
// and values past U+10FFFF) give U+FFFD and advance by one.
uint32_t decodeUtf8(const std::string& s, size_t& i);
// The byte length a lead byte announces (1 for ASCII and for invalid lead bytes).
size_t utf8LeadLength(unsigned char lead);
// Number of characters (invalid bytes count one each).
size_t utf8Length(const std::string& s);
// Whether every byte belongs to a well-formed UTF-8 character.
bool isValidUtf8(const std::string& s);

}  // namespace engine
