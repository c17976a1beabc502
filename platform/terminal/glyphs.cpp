#include "platform/terminal/glyphs.h"

#include <array>

#include "platform/cp437.h"

namespace terminal {
namespace {

struct Utf8Glyph {
  char bytes[4];
  std::uint8_t length;
};

// Three bytes are the longest form, so c must not exceed U+FFFF. U+2588 becomes E2 96 88.
constexpr Utf8Glyph Encode(char32_t c) {
  Utf8Glyph g{};
  if (c < 0x80) {
    g.bytes[0] = static_cast<char>(c);
    g.length = 1;
  } else if (c < 0x800) {
    g.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    g.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    g.length = 2;
  } else {
    g.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    g.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    g.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    g.length = 3;
  }
  return g;
}

constexpr std::array<Utf8Glyph, 256> MakeUtf8Table() {
  std::array<Utf8Glyph, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = Encode(cp437::kToUnicode[i]);
  return t;
}

constexpr std::array<Utf8Glyph, 256> kUtf8 = MakeUtf8Table();

// ASCII stand-ins for the codes outside printable ASCII: box drawing becomes
// + - |, shades and blocks #, accented letters their base letter.
constexpr std::string_view kAsciiLow =  // 0-31
    " @@****oooo**dd*><|!PS_|^v><L-^v";
constexpr std::string_view kAsciiHigh =  // 128-255
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"   // 128-159
    "aiounNao?--24!<>"                   // 160-175
    "###|++++++|+++++"                   // 176-191
    "++++-++++++++=++"                   // 192-207
    "+++++++++++#####"                   // 208-223
    "aBGpSsmtFTOd8fen"                   // 224-239
    "=+><||/=o..Vn2# ";                  // 240-255
static_assert(kAsciiLow.size() == 32 && kAsciiHigh.size() == 128);

}  // namespace

std::string_view GlyphBytes(std::uint8_t code, bool utf8) {
  if (utf8) return {kUtf8[code].bytes, kUtf8[code].length};
  if (code < 32) return kAsciiLow.substr(code, 1);
  // CP437 draws 127 as a house, which has no one-byte form.
  if (code == 127) return "^";
  if (code < 128) return {&kUtf8[code].bytes[0], 1};
  return kAsciiHigh.substr(code - 128, 1);
}

}  // namespace terminal
