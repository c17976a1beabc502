/*
 * Runs PullDownMenu on the test backend's text page and checks attributes, chosen title and
 * returned column. The col argument picks the mode and also carries the result: 0 reads keys and
 * mouse, 99 only draws, and other values select barIndex without input. An interactive call that
 * uses up its script leaves by ScriptEnd, and the tests then inspect what it had changed so far.
 * BarTitleAt is tested separately; it finds titles from the text on the screen.
 */
#include "toolkit/input/pull_down_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc.h"
#include "platform/test/test_backend.h"
#include "tests/unit/support/script.h"
#include "toolkit/display/video.h"

namespace {

namespace t = pc::test;
using support::Type;

// The empty entries at both ends make the titles 1 to 4, the numbers barIndex uses. "@" marks the
// next character as the hot letter and takes no column.
const TextTable kTitles = {"", "@Return to Menu", "@Glossary/Abbreviations Key", "@Print/Export", "@Info Window", ""};

// One call with the card screen's arguments: hot 15, bar 48, selected 14,
// row 1, gap 3.
struct Call {
  TextTable titles = kTitles;
  std::string barImage;
  // showHotKeys, barIndex and col, like barImage, are results as well as arguments, so a second
  // Run on the same Call starts from what the first one left.
  int showHotKeys = 1, mouseOn = 0, barIndex = 0, hot = 15, bar = 48, sel = 14, row = 1, gap = 3, col = 0;

  void Run() { PullDownMenu(titles, barImage, showHotKeys, mouseOn, barIndex, hot, bar, sel, row, gap, col); }
};

// Works on a copy and returns it with the results. The keys must end the call, by a choice or Esc,
// or ScriptEnd escapes to the test.
Call RunAfter(Call c, const std::string& keys) {
  t::Reset();
  Type(keys);
  c.Run();
  return c;
}

class PullDownMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { t::Reset(); }
};

TEST_F(PullDownMenuTest, TitlesStartAtTheirColumns) {
  Call c;
  c.col = 99;
  c.Run();
  // The gap of 3 also stands before the first title: 3 + 1 = 4, then 4 + 14 + 3 = 21, 21 + 26 + 3
  // = 50 and 50 + 12 + 3 = 65.
  EXPECT_EQ(t::RowText(1, 4, 17), "Return to Menu");
  EXPECT_EQ(t::RowText(1, 21, 46), "Glossary/Abbreviations Key");
  EXPECT_EQ(t::RowText(1, 50, 61), "Print/Export");
  EXPECT_EQ(t::RowText(1, 65, 75), "Info Window");
  EXPECT_EQ(t::AttrAt(1, 5), 48);
  // With ShowHotKeys the hot letters are in HotColour on the bar's background.
  for (int col : {4, 21, 50, 65}) EXPECT_EQ(t::AttrAt(1, col), 15 + 16 * 3) << col;
}

TEST_F(PullDownMenuTest, TooWideABarIsRefusedWithAMessage) {
  Call c;
  c.titles = {"", "@" + std::string(40, 'A'), "@" + std::string(35, 'B'), ""};  // 3 * 3 + 75 = 84
  c.col = 7;
  c.barIndex = 2;
  c.Run();
  EXPECT_EQ(t::RowText(12, 27, 52), "Horizontal Menu is too big");
  EXPECT_EQ(t::AttrAt(12, 27), 112);
  // Reset leaves zeros in the page, so a 0 here means that no part of the bar was drawn.
  EXPECT_EQ(t::CharAt(1, 4), 0);
  EXPECT_EQ(c.col, 7);
  EXPECT_EQ(c.barIndex, 2);
  EXPECT_EQ(c.showHotKeys, 1);
  // 78 columns, as the card bar needs, fit.
  t::Reset();
  // The width is one gap more than there are titles, plus their lengths: 5 * 3 + 14 + 26 + 12 + 11
  // = 78.
  Call fits;
  fits.col = 99;
  fits.Run();
  EXPECT_EQ(t::CharAt(12, 27), 0);
}

