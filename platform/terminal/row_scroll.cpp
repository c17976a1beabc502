#include "platform/terminal/row_scroll.h"

#include <cstdlib>
#include <cstring>

#include "platform/terminal/row_paint.h"

namespace terminal {
namespace {

constexpr int kRowBytes = pc::kColumns * 2;
// The controls of one scroll, in cells' worth: the region, a move, the
// line feeds, the region's reset and the move back.
constexpr int kScrollCost = 24;

const std::uint8_t* Row(const std::uint8_t* cells, int row) { return cells + (row - 1) * kRowBytes; }

bool Blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

bool StaleRow(const Shown& shown, int row) {
  if (shown.stale.none()) return false;
  for (int c = 0; c < pc::kColumns; ++c)
    if (shown.stale[static_cast<std::size_t>((row - 1) * pc::kColumns + c)]) return true;
  return false;
}

// Cells of page row `row` that differ from shown row `from`.
int Differing(const Shown& shown, const std::uint8_t* page, int row, int from) {
  const std::uint8_t* a = Row(page, row);
  const std::uint8_t* b = Row(shown.cells.data(), from);
  const bool anyStale = shown.stale.any();
  int n = 0;
  for (int c = 0; c < pc::kColumns; ++c)
    if (a[2 * c] != b[2 * c] || a[2 * c + 1] != b[2 * c + 1] ||
        (anyStale && shown.stale[static_cast<std::size_t>((from - 1) * pc::kColumns + c)]))
      ++n;
  return n;
}

// Cells still to write in page row `row` once it has been scrolled in.
int AfterErase(const Frame& frame, const std::uint8_t* page, int row, const ScrollErase& erase) {
  if (!erase.known) return pc::kColumns;
  const std::uint8_t* a = Row(page, row);
  const Pen* pens = PenTable(frame.blinking, frame.mode);
  int n = 0;
  for (int c = 0; c < pc::kColumns; ++c)
    if (!BlankIn(a[2 * c], pens[a[2 * c + 1]], erase.bg)) ++n;
  return n;
}

}  // namespace

// A hash of a row's 160 bytes, eight at a time: rows with different hashes
// differ.
std::uint64_t RowHash(const std::uint8_t* row) {
  std::uint64_t h = 14695981039346656037ull;
  for (int i = 0; i < kRowBytes; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, row + i, sizeof w);
    h = (h ^ w) * 1099511628211ull;
    h ^= h >> 29;
  }
  return h;
}

RowScroll FindRowScroll(const Shown& shown, const Frame& frame, const std::uint8_t* page, ScrollErase& erase,
                        std::uint8_t& eraseAttribute) {
  erase = ScrollErase{};
  int inPlace[pc::kRows + 1] = {}, scrolledIn[pc::kRows + 1] = {};
  bool anyChanged = false;
  bool source[pc::kRows + 1] = {};
  for (int r = 1; r <= pc::kRows; ++r) {
    source[r] = !StaleRow(shown, r);
    const bool same = source[r] && std::memcmp(Row(page, r), Row(shown.cells.data(), r), kRowBytes) == 0;
    inPlace[r] = same ? 0 : Differing(shown, page, r, r);
    anyChanged = anyChanged || inPlace[r] > 0;
  }
  RowScroll best;
  if (!anyChanged) return best;
  std::uint64_t pageHash[pc::kRows + 1] = {}, shownHash[pc::kRows + 1] = {};
  for (int r = 1; r <= pc::kRows; ++r) {
    pageHash[r] = RowHash(Row(page, r));
    shownHash[r] = RowHash(Row(shown.cells.data(), r));
  }
  bool same[pc::kRows + 1][pc::kRows + 1] = {};  // page row r is shown row s
  bool anyMoved = false;
  for (int r = 1; r <= pc::kRows; ++r)
    for (int s = 1; s <= pc::kRows; ++s) {
      same[r][s] = r != s && source[s] && pageHash[r] == shownHash[s] &&
                   std::memcmp(Row(page, r), Row(shown.cells.data(), s), kRowBytes) == 0;
      anyMoved = anyMoved || (same[r][s] && inPlace[r] > 0);
    }
  if (!anyMoved) return best;  // no changed row is one shown elsewhere
  if (frame.eraseKeepsBackground && frame.columns == pc::kColumns &&
      CommonBlankAttribute(page, 1, pc::kRows, frame.blinking, frame.mode, eraseAttribute)) {
    erase.known = true;
    erase.bg = PenFor(eraseAttribute, frame.blinking, frame.mode).bg;
  }
  for (int r = 1; r <= pc::kRows; ++r) scrolledIn[r] = -1;  // worked out when a scroll would bring the row in

  int bestGain = 0;
  for (int by = -(pc::kRows - 1); by <= pc::kRows - 1; ++by) {
    if (by == 0) continue;
    for (int a = 1; a <= pc::kRows; ++a) {
      if (a + by < 1 || a + by > pc::kRows || !same[a][a + by]) continue;
      int b = a;  // the run a..b of rows that come into place
      while (b + 1 + by >= 1 && b + 1 + by <= pc::kRows && b + 1 <= pc::kRows && same[b + 1][b + 1 + by]) ++b;
      const int top = by > 0 ? a : a + by, bottom = by > 0 ? b + by : b;
      const int firstIn = by > 0 ? b + 1 : top, lastIn = by > 0 ? bottom : a - 1;  // rows scrolled in
      int gain = -kScrollCost - std::abs(by);
      for (int r = a; r <= b; ++r) gain += inPlace[r];
      for (int r = firstIn; r <= lastIn; ++r) {
        if (scrolledIn[r] < 0) scrolledIn[r] = AfterErase(frame, page, r, erase);
        gain += inPlace[r] - scrolledIn[r];
      }
      if (gain > bestGain) {
        bestGain = gain;
        best = {top, bottom, by};
      }
      a = b;
    }
  }
  return best;
}

bool CommonBlankAttribute(const std::uint8_t* page, int first, int last, bool blinking, ColourMode mode,
                          std::uint8_t& attribute) {
  const Pen* pens = PenTable(blinking, mode);
  int count[256] = {};
  for (int r = first; r <= last; ++r) {
    const std::uint8_t* a = Row(page, r);
    for (int c = 0; c < pc::kColumns; ++c)
      if (Blank(a[2 * c])) ++count[a[2 * c + 1]];
  }
  int best = -1;
  for (int at = 0; at < 256; ++at) {
    if (count[at] == 0 || (best >= 0 && count[at] <= count[best])) continue;
    const Pen& pen = pens[at];
    if (!pen.underline && !pen.reverse) best = at;
  }
  if (best < 0) return false;
  attribute = static_cast<std::uint8_t>(best);
  return true;
}

}  // namespace terminal
