// From an attribute byte of the page to the terminal's rendition (SGR).
// PC colour numbers are not ANSI's: PC 1 is blue, ANSI 1 is red.
#pragma once

#include <cstdint>
#include <string>

namespace terminal {

enum class ColourMode {
  Mono,        // MDA style: intensity bold, foreground 1 underline, light background reverse
  Ansi8,       // 8 ANSI colours; bright foregrounds as bold
  Ansi16,      // 16 ANSI colours (90-97 / 100-107 for the bright ones)
  Palette256,  // nearest entries of the 256-colour cube and grey ramp
  TrueColour,  // the exact VGA palette
};

struct Rgb {
  std::uint8_t r, g, b;
};

// The VGA text palette, PC colour numbers 0-15.
extern const Rgb kVgaPalette[16];

// PC colour number -> ANSI colour number (0-7 base; +8 for the bright half).
int AnsiColour(int pcColour);
// PC colour number -> the nearest 256-colour entry (16-255, which unlike 0-15
// are the same on every terminal).
int Palette256Colour(int pcColour);

// What a cell looks like on the terminal. Colours are PC colour numbers 0-15,
// or -1 for the terminal's default colour (monochrome).
struct Pen {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  bool hidden = false;  // drawn as a blank (MDA: 0 on 0)
  bool operator==(const Pen&) const = default;
};

// The pen for an attribute. `blinking` is what attribute bit 7 means now:
// blinking text, or (false) a bright background.
Pen PenFor(std::uint8_t attribute, bool blinking, ColourMode mode);
// PenFor of all 256 attributes, worked out once for each mode and blink
// setting: the renderer looks pens up cell by cell.
const Pen* PenTable(bool blinking, ColourMode mode);

// Appends the SGR sequence that changes the terminal from pen `from` to pen
// `to` (nothing when they are equal). `known` = false: the terminal's pen is
// unknown, the sequence sets everything from a reset.
void AppendPenChange(std::string& out, bool known, const Pen& from, const Pen& to, ColourMode mode);

}  // namespace terminal
