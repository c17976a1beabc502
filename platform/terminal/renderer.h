// The page renderer: from what the terminal shows now and the new page to
// the bytes that bring the terminal up to date. Pure: no system calls, the
// caller writes the result in one go.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/pc.h"
#include "platform/terminal/colours.h"

namespace terminal {

enum class CursorShape { Underline, Block };

// PC scan lines -> shape: a cursor covering most of the cell is a block.
CursorShape ShapeForScanLines(int startLine, int endLine);

// What the terminal shows, as far as this renderer has drawn it.
struct Shown {
  bool known = false;  // false: contents unknown, the next render repaints all
  std::array<std::uint8_t, pc::kPageBytes> cells{};
  std::array<bool, pc::kRows> rowUnknown{};  // rows scrolled in whose contents are not known
  bool blinking = true;  // meaning of attribute bit 7 when the cells were drawn
  bool penKnown = false;
  Pen pen;
  int row = 0;  // cursor position, 1-based; 0 = unknown
  int column = 0;
  int cursorVisible = -1;  // -1 unknown, 0 hidden, 1 shown
  int cursorShape = -1;    // -1 unknown, else a CursorShape
  // The scrolling region left set on the terminal (rows), 0 when none: the
  // next scroll of the same rows then needs only its line feeds.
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
  // Erasing fills with the current background colour (terminfo `bce`), so a
  // stretch of blanks can be erased (ECH) instead of written; and the
  // terminal has a scrolling region (`csr`), so rows that moved can be
  // scrolled instead of rewritten. `columns` is the terminal's width: on a
  // wider one nothing is scrolled in with a colour, which would show
  // beyond the page.
  bool eraseKeepsBackground = false;
  bool scrollRegion = false;
  int columns = pc::kColumns;
};

// Appends to `out` the bytes that make the terminal show `frame`, and updates
// `shown` to match. Only cells that differ are sent, with the shortest cursor
// moves and pen changes only where the pen changes; on a blank only the
// background shows (unless underlined or in reverse video), so a blank keeps
// the current pen's foreground.
void Render(Shown& shown, const Frame& frame, std::string& out);

// The cursor-movement bytes from (row, column) to (toRow, toColumn); row 0 =
// position unknown. Inside a scrolling region of rows marginTop-marginBottom
// (0: none) a line feed on the bottom margin scrolls and relative moves stop
// at the margins: those are avoided.
std::string CursorMove(int row, int column, int toRow, int toColumn, int marginTop = 0, int marginBottom = 0);

}  // namespace terminal
