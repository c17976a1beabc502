// The page renderer: from what the terminal shows now and the new page to
// the bytes that bring the terminal up to date. Pure: no system calls, the
// caller writes the result in one go.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/pc.h"
#include "platform/terminal/colours.h"

namespace terminal {

enum class CursorShape { Underline, Block };

// PC scan lines -> shape: a cursor covering most of the cell is a block.
CursorShape ShapeForScanLines(int startLine, int endLine);

// What the renderer keeps of a row it has drawn, so that the next render,
// looking for rows that moved, reads again only the rows that changed.
struct RowSummary {
  std::uint64_t hash = 0;  // RowHash of the row's 160 bytes
  // The row's blanks (codes 0, 32 and 255) by attribute: `kinds` attributes
  // with their counts, or kManyKinds when the row has more than fit here.
  std::uint8_t kinds = 0;
  std::array<std::uint8_t, 8> attribute{};
  std::array<std::uint8_t, 8> count{};
  bool operator==(const RowSummary&) const = default;
};
constexpr std::uint8_t kManyKinds = 0xFF;
using RowSummaries = std::array<RowSummary, pc::kRows>;

// What the terminal shows, as far as this renderer has drawn it.
struct Shown {
  bool known = false;  // false: contents unknown, the next render repaints all
  std::array<std::uint8_t, pc::kPageBytes> cells{};
  // Cells whose contents are unknown (scrolled in): bit c-1 of row r's pair
  // of words, so that a row of them is checked and moved at once.
  std::array<std::array<std::uint64_t, 2>, pc::kRows> staleBits{};
  bool Stale(int row, int column) const {  // 1-based
    return (staleBits[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>((column - 1) / 64)] >>
            ((column - 1) % 64)) & 1;
  }
  void SetStale(int row, int column, bool stale) {
    std::uint64_t& word = staleBits[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>((column - 1) / 64)];
    const std::uint64_t bit = std::uint64_t{1} << ((column - 1) % 64);
    word = stale ? word | bit : word & ~bit;
  }
  bool StaleInRow(int row) const {
    const auto& words = staleBits[static_cast<std::size_t>(row - 1)];
    return (words[0] | words[1]) != 0;
  }
  // The summaries of the rows as shown, when `summariesKnown` (rows with
  // stale cells excepted). A wrong one costs bytes, never a wrong screen:
  // rows of equal hashes are still compared, and the cells a scroll brings
  // in are checked one by one.
  RowSummaries summaries{};
  bool summariesKnown = false;
  bool blinking = true;  // meaning of attribute bit 7 when the cells were drawn
  bool penKnown = false;
  Pen pen;
  int row = 0;  // cursor position, 1-based; 0 = unknown
  int column = 0;
  int cursorVisible = -1;  // -1 unknown, 0 hidden, 1 shown
  int cursorShape = -1;    // -1 unknown, else a CursorShape
  // The scrolling region set on the terminal (rows), 0 when none: it stays
  // from one scroll to the next, which then needs only its line feeds.
  int marginTop = 0;
  int marginBottom = 0;
};

// The state to show.
struct Frame {
  const std::uint8_t* page = nullptr;  // 4000 bytes
  bool blinking = true;
  ColourMode mode = ColourMode::TrueColour;
  bool utf8 = true;
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  CursorShape cursorShape = CursorShape::Underline;
  int pointerRow = 0;  // mouse pointer cell (1-based), 0 = not shown
  int pointerColumn = 0;
  // What the terminal can do beyond writing and moving: erasing fills with
  // the current background colour (terminfo `bce`), so a stretch of blanks
  // can be erased (ECH) instead of written; and it has a scrolling region
  // (`csr`), so rows that moved up or down can be scrolled instead of
  // rewritten. `columns` is the terminal's width: on a wider one nothing is
  // erased or scrolled in with a colour, which would show beyond the page.
  bool eraseKeepsBackground = false;
  bool scrollRegion = false;
  int columns = pc::kColumns;
};

// Appends to `out` the bytes that make the terminal show `frame`, and updates
// `shown` to match. Only cells that differ are sent, with the shortest cursor
// moves and pen changes only where the pen changes; on a blank only the
// background shows (unless underlined or in reverse video), so a blank keeps
// the current pen's foreground. Where the terminal allows it, stretches of
// blanks are erased and a block of rows that moved is scrolled.
void Render(Shown& shown, const Frame& frame, std::string& out);

// A control sequence of a few bytes, built without the heap.
struct ShortControls {
  char bytes[32];
  std::uint8_t size = 0;
  void Put(char c) { bytes[size++] = c; }
  void Number(int n);
  void Append(const ShortControls& other) {
    std::memcpy(bytes + size, other.bytes, other.size);
    size = static_cast<std::uint8_t>(size + other.size);
  }
  std::string_view View() const { return {bytes, size}; }
};

// The cursor-movement bytes from (row, column) to (toRow, toColumn); row 0 =
// position unknown. Exposed for tests.
std::string CursorMove(int row, int column, int toRow, int toColumn);
// The same within a scrolling region of rows marginTop-marginBottom (0: none),
// where a line feed on the bottom margin scrolls and relative moves stop at
// the margins: those are avoided.
std::string CursorMove(int row, int column, int toRow, int toColumn, int marginTop, int marginBottom);
// The same for the renderer's own use.
ShortControls CursorMoveControls(int row, int column, int toRow, int toColumn, int marginTop, int marginBottom);

}  // namespace terminal
