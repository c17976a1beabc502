#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/cp437.h"
#include "platform/terminal/glyphs.h"
#include "tests/terminal/screen_model.h"

namespace {

using terminal::ColourMode;
using terminal::Frame;
using terminal::Render;
using terminal::Shown;

using Page = std::vector<std::uint8_t>;

Page Blank(std::uint8_t attribute = 0x07) {
  Page p(pc::kPageBytes);
  for (int i = 0; i < pc::kPageBytes; i += 2) {
    p[i] = ' ';
    p[i + 1] = attribute;
  }
  return p;
}

Page RandomPage(std::mt19937& random) {
  Page p(pc::kPageBytes);
  for (auto& b : p) b = static_cast<std::uint8_t>(random());
  return p;
}

void Put(Page& p, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (char c : text) {
    const std::size_t i = static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2);
    p[i] = static_cast<std::uint8_t>(c);
    p[i + 1] = attribute;
    ++column;
  }
}

std::string TrueColour(int pc, bool background) {
  const auto& c = terminal::kVgaPalette[pc];
  return std::string(background ? "48" : "38") + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" +
         std::to_string(c.b);
}

// The truecolour pen a cell of `attribute` must have on the terminal.
ModelPen Expected(std::uint8_t attribute, bool blinking) {
  ModelPen pen;
  pen.fg = TrueColour(attribute & 15, false);
  pen.bg = TrueColour(blinking ? (attribute >> 4) & 7 : attribute >> 4, true);
  pen.blink = blinking && (attribute & 0x80);
  return pen;
}

Frame FrameOf(const Page& page, ColourMode mode = ColourMode::TrueColour) {
  Frame f;
  f.page = page.data();
  f.mode = mode;
  return f;
}

// Whether the model's cell looks as `expected`: on a blank only the
// background shows (these pens never underline or reverse).
bool Looks(const ModelCell& cell, const ModelPen& expected) {
  return cell.ch == U' ' ? cell.pen.bg == expected.bg : cell.pen == expected;
}

void ExpectModelShows(ScreenModel& model, const Page& page, bool blinking) {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const std::size_t i = static_cast<std::size_t>(((r - 1) * 80 + c - 1) * 2);
      ASSERT_EQ(model.At(r, c).ch, cp437::kToUnicode[page[i]]) << r << "," << c;
      ASSERT_TRUE(Looks(model.At(r, c), Expected(page[i + 1], blinking))) << r << "," << c;
    }
}

TEST(Renderer, FullRepaintDrawsEveryCellWithItsGlyphAndColours) {
  std::mt19937 random(1);
  const Page page = RandomPage(random);
  Shown shown;
  std::string out;
  Render(shown, FrameOf(page), out);
  ScreenModel model;
  model.Feed(out);
  ExpectModelShows(model, page, true);
  EXPECT_TRUE(shown.known);
}

TEST(Renderer, UpdatesBringTheTerminalToThePageAndSendOnlyWhatChanged) {
  std::mt19937 random(2);
  Page page = RandomPage(random);
  Shown shown;
  ScreenModel model;
  std::string out;
  Render(shown, FrameOf(page), out);
  model.Feed(out);
  for (int round = 0; round < 50; ++round) {
    const int changes = 1 + static_cast<int>(random() % 40);
    for (int k = 0; k < changes; ++k) {
      const std::size_t cell = random() % 2000;
      page[cell * 2] = static_cast<std::uint8_t>(random());
      if (random() % 2) page[cell * 2 + 1] = static_cast<std::uint8_t>(random());
    }
    out.clear();
    Render(shown, FrameOf(page), out);
    EXPECT_LT(out.size(), static_cast<std::size_t>(changes) * 60) << "round " << round;
    model.Feed(out);
    ExpectModelShows(model, page, true);
  }
  out.clear();
  Render(shown, FrameOf(page), out);
  EXPECT_EQ(out, "") << "an unchanged page sends nothing";
}

