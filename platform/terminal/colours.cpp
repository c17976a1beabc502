/*
 * Turns a PC attribute byte into a pen, and a change of pen into the SGR text for the terminal.
 * PenFor splits the attribute as the colour mode demands, PenTable keeps its answers, and
 * AppendPenChange writes only what differs between two pens. Apart from two tables filled on first
 * use nothing is remembered between calls, so the caller must keep track of the pen the terminal
 * has now.
 */
#include "platform/terminal/colours.h"

#include <array>
#include <cstdlib>

namespace terminal {

const Rgb kVgaPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

namespace {

// PC colour order is blue-green-red in bits 0-2; ANSI's is red-green-blue.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Takes 16-255 only. From 232 on come the greys 8 to 238; below that lies a 6x6x6 cube with red
// changing slowest: 196 gives i = 180, levels 5, 0, 0, so 255, 0, 0.
Rgb Xterm256(int index) {
  static const int kLevels[6] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto v = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {v, v, v};
  }
  const int i = index - 16;
  return {static_cast<std::uint8_t>(kLevels[i / 36]), static_cast<std::uint8_t>(kLevels[(i / 6) % 6]),
          static_cast<std::uint8_t>(kLevels[i % 6])};
}

int Distance(const Rgb& a, const Rgb& b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// 0-255, without going through a temporary string.
void AppendNumber(std::string& out, int n) {
  if (n >= 100) out += static_cast<char>('0' + n / 100);
  // Tests n, not the digit, so the inner zero of 105 is kept.
  if (n >= 10) out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}

void AppendColour(std::string& out, int colour, bool background, ColourMode mode) {
  switch (mode) {
    case ColourMode::TrueColour: {
      const Rgb& c = kVgaPalette[colour];
      out += background ? "48;2;" : "38;2;";
      AppendNumber(out, c.r);
      out += ';';
      AppendNumber(out, c.g);
      out += ';';
      AppendNumber(out, c.b);
      return;
    }
    case ColourMode::Palette256:
      out += background ? "48;5;" : "38;5;";
      AppendNumber(out, Palette256Colour(colour));
      return;
    case ColourMode::Ansi16: {
      const int a = AnsiColour(colour);
      // PC 12 is ANSI 9: 90 + 1 = 91 as foreground, 100 + 1 = 101 as background.
      AppendNumber(out, (a >= 8 ? (background ? 100 : 90) : (background ? 40 : 30)) + (a & 7));
      return;
    }
    case ColourMode::Ansi8:
      // The bright bit is dropped here; PenFor has already turned it into bold.
      AppendNumber(out, (background ? 40 : 30) + (AnsiColour(colour) & 7));
      return;
    case ColourMode::Mono:
      return;
  }
}

void AppendParameter(std::string& out, bool& first) {
  out += first ? "\x1b[" : ";";
  first = false;
}

}  // namespace

int AnsiColour(int pcColour) { return kPcToAnsi[pcColour & 7] + (pcColour & 8); }

int Palette256Colour(int pcColour) {
  static const auto kTable = [] {
    struct T { int v[16]; } t{};
    for (int pc = 0; pc < 16; ++pc) {
      int best = 16;
      // On a tie the lower index stays. PC 7 (170, 170, 170) gets grey 248 (168) at distance 12,
      // ahead of cube entry 145 (175) at 75.
      for (int i = 17; i < 256; ++i)
        if (Distance(Xterm256(i), kVgaPalette[pc]) < Distance(Xterm256(best), kVgaPalette[pc])) best = i;
      t.v[pc] = best;
    }
    return t;
  }();
  return kTable.v[pcColour & 15];
}

Pen PenFor(std::uint8_t attribute, bool blinking, ColourMode mode) {
  const int fg = attribute & 15;
  // 0x9F is white on blue (1) with blink, or white on bright blue (9) without.
  const int bg = blinking ? (attribute >> 4) & 7 : attribute >> 4;
  Pen pen;
  pen.blink = blinking && (attribute & 0x80);
  if (mode == ColourMode::Mono) {
    // An MDA knows intensity, underline (foreground 1), reverse (light
    // background) and invisible (0 on 0); its colours are one.
    const int fg3 = fg & 7, bg3 = (attribute >> 4) & 7;
    // The intensity bit is masked off, so foreground 8 on 0 is hidden too.
    if (fg3 == 0 && bg3 == 0) {
      pen.hidden = true;
      pen.blink = false;
      return pen;
    }
    pen.bold = (fg & 8) != 0;
    pen.reverse = bg3 == 7;
    // Reverse wins over underline: 0x71 is reversed only.
    pen.underline = !pen.reverse && fg3 == 1;
    return pen;
  }
  pen.fg = fg;
  pen.bg = bg;
  if (mode == ColourMode::Ansi8) {
    pen.bold = fg >= 8;
    // Dropping the bright bit makes backgrounds 1 and 9 equal, so no needless change is sent
    // between them.
    pen.bg = bg & 7;
  }
  return pen;
}

const Pen* PenTable(bool blinking, ColourMode mode) {
  struct Table {
    bool filled = false;
    std::array<Pen, 256> pens;
  };
  static std::array<Table, 10> tables;  // 5 modes, blinking or not
  // Two slots per mode: TrueColour with blinking is 4 * 2 + 1 = 9, the last. A further mode needs
  // a larger array.
  Table& t = tables[static_cast<std::size_t>(static_cast<int>(mode) * 2 + (blinking ? 1 : 0))];
  if (!t.filled) {
    for (int a = 0; a < 256; ++a) t.pens[static_cast<std::size_t>(a)] = PenFor(static_cast<std::uint8_t>(a), blinking, mode);
    t.filled = true;
  }
  return t.pens.data();
}

void AppendPenChange(std::string& out, bool known, const Pen& from, const Pen& to, ColourMode mode) {
  if (known && from == to) return;
  bool first = true;
  // Single attributes are only ever switched on below; to switch one off, everything is reset with
  // 0. That clears the colours too, so they are sent again: bold 7 on 1 to plain 7 on 1 in Ansi16
  // gives ESC [0;37;44m.
  const bool reset = !known || (from.bold && !to.bold) || (from.underline && !to.underline) ||
                     (from.blink && !to.blink) || (from.reverse && !to.reverse);
  if (reset) {
    out += "\x1b[0";
    first = false;
  }
  const Pen base = reset ? Pen{} : from;
  if (to.bold && !base.bold) AppendParameter(out, first), out += '1';
  if (to.underline && !base.underline) AppendParameter(out, first), out += '4';
  if (to.blink && !base.blink) AppendParameter(out, first), out += '5';
  if (to.reverse && !base.reverse) AppendParameter(out, first), out += '7';
  if (to.fg >= 0 && (reset || to.fg != from.fg)) {
    AppendParameter(out, first);
    AppendColour(out, to.fg, false, mode);
  } else if (to.fg < 0 && !reset && from.fg >= 0) {
    AppendParameter(out, first), out += "39";
  }
  if (to.bg >= 0 && (reset || to.bg != from.bg)) {
    AppendParameter(out, first);
    AppendColour(out, to.bg, true, mode);
  } else if (to.bg < 0 && !reset && from.bg >= 0) {
    AppendParameter(out, first), out += "49";
  }
  // Pens that differ only in `hidden` open no sequence, so there is none to end; the drawing code
  // must write the blank.
  if (!first) out += 'm';
}

}  // namespace terminal
