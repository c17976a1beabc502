// page_cells: what the page's terminal is to show for a 4000-byte text page
// (a screen image from tools/screenshot), cell by cell, as JSON for the
// browser tests: 25 rows of 80 cells, each [text, foreground, background,
// blink] with the colours as 0xRRGGBB numbers. A blank shows only its
// background: its text is " " and its foreground -1 (any).
//
//   page_cells PAGE.BIN [blinking | bright-backgrounds]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/cp437.h"
#include "platform/pc.h"
#include "platform/terminal/colours.h"

namespace {

int Rgb(int pcColour) {
  const terminal::Rgb& c = terminal::kVgaPalette[pcColour];
  return (c.r << 16) | (c.g << 8) | c.b;
}

// A JSON string of one character.
std::string Quoted(char32_t c) {
  if (c == U'"' || c == U'\\') return std::string("\"\\") + static_cast<char>(c) + '"';
  std::string s = "\"";
  cp437::AppendUtf8(s, c);
  return s + '"';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: page_cells PAGE.BIN [blinking | bright-backgrounds]\n", stderr);
    return 2;
  }
  const bool blinking = argc < 3 || std::string(argv[2]) != "bright-backgrounds";
  std::ifstream in(argv[1], std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (page.size() != pc::kPageBytes) {
    std::fprintf(stderr, "page_cells: %s is not a %d-byte page\n", argv[1], pc::kPageBytes);
    return 1;
  }
  std::string out = "[";
  for (int r = 0; r < pc::kRows; ++r) {
    out += r == 0 ? "\n[" : ",\n[";
    for (int c = 0; c < pc::kColumns; ++c) {
      const auto ch = static_cast<std::uint8_t>(page[(r * pc::kColumns + c) * 2]);
      const auto attribute = static_cast<std::uint8_t>(page[(r * pc::kColumns + c) * 2 + 1]);
      const terminal::Pen pen = terminal::PenFor(attribute, blinking, terminal::ColourMode::TrueColour);
      const bool blank = ch == ' ' || ch == 0 || ch == 255;
      if (c > 0) out += ',';
      out += '[' + Quoted(blank ? U' ' : cp437::kToUnicode[ch]) + ',' + std::to_string(blank ? -1 : Rgb(pen.fg)) +
             ',' + std::to_string(Rgb(pen.bg)) + ',' + (pen.blink && !blank ? "true" : "false") + ']';
    }
    out += ']';
  }
  out += "\n]\n";
  std::fputs(out.c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
