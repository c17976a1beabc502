#include "platform/terminal/row_scroll.h"

#include <algorithm>
#include <array>
#include <bit>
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

// Cells of page row `row` that differ from the shown row, which has no
// stale cells; compared as two-byte words, which the compiler does many at
// a time.
int Differing(const Shown& shown, const std::uint8_t* page, int row) {
  std::uint16_t a[pc::kColumns], b[pc::kColumns];
  std::memcpy(a, Row(page, row), kRowBytes);
  std::memcpy(b, Row(shown.cells.data(), row), kRowBytes);
  int n = 0;
  for (int c = 0; c < pc::kColumns; ++c) n += a[c] != b[c];
  return n;
}

// Cells of page row `row` that differ from what the terminal shows there or
// are not known.
int ToRewrite(const Shown& shown, const std::uint8_t* page, int row) {
  const std::uint8_t* a = Row(page, row);
  const std::uint8_t* b = Row(shown.cells.data(), row);
  const auto& stale = shown.staleBits[static_cast<std::size_t>(row - 1)];
  int n = 0;
  for (int c = 0; c < pc::kColumns; ++c)
    n += ((stale[c / 64] >> (c % 64)) & 1) || a[2 * c] != b[2 * c] || a[2 * c + 1] != b[2 * c + 1];
  return n;
}

// 1 for the codes whose glyph is blank. Looked up rather than compared, so
// that counting blanks in running text costs no mispredicted branches.
constexpr std::array<std::uint8_t, 256> kBlankCode = [] {
  std::array<std::uint8_t, 256> t{};
  t[' '] = t[0] = t[255] = 1;
  return t;
}();

// Eight cells as eight two-byte lanes (character in the low byte).
constexpr int kBlock = 8;
using Lanes = std::uint16_t __attribute__((vector_size(16)));

// When all eight cells at `cells` have attribute `attribute`: true, with the
// number of blanks among them.
bool BlanksInBlock(const std::uint8_t* cells, std::uint8_t attribute, int& blanks) {
  Lanes v;
  std::memcpy(&v, cells, sizeof v);
  const Lanes attributes = v >> 8;
  const Lanes chars = v & 0xFF;
  const Lanes sameAttribute = attributes == attribute;
  std::uint64_t all[2];
  std::memcpy(all, &sameAttribute, sizeof all);
  if ((all[0] & all[1]) != ~0ull) return false;
  const Lanes blank = ((chars == ' ') | (chars == 0) | (chars == 0xFF)) & 1;
  std::uint64_t ones[2];
  std::memcpy(ones, &blank, sizeof ones);
  // Four lanes of 0-2 each, summed by one multiplication into the top lane.
  blanks = static_cast<int>(((ones[0] + ones[1]) * 0x0001000100010001ull) >> 48);
  return true;
}

// Cells still to write in page row `row` once it has been scrolled in.
// `erasedIn` remembers per attribute which of its cells the erase leaves
// right: bit 0 its blanks, bit 1 every cell (hidden text); -1 until needed.
int AfterErase(const Frame& frame, const std::uint8_t* page, int row, const ScrollErase& erase,
               std::int8_t (&erasedIn)[256]) {
  if (!erase.known) return pc::kColumns;
  const std::uint8_t* a = Row(page, row);
  const Pen* pens = PenTable(frame.blinking, frame.mode);
  int n = pc::kColumns;
  for (int c = 0; c < pc::kColumns; ++c) {
    const std::uint8_t at = a[2 * c + 1];
    if (erasedIn[at] < 0) {
      const Pen& pen = pens[at];
      const bool plain = !pen.underline && !pen.reverse && pen.bg == erase.bg;
      erasedIn[at] = static_cast<std::int8_t>(plain ? (pen.hidden ? 3 : 1) : 0);
    }
    n -= (erasedIn[at] >> 1) | (erasedIn[at] & kBlankCode[a[2 * c]]);
  }
  return n;
}

// A hash of a row's 160 bytes, eight at a time, with the products
// independent of each other so that they overlap: rows with different
// hashes differ.
std::uint64_t RowHash(const std::uint8_t* row) {
  std::uint64_t h = 0;
#pragma GCC unroll 20
  for (int i = 0; i < kRowBytes; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, row + i, sizeof w);
    h += (w ^ (w >> 31)) * (0x9E3779B97F4A7C15ull + 2 * static_cast<std::uint64_t>(i));
  }
  return h ^ (h >> 29);
}

// The blanks of a row by attribute, into `summary`.
void CountBlankKinds(const std::uint8_t* row, RowSummary& summary) {
  summary.kinds = 0;
  summary.attribute = {};
  summary.count = {};
  for (int c = 0; c < pc::kColumns; ++c) {
    if (!kBlankCode[row[2 * c]]) continue;
    const std::uint8_t at = row[2 * c + 1];
    std::size_t k = 0;
    while (k < summary.kinds && summary.attribute[k] != at) ++k;
    if (k == summary.kinds) {
      if (k == summary.attribute.size()) {
        summary.kinds = kManyKinds;
        return;
      }
      summary.attribute[k] = at;
      ++summary.kinds;
    }
    ++summary.count[k];
  }
}

