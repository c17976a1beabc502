#include "platform/terminal/renderer.h"

#include <cstring>

#include "platform/terminal/glyphs.h"

// Pre: the terminal's output processing is off (raw mode), so "\n" moves one
// row down without returning to column 1.

namespace terminal {
namespace {

// The attribute change of the PC mouse driver's text pointer: the character
// stays, foreground and background colours are inverted.
constexpr std::uint8_t kPointerMask = 0x77;

void AppendCsi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) out += std::to_string(n);
  out += final;
}

std::string Vertical(int from, int to) {
  std::string s;
  if (to == from + 1) s = "\n";
  else if (to > from) AppendCsi(s, to - from, 'B');
  else if (to < from) AppendCsi(s, from - to, 'A');
  return s;
}

std::string Horizontal(int from, int to) {
  std::string s;
  if (to > from) {
    AppendCsi(s, to - from, 'C');
  } else if (to < from) {
    if (to == 1) return "\r";
    AppendCsi(s, from - to, 'D');
    std::string viaReturn = "\r";
    AppendCsi(viaReturn, to - 1, 'C');
    if (viaReturn.size() < s.size()) s = viaReturn;
  }
  return s;
}

std::string Absolute(int row, int column) {
  std::string s = "\x1b[";
  if (row != 1 || column != 1) s += std::to_string(row);
  if (column != 1) s += ';' + std::to_string(column);
  s += 'H';
  return s;
}

std::size_t CellIndex(int row, int column) {
  return static_cast<std::size_t>(((row - 1) * pc::kColumns + (column - 1)) * 2);
}

// Moves the cursor to (row, column) on the current row by writing over the
// unchanged cells in between, when that is shorter than a cursor move and
// those cells share the current pen. Returns false when it is not.
bool RewriteGap(Shown& shown, const std::uint8_t* page, const Frame& frame, int row, int column,
                std::size_t moveCost, std::string& out) {
  if (!shown.penKnown || shown.row != row || shown.column >= column) return false;
  std::string gap;
  for (int c = shown.column; c < column; ++c) {
    const std::size_t i = CellIndex(row, c);
    const Pen pen = PenFor(page[i + 1], frame.blinking, frame.mode);
    if (!(pen == shown.pen)) return false;
    gap += pen.hidden ? std::string_view(" ") : GlyphBytes(page[i], frame.utf8);
    if (gap.size() >= moveCost) return false;
  }
  out += gap;
  return true;
}

}  // namespace

CursorShape ShapeForScanLines(int startLine, int endLine) {
  return endLine - startLine >= 3 ? CursorShape::Block : CursorShape::Underline;
}

std::string CursorMove(int row, int column, int toRow, int toColumn) {
  std::string best = Absolute(toRow, toColumn);
  if (row <= 0 || column <= 0) return best;
  std::string relative = Vertical(row, toRow) + Horizontal(column, toColumn);
  if (relative.size() < best.size()) best = relative;
  if (toColumn == 1 && toRow > row) {
    std::string viaReturn = "\r" + Vertical(row, toRow);
    if (viaReturn.size() <= best.size()) best = viaReturn;
  }
  return best;
}

void Render(Shown& shown, const Frame& frame, std::string& out) {
  std::uint8_t page[pc::kPageBytes];
  std::memcpy(page, frame.page, sizeof page);
  if (frame.pointerRow >= 1 && frame.pointerRow <= pc::kRows && frame.pointerColumn >= 1 &&
      frame.pointerColumn <= pc::kColumns) {
    page[CellIndex(frame.pointerRow, frame.pointerColumn) + 1] ^= kPointerMask;
  }

  const bool full = !shown.known;
  if (full) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    shown.penKnown = true;
    shown.pen = Pen{};
    shown.row = 1;
    shown.column = 1;
    // A terminal whose contents are unknown may have had its cursor changed
    // too (after a resume, say): it is set again.
    shown.cursorVisible = -1;
    shown.cursorShape = -1;
  }
  const bool blinkSwitched = shown.blinking != frame.blinking;
  for (int r = 1; r <= pc::kRows; ++r) {
    for (int c = 1; c <= pc::kColumns; ++c) {
      const std::size_t i = CellIndex(r, c);
      const std::uint8_t ch = page[i], at = page[i + 1];
      const bool changed = full || shown.cells[i] != ch || shown.cells[i + 1] != at ||
                           (blinkSwitched && (at & 0x80));
      if (!changed) continue;
      if (shown.row != r || shown.column != c) {
        const std::string move = CursorMove(shown.row, shown.column, r, c);
        if (!RewriteGap(shown, page, frame, r, c, move.size(), out)) out += move;
      }
      const Pen pen = PenFor(at, frame.blinking, frame.mode);
      AppendPenChange(out, shown.penKnown, shown.pen, pen, frame.mode);
      shown.pen = pen;
      shown.penKnown = true;
      out += pen.hidden ? std::string_view(" ") : GlyphBytes(ch, frame.utf8);
      shown.cells[i] = ch;
      shown.cells[i + 1] = at;
      // After the last column terminals differ (pending wrap, or the next
      // column of a wider window): the position is not relied on.
      shown.row = c == pc::kColumns ? 0 : r;
      shown.column = c == pc::kColumns ? 0 : c + 1;
    }
  }
  shown.blinking = frame.blinking;
  shown.known = true;

  if (frame.cursorVisible) {
    const int shape = static_cast<int>(frame.cursorShape);
    if (shown.cursorShape != shape) {
      out += frame.cursorShape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q";
      shown.cursorShape = shape;
    }
    if (shown.row != frame.cursorRow || shown.column != frame.cursorColumn) {
      out += CursorMove(shown.row, shown.column, frame.cursorRow, frame.cursorColumn);
      shown.row = frame.cursorRow;
      shown.column = frame.cursorColumn;
    }
    if (shown.cursorVisible != 1) out += "\x1b[?25h";
    shown.cursorVisible = 1;
  } else {
    if (shown.cursorVisible != 0) out += "\x1b[?25l";
    shown.cursorVisible = 0;
  }
}

}  // namespace terminal
