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
  bool blinking = true;  // meaning of attribute bit 7 when the cells were drawn
  bool penKnown = false;
  Pen pen;
  int row = 0;  // cursor position, 1-based; 0 = unknown
  int column = 0;
  int cursorVisible = -1;  // -1 unknown, 0 hidden, 1 shown
  int cursorShape = -1;    // -1 unknown, else a CursorShape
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
};

// Appends to `out` the bytes that make the terminal show `frame`, and updates
// `shown` to match. Only cells that differ are sent, with the shortest cursor
// moves and pen changes only where the pen changes.
void Render(Shown& shown, const Frame& frame, std::string& out);

// The cursor-movement bytes from (row, column) to (toRow, toColumn); row 0 =
// position unknown. Exposed for tests.
std::string CursorMove(int row, int column, int toRow, int toColumn);

}  // namespace terminal
