// The driver's own parts: the least-bytes estimate the benchmarks compare
// every program with, and the screen model it reads screens from.
#include <gtest/gtest.h>

#include <string>

#include "bench/program/least_bytes.h"
#include "bench/program/screen_model.h"

namespace {

using bench::Colour;
using bench::Pen;

// A pen that differs from the default in its foreground only.
Pen Fg(Colour c) {
  Pen p;
  p.fg = c;
  return p;
}
Colour Indexed(int i) { return {Colour::Indexed, static_cast<std::uint8_t>(i)}; }
Colour Rgb(int r, int g, int b) {
  return {Colour::Rgb, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// Covers both routes to a pen: changing only the parts that differ, and starting from a reset.
// Leaving blue on black shows why both are needed, since "39;49" would cost 8 bytes and the bare
// reset 3.
TEST(LeastBytes, PenChangesTakeTheShortestSgr) {
  Pen blueOnBlack = Fg(Indexed(4));
  blueOnBlack.bg = Indexed(0);
  Pen brightBg;
  brightBg.bg = Indexed(12);
  Pen bold;
  bold.bold = true;
  const struct {
    Pen from, to;
    std::size_t bytes;
    const char* what;
  } cases[] = {
      {Pen{}, Pen{}, 0, "no change"},
      {Pen{}, Fg(Indexed(4)), 5, "\\e[34m"},
      {Pen{}, Fg(Indexed(12)), 5, "\\e[94m"},
      {Pen{}, brightBg, 6, "\\e[104m"},
      {Pen{}, blueOnBlack, 8, "\\e[34;40m"},
      {Pen{}, Fg(Indexed(130)), 11, "\\e[38;5;130m"},
      {Pen{}, Fg(Rgb(255, 255, 85)), 18, "\\e[38;2;255;255;85m"},
      {blueOnBlack, Pen{}, 3, "\\e[m rather than \\e[39;49m"},
      {bold, Pen{}, 3, "\\e[m rather than \\e[22m"},
      {Fg(Indexed(4)), Fg(Indexed(2)), 5, "\\e[32m"},
  };
  // `what` spells out the expected sequence, so a failure shows which form was meant.
  for (const auto& c : cases) EXPECT_EQ(bench::PenChangeBytes(c.from, c.to), c.bytes) << c.what;
}

// The rows from 0,0 start at an unknown position and must use the absolute form. From 5,9 to 6,1 a
// line feed and a carriage return make 2 bytes. From 20,70 to 3,3 the relative parts add up to 5 +
// 5, so the absolute 6 wins.
TEST(LeastBytes, CursorMovesTakeTheShortestControl) {
  const struct {
    int row, column, toRow, toColumn;
    std::size_t bytes;
  } cases[] = {
      {0, 0, 1, 1, 3},   {0, 0, 5, 9, 6},    {5, 9, 5, 15, 4}, {5, 9, 6, 9, 1},
      {5, 9, 6, 1, 2},   {5, 9, 5, 1, 1},    {5, 9, 5, 8, 3},  {20, 70, 3, 3, 6},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bench::MoveBytes(c.row, c.column, c.toRow, c.toColumn), c.bytes)
        << c.row << "," << c.column << " -> " << c.toRow << "," << c.toColumn;
}

// A model that was fed nothing gives the empty 25 by 80 screen the tests edit.
bench::Snapshot Blank() {
  bench::ScreenModel model(25, 80);
  return model.Take();
}

// Row and column count from 1, and the width of 80 is fixed here to match Blank(): row 2, column 1
// is cell 80. Nothing checks the range.
void Set(bench::Snapshot& s, int row, int column, char32_t ch, const Pen& pen = Pen{}) {
  s.cells[static_cast<std::size_t>((row - 1) * 80 + column - 1)] = {ch, pen};
}

TEST(LeastBytes, CountsGlyphsPensAndMovesOfTheChangedCells) {
  const bench::Snapshot before = Blank();
  bench::Snapshot after = before;
  Set(after, 1, 1, U'A');
  Set(after, 1, 2, U'B');
  EXPECT_EQ(bench::LeastBytesBetween(before, after, Pen{}, 1, 1).bytes, 2u) << "at the cursor, in its pen";
  // From row 10, column 10 the relative way would take 4 bytes up and 1 for the carriage return,
  // so the 3-byte absolute move wins.
  EXPECT_EQ(bench::LeastBytesBetween(before, after, Pen{}, 10, 10).bytes, 2u + 3u) << "from elsewhere: \\e[H";
  EXPECT_EQ(bench::LeastBytesBetween(before, after, Fg(Indexed(1)), 1, 1).bytes, 2u + 3u) << "\\e[m first";

  bench::Snapshot gap = before;  // A, an unchanged blank, B: writing over the blank is shortest
  Set(gap, 1, 1, U'A');
  Set(gap, 1, 3, U'B');
  const bench::LeastBytes least = bench::LeastBytesBetween(before, gap, Pen{}, 1, 1);
  // One byte each for A, the blank written over and B; a cursor move across the gap would cost 3
  // instead of 1.
  EXPECT_EQ(least.bytes, 3u);
  EXPECT_EQ(least.cells, 2u);

  bench::Snapshot glyph = before;  // a box-drawing glyph is three bytes of UTF-8
  Set(glyph, 2, 1, U'\u2500');
  EXPECT_EQ(bench::LeastBytesBetween(before, glyph, Pen{}, 2, 1).bytes, 3u);
}

// The pen is charged by what shows: a blank on blue costs the same glyph byte whatever the
// foreground, and a pen change only when the background differs.
TEST(LeastBytes, ABlankNeedsOnlyItsBackground) {
  Pen yellowOnBlue = Fg(Indexed(11));
  yellowOnBlue.bg = Indexed(4);
  Pen blue;
  blue.bg = Indexed(4);
  bench::Snapshot before = Blank();
  bench::Snapshot after = before;
  Set(after, 1, 1, U' ', blue);  // a blank: the current yellow foreground may stay
  EXPECT_EQ(bench::LeastBytesBetween(before, after, Fg(Indexed(11)), 1, 1).bytes, 1u + 5u) << "\\e[44m and a blank";
  // The background is already right and the yellow does not show on a blank, so no pen change is
  // due.
  EXPECT_EQ(bench::LeastBytesBetween(before, after, yellowOnBlue, 1, 1).bytes, 1u);
}

TEST(ScreenModel, ReadsCellsAsTheyLookAndKeysAsTheTerminalSendsThem) {
  bench::ScreenModel model(25, 80);
  // Fills three cells: a red A, a red blank and a red underlined blank. The final reset must not
  // alter cells already written.
  model.Feed("\x1b[31mA \x1b[4m \x1b[0m");
  const bench::Snapshot s = model.Take();
  EXPECT_EQ(s.At(1, 1).pen.fg, Indexed(1));
  EXPECT_EQ(s.At(1, 2).pen, Pen{}) << "the red of a blank does not show";
  EXPECT_TRUE(s.At(1, 3).pen.underline) << "an underlined blank shows its pen";
  EXPECT_EQ(s.At(1, 3).pen.fg, Indexed(1));
  int row = 0, column = 0;
  model.Cursor(row, column);
  EXPECT_EQ(row, 1);
  // Three characters were written from column 1, so the cursor waits on column 4; the escape
  // sequences take up no cells.
  EXPECT_EQ(column, 4);
  EXPECT_EQ(model.KeyBytes(bench::Key::Down), "\x1b[B");
  model.Feed("\x1b[?1h");  // application cursor keys, as smkx asks
  EXPECT_EQ(model.KeyBytes(bench::Key::Down), "\x1bOB");
  // Checked with application cursor keys still on: that mode changes the arrows but must leave
  // Enter a plain carriage return.
  EXPECT_EQ(model.KeyBytes(bench::Key::Enter), "\r");
}

}  // namespace