// CommonBlankAttribute of the page whose rows `rows` sum up.
bool CommonBlankOfRows(const RowSummaries& rows, const std::uint8_t* page, bool blinking, ColourMode mode,
                       std::uint8_t& attribute) {
  std::uint16_t count[256] = {};
  for (const RowSummary& row : rows) {
    if (row.kinds == kManyKinds) return CommonBlankAttribute(page, 1, pc::kRows, blinking, mode, attribute);
    for (std::size_t k = 0; k < row.kinds; ++k) count[row.attribute[k]] += row.count[k];
  }
  // The most blanks, the lowest attribute of them, as the count over the page picks.
  const Pen* pens = PenTable(blinking, mode);
  int best = -1;
  for (const RowSummary& row : rows) {
    for (std::size_t k = 0; k < row.kinds; ++k) {
      const int at = row.attribute[k];
      if (pens[at].underline || pens[at].reverse) continue;
      if (best < 0 || count[at] > count[best] || (count[at] == count[best] && at < best)) best = at;
    }
  }
  if (best < 0) return false;
  attribute = static_cast<std::uint8_t>(best);
  return true;
}

}  // namespace

void Summarize(const std::uint8_t* cells, RowSummaries& rows) {
  for (int r = 1; r <= pc::kRows; ++r) {
    RowSummary& row = rows[static_cast<std::size_t>(r - 1)];
    row.hash = RowHash(Row(cells, r));
    CountBlankKinds(Row(cells, r), row);
  }
}

