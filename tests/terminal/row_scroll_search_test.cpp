// The scroll search against the plain search it stands for: every run of
// rows that a scroll by each distance would bring into place, its gain
// counted cell by cell, the first of the greatest gain winning; and the most
// frequent blank attribute counted cell by cell. Random screens built from a
// few kinds of row (so that equal rows turn up in many places), shifted,
// touched up and partly unknown, in colour and on a monochrome display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/terminal/renderer.h"
#include "platform/terminal/row_paint.h"
#include "platform/terminal/row_scroll.h"

namespace {

using terminal::ColourMode;
using terminal::Frame;
using terminal::Pen;
using terminal::RowScroll;
using terminal::ScrollErase;
using terminal::Shown;
using Page = std::vector<std::uint8_t>;

constexpr int kRowBytes = pc::kColumns * 2;

const std::uint8_t* RowOf(const std::uint8_t* cells, int row) { return cells + (row - 1) * kRowBytes; }

bool IsBlankCode(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

bool PlainCommonBlank(const std::uint8_t* page, const Pen* pens, std::uint8_t& attribute) {
  int count[256] = {};
  for (int i = 0; i < pc::kPageBytes; i += 2)
    if (IsBlankCode(page[i])) ++count[page[i + 1]];
  int best = -1;
  for (int at = 0; at < 256; ++at) {
    if (count[at] == 0 || (best >= 0 && count[at] <= count[best])) continue;
    if (!pens[at].underline && !pens[at].reverse) best = at;
  }
  if (best < 0) return false;
  attribute = static_cast<std::uint8_t>(best);
  return true;
}

bool Stale(const Shown& shown, int row, int column) {
  return shown.Stale(row, column);
}

// Cells of page row `row` not shown as they are at shown row `from`.
int PlainDiffering(const Shown& shown, const std::uint8_t* page, int row, int from) {
  int n = 0;
  for (int c = 1; c <= pc::kColumns; ++c) {
    const std::uint8_t* a = RowOf(page, row) + 2 * (c - 1);
    const std::uint8_t* b = RowOf(shown.cells.data(), from) + 2 * (c - 1);
    if (a[0] != b[0] || a[1] != b[1] || Stale(shown, from, c)) ++n;
  }
  return n;
}

RowScroll PlainSearch(const Shown& shown, const Frame& frame, const std::uint8_t* page, ScrollErase& erase,
                      std::uint8_t& eraseAttribute) {
  erase = ScrollErase{};
  const Pen* pens = terminal::PenTable(frame.blinking, frame.mode);
  int inPlace[pc::kRows + 1] = {};
  bool source[pc::kRows + 1] = {};
  bool anyChanged = false;
  for (int r = 1; r <= pc::kRows; ++r) {
    source[r] = true;
    for (int c = 1; c <= pc::kColumns; ++c) source[r] = source[r] && !Stale(shown, r, c);
    inPlace[r] = PlainDiffering(shown, page, r, r);
    anyChanged = anyChanged || inPlace[r] > 0;
  }
  RowScroll best;
  if (!anyChanged) return best;
  bool same[pc::kRows + 1][pc::kRows + 1] = {};
  bool anyMoved = false;
  for (int r = 1; r <= pc::kRows; ++r)
    for (int s = 1; s <= pc::kRows; ++s) {
      same[r][s] = r != s && source[s] && std::memcmp(RowOf(page, r), RowOf(shown.cells.data(), s), kRowBytes) == 0;
      anyMoved = anyMoved || (same[r][s] && inPlace[r] > 0);
    }
  if (!anyMoved) return best;
  if (frame.eraseKeepsBackground && frame.columns == pc::kColumns && PlainCommonBlank(page, pens, eraseAttribute)) {
    erase.known = true;
    erase.bg = pens[eraseAttribute].bg;
  }
  auto afterErase = [&](int row) {
    if (!erase.known) return pc::kColumns;
    int n = 0;
    for (int c = 0; c < pc::kColumns; ++c) {
      const std::uint8_t* a = RowOf(page, row) + 2 * c;
      if (!terminal::BlankIn(a[0], pens[a[1]], erase.bg)) ++n;
    }
    return n;
  };
  int bestGain = 0;
  for (int by = -(pc::kRows - 1); by <= pc::kRows - 1; ++by) {
    if (by == 0) continue;
    for (int a = 1; a <= pc::kRows; ++a) {
      if (a + by < 1 || a + by > pc::kRows || !same[a][a + by]) continue;
      int b = a;
      while (b + 1 <= pc::kRows && b + 1 + by >= 1 && b + 1 + by <= pc::kRows && same[b + 1][b + 1 + by]) ++b;
      const int top = by > 0 ? a : a + by, bottom = by > 0 ? b + by : b;
      const int firstIn = by > 0 ? b + 1 : top, lastIn = by > 0 ? bottom : a - 1;
      int gain = -24 - std::abs(by);  // the controls of one scroll, in cells
      for (int r = a; r <= b; ++r) gain += inPlace[r];
      for (int r = firstIn; r <= lastIn; ++r) gain += inPlace[r] - afterErase(r);
      if (gain > bestGain) {
        bestGain = gain;
        best = {top, bottom, by};
      }
      a = b;
    }
  }
  return best;
}

// Rows of a few kinds: blank in one of two colours, a framed text line, a
// line of hidden or underlined cells (on a monochrome display), noise.
void RandomRow(std::mt19937& rng, std::uint8_t* row) {
  static constexpr std::uint8_t kAttributes[] = {0x07, 0x1F, 0x1E, 0x70, 0x00, 0x01, 0x97, 0x17};
  const int kind = static_cast<int>(rng() % 6);
  const std::uint8_t at = kAttributes[rng() % 8];
  for (int c = 0; c < pc::kColumns; ++c) {
    std::uint8_t ch = ' ', attribute = at;
    switch (kind) {
      case 0: break;
      case 1: attribute = 0x1F; break;
      case 2:
        if (c == 0 || c == pc::kColumns - 1) ch = 0xBA;
        else if (c > 1 && c < 40) ch = static_cast<std::uint8_t>(rng() % 4 == 0 ? ' ' : 'a' + rng() % 26);
        break;
      case 3: ch = static_cast<std::uint8_t>('A' + c % 26); attribute = static_cast<std::uint8_t>(rng() % 2 ? 0x00 : 0x01); break;
      case 4: ch = static_cast<std::uint8_t>(rng() % 3 == 0 ? 255 : rng() % 256); attribute = static_cast<std::uint8_t>(rng()); break;
      default: ch = c % 9 == 0 ? 0 : ' '; attribute = static_cast<std::uint8_t>(c < 40 ? at : 0x1F); break;
    }
    row[2 * c] = ch;
    row[2 * c + 1] = attribute;
  }
}

TEST(RowScrollSearch, ChoosesWhatThePlainSearchChoosesOnRandomScreens) {
  std::mt19937 rng(20261230);
  int scrolls = 0, erased = 0, erasedFromSummaries = 0;
  for (int round = 0; round < 3000; ++round) {
    // A pool of a few rows, so that equal rows are common.
    std::vector<std::uint8_t> pool(6 * kRowBytes);
    for (int k = 0; k < 6; ++k) RandomRow(rng, pool.data() + k * kRowBytes);
    Shown shown;
    shown.known = true;
    for (int r = 1; r <= pc::kRows; ++r)
      std::memcpy(&shown.cells[static_cast<std::size_t>((r - 1) * kRowBytes)],
                  pool.data() + (rng() % 3 == 0 ? rng() % 6 : static_cast<unsigned>(r) % 6) * kRowBytes, kRowBytes);
    if (round % 3 == 0) {  // some of it scrolled in, not known
      const int row = 1 + static_cast<int>(rng() % pc::kRows);
      for (int c = 0; c < pc::kColumns; ++c)
        shown.SetStale(row, c + 1, rng() % 2 == 0);
    }
    Page page(shown.cells.begin(), shown.cells.end());
    // A block moved up or down, then a few rows and cells changed.
    const int top = 1 + static_cast<int>(rng() % pc::kRows);
    const int bottom = top + static_cast<int>(rng() % static_cast<unsigned>(pc::kRows - top + 1));
    const int by = static_cast<int>(rng() % 7) - 3;
    if (by != 0)
      for (int r = top; r <= bottom; ++r) {
        const int from = r + by;
        if (from >= top && from <= bottom)
          std::memcpy(page.data() + (r - 1) * kRowBytes, shown.cells.data() + (from - 1) * kRowBytes, kRowBytes);
        else
          std::memcpy(page.data() + (r - 1) * kRowBytes, pool.data() + rng() % 6 * kRowBytes, kRowBytes);
      }
    for (int k = static_cast<int>(rng() % 4); k > 0; --k) RandomRow(rng, page.data() + rng() % pc::kRows * kRowBytes);
    for (int k = static_cast<int>(rng() % 20); k > 0; --k) page[rng() % pc::kPageBytes] = static_cast<std::uint8_t>(rng());

    Frame frame;
    frame.page = page.data();
    frame.mode = round % 4 == 3 ? ColourMode::Mono : ColourMode::TrueColour;
    frame.blinking = round % 2 == 0;
    frame.eraseKeepsBackground = round % 5 != 4;
    frame.scrollRegion = true;
    frame.columns = round % 7 == 6 ? 100 : pc::kColumns;

    ScrollErase plainErase;
    std::uint8_t plainAttribute = 0;
    const RowScroll want = PlainSearch(shown, frame, page.data(), plainErase, plainAttribute);
    terminal::RowSummaries wantRows;
    terminal::Summarize(page.data(), wantRows);
    // Once with nothing kept of the shown rows, once with their summaries.
    for (const bool kept : {false, true}) {
      shown.summariesKnown = kept;
      if (kept) terminal::Summarize(shown.cells.data(), shown.summaries);
      ScrollErase erase;
      std::uint8_t attribute = 0;
      terminal::RowSummaries pageRows;
      const RowScroll got = terminal::FindRowScroll(shown, frame, page.data(), erase, attribute, pageRows);
      ASSERT_EQ(got.top, want.top) << "round " << round << (kept ? ", kept" : "");
      ASSERT_EQ(got.bottom, want.bottom) << "round " << round << (kept ? ", kept" : "");
      ASSERT_EQ(got.by, want.by) << "round " << round << (kept ? ", kept" : "");
      ASSERT_TRUE(pageRows == wantRows) << "round " << round << (kept ? ", kept" : "");
      if (want.top == 0) continue;
      ASSERT_EQ(erase.known, plainErase.known) << "round " << round;
      if (!erase.known) continue;
      ASSERT_EQ(attribute, plainAttribute) << "round " << round << (kept ? ", kept" : "");
      ASSERT_EQ(erase.bg, plainErase.bg) << "round " << round;
      const bool fewKinds = std::none_of(pageRows.begin(), pageRows.end(),
                                         [](const terminal::RowSummary& r) { return r.kinds == terminal::kManyKinds; });
      erasedFromSummaries += fewKinds;
    }
    if (want.top > 0) ++scrolls;
    if (want.top > 0 && plainErase.known) ++erased;
  }
  // The screens exercised the search, not only its early ends.
  EXPECT_GT(scrolls, 600);
  EXPECT_GT(erased, 300);
  EXPECT_GT(erasedFromSummaries, 300) << "the erase colour worked out from the rows' summaries";
}

TEST(RowScrollSearch, MostFrequentBlankAttributeCountsEveryCell) {
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    Page page(pc::kPageBytes);
    // Runs of one attribute of random length, blanks scattered through them.
    std::uint8_t at = static_cast<std::uint8_t>(rng() % 5);
    for (int i = 0; i < pc::kPageBytes; i += 2) {
      if (rng() % 13 == 0) at = static_cast<std::uint8_t>(rng() % 5 + (rng() % 4 == 0 ? 0x70 : 0));
      const unsigned pick = rng() % 5;
      page[static_cast<std::size_t>(i)] = pick == 0 ? 0 : pick == 1 ? 255 : pick == 2 ? ' ' : static_cast<std::uint8_t>('a' + rng() % 26);
      page[static_cast<std::size_t>(i + 1)] = at;
    }
    for (const ColourMode mode : {ColourMode::TrueColour, ColourMode::Mono}) {
      std::uint8_t got = 0, want = 0;
      const bool found = terminal::CommonBlankAttribute(page.data(), 1, pc::kRows, true, mode, got);
      ASSERT_EQ(found, PlainCommonBlank(page.data(), terminal::PenTable(true, mode), want)) << round;
      if (found) {
        ASSERT_EQ(got, want) << "round " << round;
      }
    }
  }
  Page none(pc::kPageBytes, 'x');  // no blank at all
  std::uint8_t attribute = 0x42;
  EXPECT_FALSE(terminal::CommonBlankAttribute(none.data(), 1, pc::kRows, true, ColourMode::TrueColour, attribute));
  EXPECT_EQ(attribute, 0x42);
}

}  // namespace
