// Decoding packed screens into the page, the blink switch and the retrace
// wait, through ShowLibraryScreen and DrawPackedScreen.
#include "tests/unit/screen_library_fixture.h"

namespace {

using DrawScreen = LibraryDirTest;

constexpr std::uint16_t kMarker = slb::kRunMarker;

TEST_F(DrawScreen, PartialRectangleDrawsExactlyItsCells) {
  slb::WriteLibrary("JDESK.SLB", {Screen("PART", 5, 10, 7, 19)});
  FillPage();
  std::string before = Page();
  EXPECT_EQ(Show("jdesk", "PART"), 1);
  int k = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const bool inside = r >= 5 && r <= 7 && c >= 10 && c <= 19;
      const std::uint16_t expected = inside ? static_cast<std::uint16_t>(('A' + k++ % 26) | 0x1E00)
                                            : static_cast<std::uint16_t>('.' | 0x0700);
      ASSERT_EQ(CellAt(r, c), expected) << r << "," << c;
    }
  EXPECT_EQ(k, 30);
}

TEST_F(DrawScreen, ThreeWordsDrawARowOfEightyBlanks) {
  slb::WriteLibrary("JDESK.SLB", {Packed("ROW", 3, 1, 3, 80, {kMarker, 80, 0x0720})});
  FillPage();
  EXPECT_EQ(Show("jdesk", "ROW"), 1);
  EXPECT_EQ(pc::test::RowText(3), std::string(80, ' '));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(pc::test::AttrAt(3, c), 7);
  EXPECT_EQ(pc::test::RowText(2), std::string(80, '.'));
  EXPECT_EQ(pc::test::RowText(4), std::string(80, '.'));
}

TEST_F(DrawScreen, RunCountOutsideOneToEightyStopsTheDrawing) {
  // Row 1, columns 1-10: two cells, a run, then the count under test.
  for (std::uint16_t count : {0x0000, 0x0051, 0x0080, 0x00FF, 0x7F00, 0xFF51}) {
    const std::vector<std::uint16_t> words = {'a' | 0x0100, 'b' | 0x0100, kMarker, 3, 'r' | 0x0200,
                                              kMarker, count, 'x' | 0x0300, 'y' | 0x0300};
    FillPage();
    DrawPackedScreen(1, 1, 2, 10, words.data(), words.size());
    EXPECT_EQ(pc::test::RowText(1, 1, 10), "abrrr.....") << count;
    EXPECT_EQ(pc::test::RowText(2, 1, 10), "..........") << count;
  }
}

TEST_F(DrawScreen, CountHighByteIsIgnored) {
  const std::vector<std::uint16_t> words = {kMarker, 0xAB05, 'r' | 0x0200};
  FillPage();
  DrawPackedScreen(1, 1, 1, 5, words.data(), words.size());
  EXPECT_EQ(pc::test::RowText(1, 1, 6), "rrrrr.");
}

TEST_F(DrawScreen, MarkerCellIsStoredAsARunAndDrawnAsCharacter26) {
  std::vector<std::uint16_t> cells = {'a', kMarker, 'b', kMarker, kMarker};
  slb::WriteLibrary("JDESK.SLB", {[&] {
    slb::LibraryScreen s = Screen("M", 1, 1, 1, 5);
    s.cells = cells;
    return s;
  }()});
  EXPECT_EQ(Show("jdesk", "M"), 1);
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(CellAt(1, c), cells[static_cast<std::size_t>(c - 1)]) << c;
}

TEST_F(DrawScreen, ShortDataDrawsZeroCells) {
  // Four words for a rectangle of twenty cells over two rows.
  slb::WriteLibrary("JDESK.SLB", {Packed("SHORT", 1, 1, 2, 10, {'a' | 0x0700, 'b' | 0x0700, kMarker, 2})});
  FillPage();
  EXPECT_EQ(Show("jdesk", "SHORT"), 1);
  EXPECT_EQ(CellAt(1, 1), 'a' | 0x0700);
  EXPECT_EQ(CellAt(1, 2), 'b' | 0x0700);
  // The run's cell word lies past the data: two zero cells, then zeros.
  for (int c = 3; c <= 10; ++c) EXPECT_EQ(CellAt(1, c), 0) << c;
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(CellAt(2, c), 0) << c;
  EXPECT_EQ(CellAt(1, 11), '.' | 0x0700);
}

