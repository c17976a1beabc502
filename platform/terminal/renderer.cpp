#include "platform/terminal/renderer.h"

#include <charconv>
#include <cstring>

#include "platform/terminal/glyphs.h"
#include "platform/terminal/row_paint.h"
#include "platform/terminal/row_scroll.h"

// Pre: the terminal's output processing is off (raw mode), so "\n" moves one
// row down without returning to column 1.

namespace terminal {
namespace {

// The attribute change of the PC mouse driver's text pointer: the character
// stays, foreground and background colours are inverted.
constexpr std::uint8_t kPointerMask = 0x77;

void Csi(ShortControls& s, int n, char final) {
  s.Put('\x1b');
  s.Put('[');
  if (n != 1) s.Number(n);
  s.Put(final);
}

// Nothing when no relative move gets there: inside the scrolling region a
// line feed on the bottom margin scrolls, and moves stop at the margins.
ShortControls Vertical(int from, int to, int top, int bottom) {
  ShortControls s;
  const bool inside = top > 0 && from >= top && from <= bottom;
  if ((inside && to > bottom && to != from) || (inside && to < top)) return s;
  if (to == from + 1 && !(top > 0 && from == bottom)) s.Put('\n');
  else if (to > from) Csi(s, to - from, 'B');
  else if (to < from) Csi(s, from - to, 'A');
  return s;
}

ShortControls Horizontal(int from, int to) {
  ShortControls s;
  if (to > from) {
    Csi(s, to - from, 'C');
  } else if (to < from) {
    s.Put('\r');
    if (to == 1) return s;
    ShortControls back;
    Csi(back, from - to, 'D');
    Csi(s, to - 1, 'C');
    if (back.size <= s.size) s = back;
  }
  return s;
}

ShortControls Absolute(int row, int column) {
  ShortControls s;
  s.Put('\x1b');
  s.Put('[');
  if (row != 1 || column != 1) s.Number(row);
  if (column != 1) {
    s.Put(';');
    s.Number(column);
  }
  s.Put('H');
  return s;
}

std::size_t CellIndex(int row, int column) {
  return static_cast<std::size_t>(((row - 1) * pc::kColumns + (column - 1)) * 2);
}

// Scrolls rows top-bottom of the terminal by `by` (up when positive) in a
// scrolling region, and moves what `shown` holds to match. The rows that
// come in are blanks in the erase colour; cells of the page that look like
// that count as shown, the others as unknown.
void ScrollRows(Shown& shown, PaintState& state, const std::uint8_t* page, const Frame& frame,
                const RowScroll& scroll, const ScrollErase& erase, std::uint8_t eraseAttribute, std::string& out) {
  if (erase.known) {
    SetPen(state, WritingPen(state, PenFor(eraseAttribute, frame.blinking, frame.mode), true), frame.mode, out);
  } else if (frame.eraseKeepsBackground && !(state.penKnown && state.pen == Pen{})) {
    SetPen(state, Pen{}, frame.mode, out);  // no colour beyond the page on a wider terminal
  }
  if (shown.marginTop != scroll.top || shown.marginBottom != scroll.bottom) {
    out += "\x1b[" + std::to_string(scroll.top) + ';' + std::to_string(scroll.bottom) + 'r';
    shown.marginTop = state.marginTop = scroll.top;
    shown.marginBottom = state.marginBottom = scroll.bottom;
    state.row = state.column = 0;  // setting the region moves the cursor home
  }
  // An index on the bottom margin scrolls up, a reverse index on the top
  // margin down; the cursor stays on that row.
  const int n = scroll.by > 0 ? scroll.by : -scroll.by;
  const int margin = scroll.by > 0 ? scroll.bottom : scroll.top;
  out += CursorMoveControls(state.row, state.column, margin, 1, state.marginTop, state.marginBottom).View();
  for (int k = 0; k < n; ++k) out += scroll.by > 0 ? "\n" : "\x1bM";
  state.row = margin;
  state.column = 1;

  auto copyRow = [&](int to, int from) {
    std::memcpy(&shown.cells[CellIndex(to, 1)], &shown.cells[CellIndex(from, 1)], pc::kColumns * 2);
    shown.staleBits[static_cast<std::size_t>(to - 1)] = shown.staleBits[static_cast<std::size_t>(from - 1)];
  };
  auto scrolledIn = [&](int row) {
    for (int c = 1; c <= pc::kColumns; ++c) {
      const std::size_t i = CellIndex(row, c);
      const bool same = erase.known && BlankIn(page[i], state.pens[page[i + 1]], erase.bg);
      shown.cells[i] = same ? page[i] : 0;
      shown.cells[i + 1] = same ? page[i + 1] : 0;
      shown.SetStale(row, c, !same);
    }
  };
  if (scroll.by > 0) {
    for (int r = scroll.top; r <= scroll.bottom - n; ++r) copyRow(r, r + n);
    for (int r = scroll.bottom - n + 1; r <= scroll.bottom; ++r) scrolledIn(r);
  } else {
    for (int r = scroll.bottom; r >= scroll.top + n; --r) copyRow(r, r - n);
    for (int r = scroll.top; r < scroll.top + n; ++r) scrolledIn(r);
  }
}

}  // namespace

CursorShape ShapeForScanLines(int startLine, int endLine) {
  return endLine - startLine >= 3 ? CursorShape::Block : CursorShape::Underline;
}

void ShortControls::Number(int n) {
  const std::to_chars_result r = std::to_chars(bytes + size, bytes + sizeof bytes, n);
  size = static_cast<std::uint8_t>(r.ptr - bytes);
}

ShortControls CursorMoveControls(int row, int column, int toRow, int toColumn, int marginTop, int marginBottom) {
  ShortControls best = Absolute(toRow, toColumn);
  if (row <= 0 || column <= 0) return best;
  const ShortControls vertical = Vertical(row, toRow, marginTop, marginBottom);
  if (vertical.size == 0 && row != toRow) return best;
  const ShortControls horizontal = Horizontal(column, toColumn);
  if (vertical.size + horizontal.size < best.size) {
    best = vertical;
    best.Append(horizontal);
  }
  if (toColumn == 1 && toRow > row && vertical.size + 1 <= best.size) {
    ShortControls viaReturn;
    viaReturn.Put('\r');
    viaReturn.Append(vertical);
    best = viaReturn;
  }
  return best;
}

std::string CursorMove(int row, int column, int toRow, int toColumn) {
  return CursorMove(row, column, toRow, toColumn, 0, 0);
}

std::string CursorMove(int row, int column, int toRow, int toColumn, int marginTop, int marginBottom) {
  return std::string(CursorMoveControls(row, column, toRow, toColumn, marginTop, marginBottom).View());
}

void Render(Shown& shown, const Frame& frame, std::string& out) {
  // The page as the terminal is to show it: with the mouse pointer, when it
  // is on the page, in a copy.
  const std::uint8_t* page = frame.page;
  std::uint8_t withPointer[pc::kPageBytes];
  if (frame.pointerRow >= 1 && frame.pointerRow <= pc::kRows && frame.pointerColumn >= 1 &&
      frame.pointerColumn <= pc::kColumns) {
    std::memcpy(withPointer, frame.page, sizeof withPointer);
    withPointer[CellIndex(frame.pointerRow, frame.pointerColumn) + 1] ^= kPointerMask;
    page = withPointer;
  }

  const bool full = !shown.known;
  if (full) {
    out += "\x1b[0m\x1b[r\x1b[H\x1b[2J";  // no scrolling region is left over from before
    shown.marginTop = shown.marginBottom = 0;
    shown.penKnown = true;
    shown.pen = Pen{};
    shown.row = 1;
    shown.column = 1;
    // A terminal whose contents are unknown may have had its cursor changed
    // too (after a resume, say): it is set again.
    shown.cursorVisible = -1;
    shown.cursorShape = -1;
    shown.staleBits = {};
  }
  PaintState state{shown.penKnown, shown.pen, shown.row, shown.column, shown.marginTop, shown.marginBottom,
                   PenTable(frame.blinking, frame.mode)};
  const bool blinkSwitched = shown.blinking != frame.blinking;
  RowSummaries pageRows;
  bool summarized = false;
  if (!full && frame.scrollRegion && !blinkSwitched) {
    ScrollErase erase;
    std::uint8_t eraseAttribute = 0;
    const RowScroll scroll = FindRowScroll(shown, frame, page, erase, eraseAttribute, pageRows);
    summarized = true;
    if (scroll.top > 0) ScrollRows(shown, state, page, frame, scroll, erase, eraseAttribute, out);
  }
  for (int r = 1; r <= pc::kRows; ++r) {
    const std::size_t rowStart = CellIndex(r, 1);
    if (!full && !blinkSwitched && !shown.StaleInRow(r) &&
        std::memcmp(&shown.cells[rowStart], page + rowStart, pc::kColumns * 2) == 0)
      continue;
    std::array<bool, pc::kColumns + 1> need{};
    bool any = false;
    for (int c = 1; c <= pc::kColumns; ++c) {
      const std::size_t i = CellIndex(r, c);
      const bool changed = full || shown.Stale(r, c) || shown.cells[i] != page[i] || shown.cells[i + 1] != page[i + 1] ||
                           (blinkSwitched && (page[i + 1] & 0x80));
      // After the clear, blanks in the default colours are there already.
      need[c] = changed && !(full && BlankIn(page[i], state.pens[page[i + 1]], -1));
      any = any || need[c];
    }
    std::memcpy(&shown.cells[rowStart], page + rowStart, pc::kColumns * 2);
    shown.staleBits[static_cast<std::size_t>(r - 1)] = {};
    if (any) PaintRow(state, frame, page, r, need, !full, out);
  }
  // Every row is drawn now: the page's summaries are the shown rows'.
  if (summarized) shown.summaries = pageRows;
  shown.summariesKnown = summarized;
  shown.penKnown = state.penKnown;
  shown.pen = state.pen;
  shown.row = state.row;
  shown.column = state.column;
  shown.blinking = frame.blinking;
  shown.known = true;

  if (frame.cursorVisible) {
    const int shape = static_cast<int>(frame.cursorShape);
    if (shown.cursorShape != shape) {
      out += frame.cursorShape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q";
      shown.cursorShape = shape;
    }
    if (shown.row != frame.cursorRow || shown.column != frame.cursorColumn) {
      out += CursorMoveControls(shown.row, shown.column, frame.cursorRow, frame.cursorColumn, shown.marginTop,
                                shown.marginBottom)
                 .View();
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