TEST(Renderer, BlinkSwitchRedrawsBit7CellsWithBrightBackgrounds) {
  Page page = Blank(0x17);
  Put(page, 3, 5, "BLINK", 0x9E);
  Shown shown;
  ScreenModel model;
  std::string out;
  Render(shown, FrameOf(page), out);
  model.Feed(out);
  EXPECT_TRUE(model.At(3, 5).pen.blink);
  Frame f = FrameOf(page);
  f.blinking = false;
  out.clear();
  Render(shown, f, out);
  model.Feed(out);
  ExpectModelShows(model, page, false);
  EXPECT_EQ(model.At(3, 5).pen.bg, TrueColour(9, true));
  EXPECT_LT(out.size(), 80u) << "only the five cells with bit 7";
}

TEST(Renderer, MousePointerIsTheCellWithInvertedColours) {
  Page page = Blank(0x1E);
  Shown shown;
  ScreenModel model;
  std::string out;
  Frame f = FrameOf(page);
  f.pointerRow = 3;
  f.pointerColumn = 4;
  Render(shown, f, out);
  model.Feed(out);
  EXPECT_TRUE(Looks(model.At(3, 4), Expected(0x1E ^ 0x77, true)));
  EXPECT_TRUE(Looks(model.At(3, 5), Expected(0x1E, true)));
  f.pointerColumn = 5;
  out.clear();
  Render(shown, f, out);
  model.Feed(out);
  EXPECT_TRUE(Looks(model.At(3, 4), Expected(0x1E, true)));
  EXPECT_TRUE(Looks(model.At(3, 5), Expected(0x1E ^ 0x77, true)));
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 2) << "two cells redrawn";
}

TEST(Renderer, CursorIsPlacedShapedAndHiddenOnlyWhenThatChanges) {
  const Page page = Blank();
  Shown shown;
  ScreenModel model;
  std::string out;
  Frame f = FrameOf(page);
  f.cursorVisible = true;
  f.cursorRow = 10;
  f.cursorColumn = 20;
  f.cursorShape = terminal::ShapeForScanLines(0, 7);
  Render(shown, f, out);
  model.Feed(out);
  EXPECT_TRUE(model.cursorVisible);
  EXPECT_EQ(model.row, 10);
  EXPECT_EQ(model.column, 20);
  EXPECT_EQ(model.cursorShape, 1) << "blinking block";
  out.clear();
  Render(shown, f, out);
  EXPECT_EQ(out, "");
  f.cursorShape = terminal::ShapeForScanLines(6, 7);
  f.cursorColumn = 21;
  out.clear();
  Render(shown, f, out);
  model.Feed(out);
  EXPECT_EQ(model.cursorShape, 3) << "blinking underline";
  EXPECT_EQ(model.column, 21);
  f.cursorVisible = false;
  out.clear();
  Render(shown, f, out);
  model.Feed(out);
  EXPECT_FALSE(model.cursorVisible);
  EXPECT_EQ(terminal::ShapeForScanLines(11, 12), terminal::CursorShape::Underline);
  EXPECT_EQ(terminal::ShapeForScanLines(0, 13), terminal::CursorShape::Block);
}

TEST(Renderer, MonochromeFollowsTheMda) {
  Page page = Blank();
  Put(page, 1, 1, "N", 0x07);
  Put(page, 1, 2, "B", 0x0F);
  Put(page, 1, 3, "U", 0x01);
  Put(page, 1, 4, "R", 0x70);
  Put(page, 1, 5, "H", 0x00);
  Put(page, 1, 6, "K", 0x87);
  Shown shown;
  ScreenModel model;
  std::string out;
  Render(shown, FrameOf(page, ColourMode::Mono), out);
  model.Feed(out);
  const auto pen = [&](int c) { return model.At(1, c).pen; };
  EXPECT_EQ(pen(1), ModelPen{});
  EXPECT_TRUE(pen(2).bold);
  EXPECT_TRUE(pen(3).underline);
  EXPECT_TRUE(pen(4).reverse);
  EXPECT_EQ(model.At(1, 5).ch, U' ') << "0 on 0 is invisible";
  EXPECT_TRUE(pen(6).blink);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(pen(c).fg, "default") << "no colours on a monochrome terminal";
}