TEST_F(PullDownMenuTest, InteractiveKeys) {
  const std::string left = t::key::Left, right = t::key::Right;
  struct Case {
    // Arrows only move the highlight and Enter accepts it, while a hot letter, plain or with Alt,
    // accepts at once. Right then Left goes to title 1, wraps to 4, and Enter returns column 65.
    std::string name, keys;
    int barIndex, col;
  } cases[] = {
      {"Left with none current selects the last", left + "\r", 4, 65},
      {"Right with none current selects the first", right + "\r", 1, 4},
      {"Right on the last selects the first", left + right + "\r", 1, 4},
      {"Left on the first selects the last", right + left + "\r", 4, 65},
      {"Right moves along", right + right + right + "\r", 3, 50},
      {"P", "P", 3, 50},
      {"p", "p", 3, 50},
      {"Alt+P", t::key::Alt('P'), 3, 50},
      {"Alt+G", t::key::Alt('G'), 2, 21},
      {"I", "i", 4, 65},
      {"Enter with none current does nothing", "\r" + right + "\r", 1, 4},
      {"other keys are ignored", t::key::Down + std::string("1") + right + "\r", 1, 4},
      {"Esc", right + "\x1b", 0, 0},
  };
  for (const auto& k : cases) {
    const Call c = RunAfter(Call{}, k.keys);
    EXPECT_EQ(c.barIndex, k.barIndex) << k.name;
    EXPECT_EQ(c.col, k.col) << k.name;
    if (k.barIndex != 0) {
      // The first cell is the hot letter, so the highlight has to replace its colour 63 as well.
      EXPECT_EQ(t::AttrAt(1, k.col), 14) << k.name;
      EXPECT_EQ(t::AttrAt(1, k.col + 1), 14) << k.name;
    }
    EXPECT_EQ(t::BeepCount(), 0) << k.name;
  }
}

TEST_F(PullDownMenuTest, InteractiveModeStartsOnABlankBar) {
  // Even offsets hold the characters, odd ones the attributes. Any "x" left in row 1 would show
  // that the bar was not blanked first.
  for (int col = 1; col <= 80; ++col) pc::TextPage()[(col - 1) * 2] = 'x';
  Call c;
  c.barIndex = 3;
  // With no key scripted, the first wait for input throws, which leaves the freshly drawn bar to
  // look at.
  EXPECT_THROW(c.Run(), t::ScriptEnd);
  EXPECT_EQ(c.barIndex, 0);
  EXPECT_EQ(t::RowText(1, 1, 3), "   ");
  EXPECT_EQ(t::RowText(1, 76, 80), "     ");
  EXPECT_EQ(t::AttrAt(1, 80), 48);
  EXPECT_EQ(t::AttrAt(1, 50), 63);  // no title current
}

TEST_F(PullDownMenuTest, ALetterWithoutATitleBeepsAndShowsTheHotLetters) {
  Call c;
  c.showHotKeys = 0;
  t::Keys("X");
  // The beep does not end the call: it redraws, waits for another key and runs out of script.
  EXPECT_THROW(c.Run(), t::ScriptEnd);
  EXPECT_EQ(t::BeepCount(), 1);
  EXPECT_EQ(c.showHotKeys, 1);
  EXPECT_EQ(c.barIndex, 0);
  EXPECT_EQ(c.col, 0);
  for (int col : {4, 21, 50, 65}) EXPECT_EQ(t::AttrAt(1, col), 63) << col;
  for (int col : {5, 22, 51, 66}) EXPECT_EQ(t::AttrAt(1, col), 48) << col;
}

TEST_F(PullDownMenuTest, WithoutShowHotKeysTheHotLettersAreInBarColour) {
  Call c;
  c.showHotKeys = 0;
  EXPECT_THROW(c.Run(), t::ScriptEnd);
  for (int col : {4, 21, 50, 65}) EXPECT_EQ(t::AttrAt(1, col), 48) << col;
}

TEST_F(PullDownMenuTest, EscClearsEverythingAndCapturesTheBarImage) {
  Call c = RunAfter(Call{}, t::key::Right + "\x1b");
  EXPECT_EQ(c.barIndex, 0);
  EXPECT_EQ(c.col, 0);
  EXPECT_EQ(c.showHotKeys, 0);
  ASSERT_EQ(c.barImage.size(), 160u);
  // Right had highlighted a title, so equality with the final page shows that the image is taken
  // after the highlight is removed. 160 is 80 cells of 2 bytes.
  EXPECT_EQ(c.barImage, std::string(reinterpret_cast<char*>(pc::TextPage()), 160));
  // Offset 6 is column 4, (4 - 1) * 2, the first title's hot letter; 0x30 is the plain bar colour
  // 48.
  EXPECT_EQ(c.barImage.substr(6, 2), std::string("R\x30"));  // no highlight, no hot letter
  // A chosen title leaves the image alone.
  Call chosen;
  chosen.barImage = "old";
  chosen = RunAfter(chosen, "p");
  EXPECT_EQ(chosen.barImage, "old");
}

TEST_F(PullDownMenuTest, Col99DrawsWithoutASelection) {
  Call c;
  c.col = 99;
  c.barIndex = 3;
  c.showHotKeys = 0;
  c.Run();
  // col comes back as 0, so running this Call again would be interactive; a caller that only wants
  // to redraw must set 99 each time.
  EXPECT_EQ(c.col, 0);
  EXPECT_EQ(c.barIndex, 3);
  EXPECT_EQ(t::AttrAt(1, 50), 48);
  EXPECT_EQ(t::AttrAt(1, 51), 48);
  EXPECT_EQ(c.barImage.size(), 160u);
}

