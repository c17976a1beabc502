// Writing the changed cells of one row of the page: the pen changes, cursor
// moves, glyphs and erased stretches of blanks that bring the row up to
// date. Part of the renderer; no system calls.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/terminal/renderer.h"

namespace terminal {

// Where the terminal's cursor is and which pen it writes with.
struct PaintState {
  bool penKnown = false;
  Pen pen;
  int row = 0, column = 0;  // 0: not known
  int marginTop = 0, marginBottom = 0;  // the scrolling region, 0: none
  const Pen* pens = nullptr;  // the pen of each attribute for the frame (PenOf's table)
};

// PenFor of every attribute, a table filled once for each colour mode and
// blink setting; PenOf looks one up.
const Pen* PenTable(bool blinking, ColourMode mode);
inline const Pen& PenOf(std::uint8_t attribute, bool blinking, ColourMode mode) {
  return PenTable(blinking, mode)[attribute];
}

// The glyph shows nothing but the background of its pen, unless that pen
// underlines or reverses it.
bool BlankGlyph(std::uint8_t ch, const Pen& pen);
bool BackgroundOnly(const Pen& pen);
// Whether a cell in pen `wanted` looks the same when written in `current`.
bool LooksSame(const Pen& current, const Pen& wanted, bool blank);
// The pen to write a cell in: its own; for a blank, the current pen with
// the blank's background, which looks the same and changes less.
Pen WritingPen(const PaintState& state, const Pen& wanted, bool blank);
void SetPen(PaintState& state, const Pen& pen, ColourMode mode, std::string& out);

// Appends what writes the cells of page row `row` whose columns are set in
// `need` (index 1-80): left to right, or with `tryOrders` the shorter of
// that and first the cells that look right in the current pen, then the
// others (which saves a pen change on a row such as "│ text │"; not worth
// its time on a full repaint).
void PaintRow(PaintState& state, const Frame& frame, const std::uint8_t* page, int row,
              const std::array<bool, pc::kColumns + 1>& need, bool tryOrders, std::string& out);

}  // namespace terminal
