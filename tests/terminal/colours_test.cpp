#include "platform/terminal/colours.h"

#include <gtest/gtest.h>

#include "platform/terminal_backend/capabilities.h"

namespace {

using terminal::ColourMode;
using terminal::Pen;
using terminal::PenFor;

std::string Change(const Pen& from, const Pen& to, ColourMode mode, bool known = true) {
  std::string s;
  terminal::AppendPenChange(s, known, from, to, mode);
  return s;
}

TEST(Colours, PcNumbersMapToAnsiNumbers) {
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(terminal::AnsiColour(pc), ansi[pc]) << pc;
}

TEST(Colours, Palette256PicksTheNearestFixedEntries) {
  EXPECT_EQ(terminal::Palette256Colour(0), 16);    // black
  EXPECT_EQ(terminal::Palette256Colour(1), 19);    // 0,0,175 for 0,0,170
  EXPECT_EQ(terminal::Palette256Colour(6), 130);   // brown 175,95,0 for 170,85,0
  EXPECT_EQ(terminal::Palette256Colour(7), 248);   // grey 168 for 170
  EXPECT_EQ(terminal::Palette256Colour(15), 231);  // white
  for (int pc = 0; pc < 16; ++pc) EXPECT_GE(terminal::Palette256Colour(pc), 16) << "0-15 vary by theme";
}

TEST(Colours, SequencesForEachMode) {
  const Pen redOnGrey = PenFor(0x74, true, ColourMode::TrueColour);
  EXPECT_EQ(Change({}, redOnGrey, ColourMode::TrueColour, false), "\x1b[0;38;2;170;0;0;48;2;170;170;170m");
  EXPECT_EQ(Change({}, PenFor(0x74, true, ColourMode::Palette256), ColourMode::Palette256, false),
            "\x1b[0;38;5;124;48;5;248m");
  EXPECT_EQ(Change({}, PenFor(0x1E, true, ColourMode::Ansi16), ColourMode::Ansi16, false), "\x1b[0;93;44m");
  EXPECT_EQ(Change({}, PenFor(0x1E, true, ColourMode::Ansi8), ColourMode::Ansi8, false), "\x1b[0;1;33;44m");
}

TEST(Colours, OnlyWhatChangesIsSent) {
  const ColourMode m = ColourMode::Ansi16;
  EXPECT_EQ(Change(PenFor(0x30, true, m), PenFor(0x30, true, m), m), "");
  EXPECT_EQ(Change(PenFor(0x30, true, m), PenFor(0x3F, true, m), m), "\x1b[97m") << "foreground only";
  EXPECT_EQ(Change(PenFor(0x30, true, m), PenFor(0x70, true, m), m), "\x1b[47m") << "background only";
  EXPECT_EQ(Change(PenFor(0x30, true, m), PenFor(0xB0, true, m), m), "\x1b[5m") << "blink added";
  EXPECT_EQ(Change(PenFor(0xB0, true, m), PenFor(0x30, true, m), m), "\x1b[0;30;46m") << "blink off needs a reset";
}

TEST(Colours, Bit7IsBlinkOrBrightBackground) {
  const Pen blinking = PenFor(0x9E, true, ColourMode::TrueColour);
  EXPECT_TRUE(blinking.blink);
  EXPECT_EQ(blinking.bg, 1);
  const Pen bright = PenFor(0x9E, false, ColourMode::TrueColour);
  EXPECT_FALSE(bright.blink);
  EXPECT_EQ(bright.bg, 9);
}

TEST(Colours, MonochromeIsMdaStyle) {
  struct Case { std::uint8_t attribute; bool bold, underline, reverse, hidden; };
  const Case cases[] = {
      {0x07, false, false, false, false}, {0x0F, true, false, false, false}, {0x01, false, true, false, false},
      {0x09, true, true, false, false},   {0x70, false, false, true, false}, {0x7F, true, false, true, false},
      {0x00, false, false, false, true},  {0x08, false, false, false, true},
  };
  for (const Case& c : cases) {
    const Pen p = PenFor(c.attribute, true, ColourMode::Mono);
    EXPECT_EQ(p.bold, c.bold) << int(c.attribute);
    EXPECT_EQ(p.underline, c.underline) << int(c.attribute);
    EXPECT_EQ(p.reverse, c.reverse) << int(c.attribute);
    EXPECT_EQ(p.hidden, c.hidden) << int(c.attribute);
    EXPECT_EQ(p.fg, -1);
  }
}

TEST(Capabilities, ColourModeFromEnvironmentAndTerminfo) {
  struct Case { const char* colorterm; const char* noColor; int colours; ColourMode mode; };
  const Case cases[] = {
      {"truecolor", nullptr, 8, ColourMode::TrueColour}, {"24bit", nullptr, 256, ColourMode::TrueColour},
      {nullptr, nullptr, 256, ColourMode::Palette256},   {"", nullptr, 16, ColourMode::Ansi16},
      {nullptr, nullptr, 8, ColourMode::Ansi8},          {nullptr, nullptr, 0, ColourMode::Mono},
      {"truecolor", "1", 256, ColourMode::Mono},         {nullptr, "", 256, ColourMode::Palette256},
      {nullptr, nullptr, -1, ColourMode::Ansi16},
  };
  for (const Case& c : cases)
    EXPECT_EQ(terminal::ChooseColourMode(c.colorterm, c.noColor, c.colours), c.mode)
        << (c.colorterm ? c.colorterm : "-") << " " << (c.noColor ? c.noColor : "-") << " " << c.colours;
}

}  // namespace