RowScroll FindRowScroll(const Shown& shown, const Frame& frame, const std::uint8_t* page, ScrollErase& erase,
                        std::uint8_t& eraseAttribute, RowSummaries& pageRows) {
  erase = ScrollErase{};
  const std::uint8_t* cells = shown.cells.data();
  const bool kept = shown.summariesKnown;
  // inPlace: cells to write when row r stays where it is; sums[r]: those of rows 1..r.
  int inPlace[pc::kRows + 1] = {}, sums[pc::kRows + 1] = {};
  bool anyChanged = false;
  bool source[pc::kRows + 1] = {};  // shown rows known whole, which a scroll can bring elsewhere
  for (int r = 1; r <= pc::kRows; ++r) {
    source[r] = !shown.StaleInRow(r);
    if (!source[r]) inPlace[r] = ToRewrite(shown, page, r);
    else if (std::memcmp(Row(page, r), Row(cells, r), kRowBytes) != 0) inPlace[r] = Differing(shown, page, r);
    anyChanged = anyChanged || inPlace[r] > 0;
    sums[r] = sums[r - 1] + inPlace[r];
  }
  // The page's rows summed up: a row the terminal shows already, in place
  // or (found below) elsewhere, takes the shown row's summary.
  std::uint64_t shownHash[pc::kRows + 1] = {};
  bool summarized[pc::kRows + 1] = {};
  for (int r = 1; r <= pc::kRows; ++r) {
    if (source[r]) shownHash[r] = kept ? shown.summaries[static_cast<std::size_t>(r - 1)].hash : RowHash(Row(cells, r));
    RowSummary& row = pageRows[static_cast<std::size_t>(r - 1)];
    const bool same = source[r] && inPlace[r] == 0;
    summarized[r] = same && kept;
    if (summarized[r]) row = shown.summaries[static_cast<std::size_t>(r - 1)];
    else row.hash = same ? shownHash[r] : RowHash(Row(page, r));
  }
  auto summarizeTheRest = [&] {
    for (int r = 1; r <= pc::kRows; ++r)
      if (!summarized[r]) CountBlankKinds(Row(page, r), pageRows[static_cast<std::size_t>(r - 1)]);
  };
  RowScroll best;
  if (!anyChanged) {
    summarizeTheRest();
    return best;
  }
  // The shown rows by hash, in a table of open addressing: 25 rows in 32 slots.
  struct Slot {
    std::uint64_t hash;
    std::uint32_t rows;  // bit s: shown row s has this hash; 0: slot free
  };
  Slot slots[32] = {};
  auto slotOf = [&](std::uint64_t hash) {
    std::size_t i = hash >> 59;
    while (slots[i].rows != 0 && slots[i].hash != hash) i = (i + 1) % 32;
    return i;
  };
  for (int s = 1; s <= pc::kRows; ++s) {
    if (!source[s]) continue;
    Slot& slot = slots[slotOf(shownHash[s])];
    slot.hash = shownHash[s];
    slot.rows |= 1u << s;
  }
  // moved[by + kRows - 1] has bit r set when page row r is shown row r + by.
  std::uint32_t moved[2 * pc::kRows - 1] = {};
  bool anyMoved = false;
  for (int r = 1; r <= pc::kRows; ++r) {
    const std::uint64_t hash = pageRows[static_cast<std::size_t>(r - 1)].hash;
    for (std::uint32_t equal = slots[slotOf(hash)].rows & ~(1u << r); equal != 0; equal &= equal - 1) {
      const int s = std::countr_zero(equal);
      if (std::memcmp(Row(page, r), Row(cells, s), kRowBytes) != 0) continue;
      moved[s - r + pc::kRows - 1] |= 1u << r;
      anyMoved = anyMoved || inPlace[r] > 0;
      if (kept && !summarized[r]) {
        pageRows[static_cast<std::size_t>(r - 1)] = shown.summaries[static_cast<std::size_t>(s - 1)];
        summarized[r] = true;
      }
    }
  }
  summarizeTheRest();
  if (!anyMoved) return best;  // no changed row is one shown elsewhere
  if (frame.eraseKeepsBackground && frame.columns == pc::kColumns &&
      CommonBlankOfRows(pageRows, page, frame.blinking, frame.mode, eraseAttribute)) {
    erase.known = true;
    erase.bg = PenFor(eraseAttribute, frame.blinking, frame.mode).bg;
  }

  // Each run a..b of rows that a scroll by `by` brings into place is a
  // candidate; its gain is the cells it saves less what it costs, counting
  // what is left to write of the rows it scrolls in.
  struct Candidate {
    int top, bottom, by, firstIn, lastIn, base;
  };
  auto forEachCandidate = [&](auto&& visit) {
    for (int by = -(pc::kRows - 1); by <= pc::kRows - 1; ++by) {
      std::uint32_t rows = moved[by + pc::kRows - 1];
      while (rows != 0) {
        const int a = std::countr_zero(rows);
        const int b = a + std::countr_one(rows >> a) - 1;
        rows &= ~((1u << (b + 1)) - (1u << a));  // bits a..b
        const int top = by > 0 ? a : a + by, bottom = by > 0 ? b + by : b;
        const int firstIn = by > 0 ? b + 1 : top, lastIn = by > 0 ? bottom : a - 1;  // rows scrolled in
        visit(Candidate{top, bottom, by, firstIn, lastIn, -kScrollCost - std::abs(by) + sums[b] - sums[a - 1]});
      }
    }
  };
  int scrolledIn[pc::kRows + 1];  // worked out when a scroll would bring the row in
  for (int r = 1; r <= pc::kRows; ++r) scrolledIn[r] = -1;
  std::int8_t erasedIn[256];
  std::memset(erasedIn, -1, sizeof erasedIn);
  auto gainOf = [&](const Candidate& k) {
    int gain = k.base;
    for (int r = k.firstIn; r <= k.lastIn; ++r) {
      if (scrolledIn[r] < 0) scrolledIn[r] = AfterErase(frame, page, r, erase, erasedIn);
      gain += inPlace[r] - scrolledIn[r];
    }
    return gain;
  };
  // A candidate can gain at most what it saves when its rows scrolled in
  // need nothing more. The one that could gain most is worked out first;
  // then, in order, only candidates that could come up to it are, the first
  // of the greatest gain winning.
  auto bound = [&](const Candidate& k) { return k.base + sums[k.lastIn] - sums[k.firstIn - 1]; };
  Candidate likely{};
  int likelyBound = 0;
  bool anyCandidate = false;
  forEachCandidate([&](const Candidate& k) {
    if (!anyCandidate || bound(k) > likelyBound) {
      likely = k;
      likelyBound = bound(k);
      anyCandidate = true;
    }
  });
  if (!anyCandidate || likelyBound <= 0) return best;
  const int reach = gainOf(likely);
  int bestGain = 0;
  forEachCandidate([&](const Candidate& k) {
    if (bound(k) < reach || bound(k) <= bestGain) return;
    const int gain = gainOf(k);
    if (gain > bestGain) {
      bestGain = gain;
      best = {k.top, k.bottom, k.by};
    }
  });
  return best;
}

bool CommonBlankAttribute(const std::uint8_t* page, int first, int last, bool blinking, ColourMode mode,
                          std::uint8_t& attribute) {
  const Pen* pens = PenTable(blinking, mode);
  // Counted a run of one attribute at a time (adding each cell to its
  // attribute's count would make every addition wait for the one before),
  // eight cells at once where they share the run's attribute.
  int count[256] = {};
  const std::uint8_t* a = Row(page, first);
  const int cellCount = (last - first + 1) * pc::kColumns;
  std::uint8_t runAttribute = cellCount > 0 ? a[1] : 0;
  int run = 0;
  auto countCell = [&](int k) {
    if (a[2 * k + 1] != runAttribute) {
      count[runAttribute] += run;
      runAttribute = a[2 * k + 1];
      run = 0;
    }
    run += kBlankCode[a[2 * k]];
  };
  for (int c = 0; c < cellCount;) {
    int blanks = 0;
    if (c + kBlock <= cellCount && BlanksInBlock(a + 2 * c, runAttribute, blanks)) {
      run += blanks;
      c += kBlock;
      continue;
    }
    for (const int end = std::min(c + kBlock, cellCount); c < end; ++c) countCell(c);
  }
  count[runAttribute] += run;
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