TEST_F(DrawScreen, RunPastTheRowEndIsCutThere) {
  const std::vector<std::uint16_t> words = {'a', kMarker, 9, 'r', 'b', 'c', 'd', 'e'};
  FillPage();
  DrawPackedScreen(1, 1, 2, 4, words.data(), words.size());
  EXPECT_EQ(pc::test::RowText(1, 1, 5), "arrr.");
  EXPECT_EQ(pc::test::RowText(2, 1, 5), "bcde.");
}

TEST_F(DrawScreen, RectangleOffTheScreenOrNoDataDrawsSafely) {
  const std::vector<std::uint16_t> words(100, 'z' | 0x0700);
  FillPage();
  const std::string before = Page();
  for (auto r : std::vector<std::vector<int>>{{0, 1, 1, 1}, {25, 80, 26, 80}, {1, 80, 1, 81}, {-5, -5, 3, 3},
                                              {3, 3, 2, 3}, {1, 1, 30000, 30000}})
    DrawPackedScreen(r[0], r[1], r[2], r[3], words.data(), words.size());
  EXPECT_EQ(Page(), before);
  DrawPackedScreen(25, 79, 25, 80, nullptr, 0);
  EXPECT_EQ(CellAt(25, 79), 0);
  EXPECT_EQ(CellAt(25, 80), 0);
  EXPECT_EQ(CellAt(25, 78), '.' | 0x0700);
}

TEST_F(DrawScreen, WholeScreenRoundTripsThroughTheWriter) {
  slb::LibraryScreen s = Screen("FULL", 1, 1, 25, 80, 1, 0x4F);
  for (int c = 0; c < 80; ++c) s.cells[static_cast<std::size_t>(c)] = 0x0720;        // a blank row
  for (int c = 0; c < 80; ++c) s.cells[static_cast<std::size_t>(80 + c)] = 0x70C4;   // a line
  for (std::size_t i = 400; i < 420; ++i) s.cells[i] = kMarker;
  slb::WriteLibrary("JDESK.SLB", {s});
  FillPage();
  EXPECT_EQ(Show("jdesk", "FULL"), 1);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      ASSERT_EQ(CellAt(r, c), s.cells[static_cast<std::size_t>((r - 1) * 80 + c - 1)]) << r << "," << c;
}

// ---- Blink switching ----

TEST_F(DrawScreen, DisplayWordSwitchesBlinkingOnlyWhenItChanges) {
  slb::WriteLibrary("JDESK.SLB", {Screen("BRIGHT", 1, 1, 1, 1, -1), Screen("BLINK", 1, 1, 1, 1, 0),
                                  Screen("KEEP", 1, 1, 1, 1, 7)});
  ASSERT_TRUE(pc::BlinkEnabled());
  EXPECT_EQ(Show("jdesk", "BRIGHT"), -1);
  EXPECT_FALSE(pc::BlinkEnabled());
  EXPECT_EQ(LastBlinkMode(), -1);
  EXPECT_EQ(Show("jdesk", "KEEP"), 7);  // 1 or more leaves the setting
  EXPECT_FALSE(pc::BlinkEnabled());
  EXPECT_EQ(LastBlinkMode(), -1);
  EXPECT_EQ(Show("jdesk", "BLINK"), 0);
  EXPECT_TRUE(pc::BlinkEnabled());
  EXPECT_EQ(LastBlinkMode(), 0);
}

TEST_F(DrawScreen, TwoScreensWithDisplayWordZeroNeverCallSetBlinkMode) {
  slb::WriteLibrary("JDESK.SLB", {Screen("BLINK", 1, 1, 1, 1, 0), Screen("AGAIN", 1, 1, 1, 1, 0)});
  // Were SetBlinkMode(0) called, blinking would come back on and its probe
  // of port 3BAh would take virtual time.
  pc::BiosSetBlink(false);
  const double before = pc::test::Now();
  EXPECT_EQ(Show("jdesk", "BLINK"), 0);
  EXPECT_EQ(Show("jdesk", "AGAIN"), 0);
  EXPECT_FALSE(pc::BlinkEnabled());
  EXPECT_EQ(pc::test::Now(), before);
  EXPECT_EQ(LastBlinkMode(), 0);
}

