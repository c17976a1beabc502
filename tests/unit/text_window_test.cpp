#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/pc.h"
#include "platform/test/test_backend.h"
#include "tests/unit/support/script.h"
#include "toolkit/input/text_window.h"
#include "toolkit/text_table.h"

namespace {

using namespace pc::test;

std::string Snapshot() { return std::string(reinterpret_cast<const char*>(pc::TextPage()), pc::kPageBytes); }

void FillPage() {
  std::uint8_t* page = pc::TextPage();
  for (int i = 0; i < pc::kPageBytes; i += 2) {
    page[i] = static_cast<std::uint8_t>('a' + (i / 2) % 26);
    page[i + 1] = static_cast<std::uint8_t>((i / 2) % 251);
  }
}

// Lines of the given lengths; the longest made of 'L', the rest of 'x'.
TextTable Lines(int count, int longest) {
  TextTable t = MakeTable(count + 1);
  for (int k = 1; k <= count; ++k)
    t[static_cast<std::size_t>(k)] = std::string(static_cast<std::size_t>(k == 2 ? longest : 10 + k), k == 2 ? 'L' : 'x');
  return t;
}

struct Call {
  int pause = 0, mouseOn = 0, align = 1, top = 5, left = 5, shadow = 1;
  std::string title;
};

// Runs the window; with nothing scripted it stays open (the script ends).
void OpenWindow(const TextTable& lines, Call& c) {
  support::Returns([&] { TextWindow(lines, c.title, c.pause, c.mouseOn, c.align, c.top, c.left, 0, 116, c.shadow, 1); });
}

struct Placement {
  const char* what;
  int count, longest, align, top, left, bottom, right;
};
std::ostream& operator<<(std::ostream& o, const Placement& p) { return o << p.what; }

class TextWindowPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(TextWindowPlacement, CentresTheBoxAndWritesTheCornerBack) {
  const Placement& p = GetParam();
  Reset();
  Call c;
  c.align = p.align;
  OpenWindow(Lines(p.count, p.longest), c);
  EXPECT_EQ(c.top, p.top);
  EXPECT_EQ(c.left, p.left);
  EXPECT_EQ(CharAt(p.top, p.left), 218);
  EXPECT_EQ(CharAt(p.top, p.right), 191);
  EXPECT_EQ(CharAt(p.bottom, p.left), 192);
  EXPECT_EQ(CharAt(p.bottom, p.right), 217);
  EXPECT_EQ(AttrAt(p.top + 1, p.left), 116);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramWindows, TextWindowPlacement,
    ::testing::Values(Placement{"files missing", 9, 44, 3, 8, 16, 18, 63},
                      Placement{"installation tips", 20, 73, 1, 2, 2, 23, 78},
                      Placement{"cable caution, 3.5 rounds to 4", 8, 70, 1, 8, 4, 17, 77},
                      Placement{"16.5 rounds to 16", 9, 44, 1, 8, 16, 18, 63},
                      Placement{"5.5 rounds to 6", 3, 66, 1, 11, 6, 15, 75},
                      Placement{"element 1 empty", 0, 0, 1, 12, 38, 13, 41}));

TEST(TextWindow, CentredLinesSplitTheirSpareColumnsWithTheSmallerHalfInFront) {
  Reset();
  TextTable lines = MakeTable(3);
  lines[1] = "abcd";
  lines[2] = "abcdefgh";  // I = 9, interior 10 columns
  Call c;
  c.align = 3;
  OpenWindow(lines, c);
  // Line 1: P = 6, three blanks before; line 2: P = 2, one blank before.
  EXPECT_EQ(RowText(c.top + 1, c.left + 1, c.left + 10), "   abcd   ");
  EXPECT_EQ(RowText(c.top + 2, c.left + 1, c.left + 10), " abcdefgh ");
  EXPECT_EQ(AttrAt(c.top + 1, c.left + 4), 0x70);  // TextColour 0 on grey
}

TEST(TextWindow, UncentredLinesStartAfterOneBlankAtTheGivenCorner) {
  Reset();
  TextTable lines = MakeTable(3);
  lines[1] = "abcd";
  lines[2] = "abcdefgh";
  Call c;
  c.align = 0;  // neither
  c.top = 3;
  c.left = 10;
  OpenWindow(lines, c);
  EXPECT_EQ(c.top, 3);
  EXPECT_EQ(c.left, 10);
  EXPECT_EQ(RowText(4, 11, 20), " abcd     ");
  EXPECT_EQ(RowText(5, 11, 20), " abcdefgh ");
  EXPECT_EQ(CharAt(3, 21), 191);  // Right = Left + I + 2
  EXPECT_EQ(CharAt(6, 10), 192);  // Bottom = Top + N + 1
}

TEST(TextWindow, AlignTwoCentresTheLinesButNotTheBox) {
  Reset();
  TextTable lines = MakeTable(3);
  lines[1] = "ab";
  lines[2] = "abcdef";
  Call c;
  c.align = 2;
  c.top = 4;
  c.left = 7;
  OpenWindow(lines, c);
  EXPECT_EQ(c.left, 7);
  EXPECT_EQ(RowText(5, 8, 15), "   ab   ");
}

TEST(TextWindow, ShadowDarkensTheCellsRightAndBelow) {
  Reset();
  FillPage();
  Call c;
  c.align = 0;
  c.top = 3;
  c.left = 10;
  TextTable lines = MakeTable(2);
  lines[1] = "abc";
  const std::uint8_t under = CharAt(4, 17);
  OpenWindow(lines, c);  // box 3..5 x 10..16
  EXPECT_EQ(AttrAt(4, 17), 7);
  EXPECT_EQ(CharAt(4, 17), under);  // the shadow keeps the characters
  EXPECT_EQ(AttrAt(6, 18), 7);
  EXPECT_EQ(AttrAt(6, 12), 7);
  EXPECT_NE(AttrAt(6, 11), 7);
  EXPECT_NE(AttrAt(3, 17), 7);
}

struct CloseButtonCase {
  const char* what;
  int mouseOn, pause;
  std::string title;
  int row;  // 0 = no button
};
std::ostream& operator<<(std::ostream& o, const CloseButtonCase& p) { return o << p.what; }

class TextWindowCloseButton : public ::testing::TestWithParam<CloseButtonCase> {};

TEST_P(TextWindowCloseButton, IsOnTheRightBorderOrAbsent) {
  const CloseButtonCase& p = GetParam();
  Reset();
  TextTable lines = MakeTable(3);
  lines[1] = std::string(14, 'x');  // I = 15, Right - Left = 17
  lines[2] = "y";
  Call c;
  c.align = 0;
  c.top = 5;
  c.left = 20;
  c.mouseOn = p.mouseOn;
  c.pause = p.pause;
  c.title = p.title;
  OpenWindow(lines, c);
  const std::string button = {'[', static_cast<char>(254), ']'};
  for (int row : {5, 8}) {
    if (row == p.row) {
      EXPECT_EQ(RowText(row, 21, 23), button) << row;
      EXPECT_EQ(AttrAt(row, 22), 116);
    } else {
      EXPECT_NE(RowText(row, 21, 23), button) << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TextWindowCloseButton,
    ::testing::Values(CloseButtonCase{"no title", 1, 0, "", 5},
                      CloseButtonCase{"title fits: 17 >= 16 + 1", 1, 0, "T", 5},
                      CloseButtonCase{"title too long: 17 < 16 + 2", 1, 0, "TT", 8},
                      CloseButtonCase{"mouse off", 0, 0, "", 0},
                      CloseButtonCase{"timed window", 1, 2, "", 0}));

TEST(TextWindow, AKeyClosesRestoresTheScreenAndIsConsumed) {
  Reset();
  FillPage();
  const std::string before = Snapshot();
  Keys("qz");
  Call c;
  TextTable lines = Lines(4, 30);
  TextWindow(lines, "", 0, 1, 1, c.top, c.left, 0, 116, 1, 1);
  EXPECT_EQ(Snapshot(), before);
  ASSERT_TRUE(pc::KeyWaiting());
  EXPECT_EQ(pc::ReadKey(), "z");
  EXPECT_FALSE(pc::MousePointerVisible());
}

TEST(TextWindow, TimedWindowPausesAndClosesWithoutInput) {
  Reset();
  FillPage();
  const std::string before = Snapshot();
  Call c;
  TextTable lines = Lines(2, 20);
  TextWindow(lines, "", 3, 1, 1, c.top, c.left, 0, 116, 1, 1);
  EXPECT_EQ(Snapshot(), before);
  ASSERT_EQ(Pauses().size(), 1u);
  EXPECT_DOUBLE_EQ(Pauses()[0], 3.0);
}

// Box of the following clicks: rows 5..8, columns 20..37 (no shadow).
struct ClickCase {
  const char* what;
  int row, col;
  bool closes;
};
std::ostream& operator<<(std::ostream& o, const ClickCase& p) { return o << p.what; }

class TextWindowClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(TextWindowClicks, CloseOnlyWhereTheRulesSay) {
  const ClickCase& p = GetParam();
  Reset();
  FillPage();
  const std::string before = Snapshot();
  TextTable lines = MakeTable(3);
  lines[1] = std::string(14, 'x');
  lines[2] = "y";
  int top = 5, left = 20;
  Click(p.row, p.col);
  Wait(0.2);
  Keys("k");  // closes the window when the click did not
  TextWindow(lines, "", 0, 1, 0, top, left, 0, 116, 0, 1);
  EXPECT_EQ(Snapshot(), before);
  // The key is still to come when the click closed the window.
  EXPECT_EQ(!ScriptDone(), p.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TextWindowClicks,
    ::testing::Values(ClickCase{"close square on the top border", 5, 22, true},
                      ClickCase{"same column on the bottom border", 8, 22, true},
                      ClickCase{"same column inside the box", 6, 22, false},
                      ClickCase{"same column outside the box", 12, 22, false},
                      ClickCase{"outside to the left", 6, 10, true},
                      ClickCase{"outside below", 20, 30, true},
                      ClickCase{"inside the box", 6, 30, false},
                      ClickCase{"on the frame", 5, 30, false}));

TEST(TextWindow, WithTheMouseOffOnlyAKeyCloses) {
  Reset();
  TextTable lines = Lines(2, 10);
  int top = 5, left = 20;
  Click(1, 1);
  Wait(0.2);
  Keys("k");
  TextWindow(lines, "", 0, 0, 0, top, left, 0, 116, 0, 1);
  EXPECT_FALSE(pc::KeyWaiting());
  EXPECT_TRUE(ScriptDone());
}

TEST(TextWindow, AHeldButtonIsNoClick) {
  Reset();
  TextTable lines = Lines(2, 10);
  int top = 5, left = 20;
  Mouse(1, 1, 1);
  Wait(0.5);
  Mouse(0, 1, 1);
  Wait(0.1);
  Keys("k");
  TextWindow(lines, "", 0, 1, 0, top, left, 0, 116, 0, 1);
  EXPECT_FALSE(pc::KeyWaiting());  // the key closed it, not the press
}

}  // namespace
