// The layout-search picture, cell by cell, against the drawing of the
// connector layouts and its colour grid.
#include <gtest/gtest.h>

#include <string>

#include "app/layout_image.h"
#include "platform/cp437.h"

namespace {

// The picture's characters, one string per screen row.
const char* const kCharacterRows[25] = {
    "                                                                            ┌─  ",
    "                                                           ┌IDE ─FDC─SER─SER=   ",
    "                                                      |--- │*** ---  == ==  :   ",
    "                                                      |    │## GAM          :LPT",
    "                                                      |    └────────────────┘   ",
    "                           ---------------------------|                     ┌─  ",
    "                                                           ┌─FDC─GAM─SER─SER=SER",
    "                           --------------------------------I* ---  ##  == ==:   ",
    "                                                       ┌─  D*               :LPT",
    "                           -----------┌IDE─F───────────?   E────────────────┘   ",
    "                                      │* | D     ?? ?? :                        ",
    "                           ---------| │* | C           :LPT                 ┌─  ",
    "                                    | └────────────────┘   ┌─IDE─GAM─SER─SER=   ",
    "                           ------|  |                      F| ***  ## == == :   ",
    "                                 |  |----------------------D|               :LPT",
    "                           ----| |                         C────────────────┘   ",
    "                               | |                                          ┌─  ",
    "                               | |-------------------------┌GAM─IDE ─FDC─SER?   ",
    "                               |                       ┌─  │##  *** ---  == :   ",
    "                               |      ┌────────────────┤   │                :LPT",
    "** = IDE   ?? = MISC PORT TYPE |      │ OTHER UNIQUE   │   └────────────────┘   ",
    "-- = FDC   :: = LPT            |------│ STYLE          │                        ",
    "## = Game  == = SERIAL                └────────────────┤                        ",
    "                                                                                ",
    "                                                                                ",
};

// Its colours: "." bright white on black, digit d bright white on colour d.
const char* const kColourRows[25] = {
    "................................................................................",
    "............................................................................3...",
    "............................................................555.222..33.33..4...",
    "............................................................66..............4...",
    "................................................................................",
    "................................................................................",
    "............................................................................3...",
    "............................................................5.222..66..33.334...",
    "............................................................5...............4...",
    "................................................................................",
    ".......................................5.2.............4........................",
    ".......................................5.2.............4........................",
    "............................................................................3...",
    "............................................................2.555..66.33.33.4...",
    "............................................................2...............4...",
    "................................................................................",
    "................................................................................",
    "................................................................................",
    "............................................................66..555.222..33.4...",
    "............................................................................4...",
    "55..............................................................................",
    "22.........44...................................................................",
    "66.........33...................................................................",
    "................................................................................",
    "................................................................................",
};

int ExpectedAttribute(char digit) { return digit == '.' ? 15 : 16 * (digit - '0') + 15; }

TEST(LayoutImage, EveryCellMatchesTheDrawing) {
  const std::string image = AssembleLayoutImage();
  ASSERT_EQ(image.size(), 4000u);
  for (int r = 0; r < 25; ++r) {
    const std::string chars = cp437::FromUtf8(kCharacterRows[r]);
    const std::string colours = kColourRows[r];
    ASSERT_EQ(chars.size(), 80u) << "row " << r + 1;
    ASSERT_EQ(colours.size(), 80u) << "row " << r + 1;
    for (int c = 0; c < 80; ++c) {
      const std::size_t cell = static_cast<std::size_t>((r * 80 + c) * 2);
      EXPECT_EQ(image[cell], chars[static_cast<std::size_t>(c)]) << "character at row " << r + 1 << ", column " << c + 1;
      EXPECT_EQ(static_cast<unsigned char>(image[cell + 1]), ExpectedAttribute(colours[static_cast<std::size_t>(c)]))
          << "attribute at row " << r + 1 << ", column " << c + 1;
    }
  }
}

// Rows and columns counted from 1.
unsigned char CharAt(const std::string& image, int row, int column) {
  return static_cast<unsigned char>(image[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2)]);
}
int AttrAt(const std::string& image, int row, int column) {
  return static_cast<unsigned char>(image[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2 + 1)]);
}

TEST(LayoutImage, ConnectorColours) {
  const std::string image = AssembleLayoutImage();
  // Every connector cell carries its kind's colour, everything else is 15.
  struct Kind {
    char glyph;
    int attr;
  };
  const Kind kinds[] = {{'*', 95}, {'=', 63}, {':', 79}, {'#', 111}};
  int coloured = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const int a = AttrAt(image, r, c);
      if (a == 15) continue;
      ++coloured;
      const unsigned char ch = CharAt(image, r, c);
      if (ch == '-' || ch == '|') {
        EXPECT_EQ(a, 47) << r << "," << c;  // floppy
        continue;
      }
      bool known = false;
      for (const Kind& k : kinds)
        if (ch == k.glyph) {
          EXPECT_EQ(a, k.attr) << r << "," << c;
          known = true;
        }
      EXPECT_TRUE(known) << "coloured cell " << r << "," << c;
    }
  EXPECT_EQ(coloured, 71);
  // The legend: "**" IDE, "--" floppy, "##" game, "::" LPT, "==" serial; "??" plain.
  EXPECT_EQ(AttrAt(image, 21, 1), 95);
  EXPECT_EQ(AttrAt(image, 22, 2), 47);
  EXPECT_EQ(AttrAt(image, 23, 1), 111);
  EXPECT_EQ(AttrAt(image, 22, 12), 79);
  EXPECT_EQ(AttrAt(image, 23, 13), 63);
  EXPECT_EQ(AttrAt(image, 21, 11), 15);
}

TEST(LayoutImage, LeaderLinesStartLevelWithTheStyleItems) {
  const std::string image = AssembleLayoutImage();
  for (int row : {6, 8, 10, 12, 14, 16}) {
    EXPECT_EQ(CharAt(image, row, 27), ' ') << row;
    EXPECT_EQ(CharAt(image, row, 28), '-') << row;
  }
  for (int row : {7, 9, 11, 13, 15}) EXPECT_NE(CharAt(image, row, 28), '-') << row;
}

}  // namespace
