// What the page asks of the program besides the terminal session: the
// glyph each CP437 code is drawn with, so that a printout shown for the
// browser's print looks as the page does.
#include <emscripten.h>

#include <cstring>

#include "platform/terminal/glyphs.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* jdesk_web_glyph(int code) {
  static char utf8[8];
  const std::string_view glyph = terminal::GlyphBytes(static_cast<std::uint8_t>(code & 0xFF), true);
  const std::size_t n = glyph.size() < sizeof utf8 ? glyph.size() : sizeof utf8 - 1;
  std::memcpy(utf8, glyph.data(), n);
  utf8[n] = '\0';
  return utf8;
}