TEST(Renderer, WithoutUtf8NothingButAsciiIsWritten) {
  std::mt19937 random(3);
  const Page page = RandomPage(random);
  Shown shown;
  std::string out;
  Frame f = FrameOf(page, ColourMode::Ansi16);
  f.utf8 = false;
  Render(shown, f, out);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  EXPECT_EQ(terminal::GlyphBytes(0xC4, false), "-");
  EXPECT_EQ(terminal::GlyphBytes(0xB3, false), "|");
  EXPECT_EQ(terminal::GlyphBytes(0xDA, false), "+");
  EXPECT_EQ(terminal::GlyphBytes(0xB1, false), "#");
  EXPECT_EQ(terminal::GlyphBytes(0xC4, true), "\u2500");
}

TEST(Renderer, CursorMovesAreTheShortest) {
  struct Move { int row, column, toRow, toColumn; std::string bytes; };
  const Move moves[] = {
      {0, 0, 1, 1, "\x1b[H"},        {0, 0, 5, 1, "\x1b[5H"},    {0, 0, 5, 9, "\x1b[5;9H"},
      {5, 9, 5, 10, "\x1b[C"},       {5, 9, 5, 15, "\x1b[6C"},   {5, 9, 5, 1, "\r"},
      {5, 9, 6, 1, "\r\n"},          {5, 9, 6, 9, "\n"},         {5, 9, 4, 9, "\x1b[A"},
      {5, 9, 5, 8, "\x1b[D"},        {5, 70, 20, 3, "\x1b[20;3H"},
  };
  for (const Move& m : moves)
    EXPECT_EQ(terminal::CursorMove(m.row, m.column, m.toRow, m.toColumn), m.bytes)
        << m.row << "," << m.column << " -> " << m.toRow << "," << m.toColumn;
}

// A menu box of items in 48 with hot letters in 63 and the bar in 14 with its
// hot letter in 15; moving the bar one item down.
void DrawMenu(Page& page, int current) {
  const char* items[] = {" IDE MULTI I/O CARDS...", " MULTI I/O CARDS w/o IDE or FDC...", " FDC AND IDE ONLY CARDS...",
                         " SERIAL I/O CARDS...", " CABLE AND CONNECTOR INFO..."};
  for (int i = 0; i < 5; ++i) {
    std::string text = items[i];
    text.resize(52, ' ');
    const bool bar = i == current;
    Put(page, 5 + i, 3, text, bar ? 14 : 48);
    Put(page, 5 + i, 4, text.substr(1, 1), bar ? 15 : 63);
  }
}

TEST(Renderer, MovingTheMenuBarCostsLittleMoreThanTheChangedCells) {
  for (const ColourMode mode : {ColourMode::TrueColour, ColourMode::Palette256, ColourMode::Ansi16}) {
    Page page = Blank(0x97);
    DrawMenu(page, 1);
    Shown shown;
    std::string out;
    Render(shown, FrameOf(page, mode), out);
    const Page before = page;
    DrawMenu(page, 2);
    out.clear();
    Render(shown, FrameOf(page, mode), out);
    // The least any encoding needs: each changed glyph, the pens of the two
    // rows (bar, hot letter, rest: three pen changes each, each at least one
    // colour parameter) and one move to each row.
    std::size_t glyphs = 0;
    for (std::size_t i = 0; i < page.size(); i += 2)
      if (page[i] != before[i] || page[i + 1] != before[i + 1]) ++glyphs;
    std::string colour;
    terminal::AppendPenChange(colour, true, terminal::PenFor(48, true, mode), terminal::PenFor(63, true, mode), mode);
    const std::size_t least = glyphs + 6 * colour.size() + 2 * 3;
    EXPECT_LE(out.size() * 2, least * 3) << "mode " << static_cast<int>(mode) << ": " << out.size() << " bytes, least "
                                        << least;
    std::printf("bar move, mode %d: %zu changed cells, %zu bytes (least %zu)\n", static_cast<int>(mode), glyphs,
                out.size(), least);
  }
}

}  // namespace
