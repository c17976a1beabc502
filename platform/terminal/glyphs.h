// How each CP437 code of the page is written to the terminal: its Unicode
// glyph in UTF-8, or an ASCII look-alike when the terminal has no UTF-8
// locale. No page byte is ever written raw.
#pragma once

#include <cstdint>
#include <string_view>

namespace terminal {

// The bytes that draw CP437 code `code` in one terminal column.
std::string_view GlyphBytes(std::uint8_t code, bool utf8);

}  // namespace terminal
