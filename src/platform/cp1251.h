// Text arrives from the system as UTF-8; the game reads characters as CP1251 bytes.
#pragma once
#include <cstdint>
#include <string>

// The CP1251 byte of a Unicode code point, or 0 when the code page has none.
uint8_t cp1251_from_unicode(uint32_t cp);
// Converts a whole UTF-8 text; false when a character has no CP1251 byte or the text is
// not valid UTF-8 (the output then holds what came before it).
bool utf8_to_cp1251(const std::string& utf8, std::string* out);
// Decodes one UTF-8 character at s[*pos], advancing *pos; returns 0xFFFFFFFF when invalid.
uint32_t utf8_next(const std::string& s, size_t* pos);