// The incoming col only chooses the mode; its value is replaced by the selected title's column. An
// index above 4 becomes 1 and one below 1 becomes 4. This is no modulo: -3 gives 4, where counting
// round in fours would give 1.
TEST_F(PullDownMenuTest, OtherColSelectsBarIndexWrappingAround) {
  struct Case {
    int barIndex, expectIndex, expectCol;
  } cases[] = {{5, 1, 4}, {0, 4, 65}, {2, 2, 21}, {4, 4, 65}, {-3, 4, 65}};
  for (const auto& k : cases) {
    t::Reset();
    Call c;
    c.col = 21;
    c.barIndex = k.barIndex;
    c.Run();
    EXPECT_EQ(c.barIndex, k.expectIndex) << k.barIndex;
    EXPECT_EQ(c.col, k.expectCol) << k.barIndex;
    EXPECT_EQ(t::AttrAt(1, k.expectCol + 1), 14) << k.barIndex;
  }
  // The highlight moves: the title selected before goes back to BarColour.
  t::Reset();
  Call c;
  c.col = 4;
  c.barIndex = 1;
  c.Run();
  // The first Run left col at 4, which is neither 0 nor 99, so the second one selects again
  // without reading input.
  c.barIndex = 2;
  c.Run();
  EXPECT_EQ(t::AttrAt(1, 5), 48);
  EXPECT_EQ(t::AttrAt(1, 22), 14);
}

TEST_F(PullDownMenuTest, PressOnATitleSelectsItAndOnAGapNothing) {
  Call c;
  c.mouseOn = 1;
  // Title 1 ends at column 17 and title 2 starts at 21, so 19 is blank. Each press is released
  // before the next, and the call goes on waiting after both.
  t::Mouse(1, 1, 19);  // a gap
  t::Wait(0.1);
  t::Mouse(0, 1, 19);
  t::Wait(0.1);
  t::Mouse(1, 2, 30);  // not the bar row
  t::Wait(0.1);
  t::Mouse(0, 2, 30);
  t::Wait(0.1);
  EXPECT_THROW(c.Run(), t::ScriptEnd);
  EXPECT_EQ(c.barIndex, 0);
  EXPECT_EQ(c.col, 0);

  t::Reset();
  Call d;
  d.mouseOn = 1;
  // 50 + 12 - 1 = 61. The press alone ends the call; no release is scripted.
  t::Mouse(1, 1, 61);  // last cell of Print/Export
  d.Run();
  EXPECT_EQ(d.barIndex, 3);
  EXPECT_EQ(d.col, 50);
  EXPECT_FALSE(pc::MousePointerVisible());
}

// From a blank cell the search widens one column at a time, right before left. From 19, columns 20
// and 18 are blank, then 21 is tried before 17 and title 2 wins.
TEST_F(PullDownMenuTest, BarTitleAtFindsTheNearestTitle) {
  Call c;
  c.col = 99;
  c.Run();
  struct Case {
    int column, index, movedTo;
  } cases[] = {
      {4, 1, 4},    // first cell
      {10, 1, 11},  // the blank inside "Return to": the cell to its right
      {18, 1, 17},  // the gap cell just right of title 1
      {19, 2, 21},  // two from each: the right one first
      {20, 2, 21},
      {62, 3, 61},
      {80, 4, 75},
      {1, 1, 4},
  };
  for (const auto& k : cases) {
    // Starting from -1 shows that index is really set, also to 0 when the row holds no title.
    int column = k.column, index = -1;
    BarTitleAt(1, column, index);
    EXPECT_EQ(index, k.index) << k.column;
    EXPECT_EQ(column, k.movedTo) << k.column;
  }
}

TEST_F(PullDownMenuTest, BarTitleAtOnARowWithoutABar) {
  // The titles occupy columns 3 to 13, 17 to 22 and 26 to 30. The single blank at 8 does not split
  // the first one, while three blanks separate titles.
  QPrint("FIRST TITLE   SECOND   THIRD", 5, 3, 7);
  struct Case {
    int column, index, movedTo;
  } cases[] = {{3, 1, 3}, {8, 1, 9}, {14, 1, 13}, {16, 2, 17}, {30, 3, 30}, {60, 3, 30}};
  for (const auto& k : cases) {
    int column = k.column, index = -1;
    BarTitleAt(5, column, index);
    EXPECT_EQ(index, k.index) << k.column;
    EXPECT_EQ(column, k.movedTo) << k.column;
  }
  int column = 40, index = -1;
  BarTitleAt(9, column, index);  // a blank row
  EXPECT_EQ(index, 0);
  EXPECT_EQ(column, 40);
}

}  // namespace