TEST_F(DrawScreen, SetBlinkModeUsesTheWayTheAdapterOffers) {
  using pc::core::Adapter;
  const struct {
    Adapter adapter;
    int crtLow;         // 0: as the adapter has it
    bool switchesBlink; // whether SetBlinkMode(1) turns blinking off
  } cases[] = {
      {Adapter::VgaColour, 0, true},  {Adapter::EgaColour, 0, true}, {Adapter::Mcga, 0, true},
      {Adapter::Cga, 0, true},        {Adapter::Mda, 0, false},      {Adapter::VgaMono, 0, false},
      // A monochrome card answering at 3BAh next to a colour CRT controller.
      {Adapter::Hercules, 0xD4, false},
  };
  for (const auto& c : cases) {
    pc::test::Reset(c.adapter);
    if (c.crtLow != 0) pc::core::SetBiosDataByte(0x63, static_cast<std::uint8_t>(c.crtLow));
    SetBlinkMode(1);
    EXPECT_EQ(pc::BlinkEnabled(), !c.switchesBlink) << static_cast<int>(c.adapter);
    SetBlinkMode(0);
    EXPECT_TRUE(pc::BlinkEnabled()) << static_cast<int>(c.adapter);
  }
}

TEST_F(DrawScreen, CgaSwitchGoesThroughTheModeControlRegister) {
  pc::test::Reset(pc::core::Adapter::Cga);
  SetBlinkMode(-1);
  EXPECT_FALSE(pc::BlinkEnabled());
  SetBlinkMode(0);
  EXPECT_TRUE(pc::BlinkEnabled());
}

// ---- Retrace wait ----

// Starts the virtual clock outside a retrace, so that a wait for one costs
// time and can be seen.
double DrawOneCellAwayFromRetrace() {
  pc::Pause(0.005);
  const double start = pc::test::Now();
  const std::uint16_t cell = 'q' | 0x0700;
  DrawPackedScreen(1, 1, 1, 1, &cell, 1);
  EXPECT_EQ(pc::test::CharAt(1, 1), 'q');
  return pc::test::Now() - start;
}

TEST_F(DrawScreen, OnlyAColourCardWithoutEgaSupportWaitsForRetrace) {
  using pc::core::Adapter;
  const struct {
    Adapter adapter;
    bool waits;
  } cases[] = {{Adapter::Cga, true},      {Adapter::Mcga, true},      {Adapter::VgaColour, false},
               {Adapter::EgaColour, false}, {Adapter::Mda, false},    {Adapter::VgaMono, false}};
  for (const auto& c : cases) {
    pc::test::Reset(c.adapter);
    ResetLibraryState();
    const double waited = DrawOneCellAwayFromRetrace();
    EXPECT_EQ(waited > 0.0, c.waits) << static_cast<int>(c.adapter);
  }
}

TEST_F(DrawScreen, VideoSegmentAndRetracePortAreFoundOnceAndKept) {
  pc::test::Reset(pc::core::Adapter::VgaColour);
  EXPECT_EQ(DrawOneCellAwayFromRetrace(), 0.0);
  pc::test::Reset(pc::core::Adapter::Cga);
  EXPECT_EQ(DrawOneCellAwayFromRetrace(), 0.0);  // still the first call's finding
  ResetLibraryState();
  EXPECT_GT(DrawOneCellAwayFromRetrace(), 0.0);
}

TEST_F(DrawScreen, ACgaScreenIsDrawnCompletelyDespiteTheWaits) {
  pc::test::Reset(pc::core::Adapter::Cga);
  slb::WriteLibrary("JDESK.SLB", {Screen("FULL", 1, 1, 25, 80)});
  EXPECT_EQ(Show("jdesk", "FULL"), 1);
  EXPECT_EQ(CellAt(25, 80), ('A' + 1999 % 26) | 0x1E00);
  EXPECT_LT(pc::test::Now(), 0.1);
}

}  // namespace
