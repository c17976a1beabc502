#include "platform/terminal/row_paint.h"

#include "platform/terminal/glyphs.h"
#include "platform/terminal/row_scroll.h"

namespace terminal {
namespace {

using Need = std::array<bool, pc::kColumns + 1>;

std::size_t CellIndex(int row, int column) {
  return static_cast<std::size_t>(((row - 1) * pc::kColumns + (column - 1)) * 2);
}

std::size_t Digits(int n) { return n >= 10 ? 2 : 1; }  // n <= 80

// Moves the cursor to (row, column) on the current row by writing over the
// cells in between, when that is shorter than a cursor move and those cells
// look the same in the current pen. Returns false, having written nothing,
// when it is not.
bool RewriteGap(const PaintState& state, const Frame& frame, const std::uint8_t* page, int row, int column,
                std::size_t moveCost, std::string& out) {
  if (!state.penKnown || state.row != row || state.column >= column) return false;
  const std::size_t start = out.size();
  for (int c = state.column; c < column; ++c) {
    const std::size_t i = CellIndex(row, c);
    const Pen& pen = state.pens[page[i + 1]];
    const bool blank = BlankGlyph(page[i], pen);
    if (!LooksSame(state.pen, pen, blank)) {
      out.resize(start);
      return false;
    }
    out += blank ? std::string_view(" ") : GlyphBytes(page[i], frame.utf8);
    if (out.size() - start >= moveCost) {
      out.resize(start);
      return false;
    }
  }
  return true;
}

void MoveTo(PaintState& state, const Frame& frame, const std::uint8_t* page, int row, int column, std::string& out) {
  if (state.row == row && state.column == column) return;
  const ShortControls move =
      CursorMoveControls(state.row, state.column, row, column, state.marginTop, state.marginBottom);
  if (!RewriteGap(state, frame, page, row, column, move.size, out)) out += move.View();
  state.row = row;
  state.column = column;
}

// Writes, left to right, the cells of `need` that `take` accepts (given
// their pen and whether they are blanks), and clears them in `need`.
template <class Take>
void PaintPass(PaintState& state, const Frame& frame, const std::uint8_t* page, int row, Need& need, Take take,
               std::string& out) {
  // The pen of the table that the terminal's pen is, when it is one: a
  // cell in it where the cursor is needs nothing but its glyph.
  const Pen* current = nullptr;
  auto advance = [&](int c) {
    // After the last column terminals differ (pending wrap, or the next
    // column of a wider window): the position is not relied on.
    state.row = c == pc::kColumns ? 0 : row;
    state.column = c == pc::kColumns ? 0 : c + 1;
  };
  for (int c = 1; c <= pc::kColumns; ++c) {
    if (!need[c]) continue;
    const std::size_t i = CellIndex(row, c);
    const Pen& pen = state.pens[page[i + 1]];
    const bool blank = BlankGlyph(page[i], pen);
    if (!take(pen, blank)) continue;
    const bool mayErase = frame.eraseKeepsBackground && blank && BackgroundOnly(pen);
    if (&pen == current && !mayErase && state.row == row && state.column == c) {
      out += blank ? std::string_view(" ") : GlyphBytes(page[i], frame.utf8);
      need[c] = false;
      advance(c);
      continue;
    }
    // A stretch of blanks of one background is erased in one go when that
    // is shorter than writing them (and moving on past them afterwards).
    int stretch = 1;
    if (mayErase) {
      while (c + stretch <= pc::kColumns && need[c + stretch]) {
        const std::size_t k = CellIndex(row, c + stretch);
        if (!BlankIn(page[k], state.pens[page[k + 1]], pen.bg)) break;
        ++stretch;
      }
    }
    const std::size_t erase = 3 + Digits(stretch);
    const bool moveOn = c + stretch <= pc::kColumns && need[c + stretch];
    const bool erasing = stretch > 1 && erase + (moveOn ? erase : 0) < static_cast<std::size_t>(stretch);
    MoveTo(state, frame, page, row, c, out);
    SetPen(state, WritingPen(state, pen, blank), frame.mode, out);
    current = state.pen == pen ? &pen : nullptr;
    if (erasing) {
      ShortControls ech;
      ech.Put('\x1b');
      ech.Put('[');
      ech.Number(stretch);
      ech.Put('X');
      out += ech.View();
      for (int k = 0; k < stretch; ++k) need[c + k] = false;
      c += stretch - 1;  // erasing leaves the cursor where it is
      continue;
    }
    out += blank ? std::string_view(" ") : GlyphBytes(page[i], frame.utf8);
    need[c] = false;
    advance(c);
  }
}

}  // namespace

const Pen* PenTable(bool blinking, ColourMode mode) {
  struct Table {
    bool filled = false;
    std::array<Pen, 256> pens;
  };
  static std::array<Table, 10> tables;  // 5 modes, blinking or not
  Table& t = tables[static_cast<std::size_t>(static_cast<int>(mode) * 2 + (blinking ? 1 : 0))];
  if (!t.filled) {
    for (int a = 0; a < 256; ++a) t.pens[static_cast<std::size_t>(a)] = PenFor(static_cast<std::uint8_t>(a), blinking, mode);
    t.filled = true;
  }
  return t.pens.data();
}

bool BlankGlyph(std::uint8_t ch, const Pen& pen) { return pen.hidden || ch == ' ' || ch == 0 || ch == 255; }

bool BackgroundOnly(const Pen& pen) { return !pen.underline && !pen.reverse; }

bool LooksSame(const Pen& current, const Pen& wanted, bool blank) {
  if (blank && BackgroundOnly(current) && BackgroundOnly(wanted)) return current.bg == wanted.bg;
  return current == wanted;
}

Pen WritingPen(const PaintState& state, const Pen& wanted, bool blank) {
  if (!blank || !state.penKnown || !BackgroundOnly(state.pen) || !BackgroundOnly(wanted)) return wanted;
  Pen pen = state.pen;
  pen.bg = wanted.bg;
  return pen;
}

void SetPen(PaintState& state, const Pen& pen, ColourMode mode, std::string& out) {
  AppendPenChange(out, state.penKnown, state.pen, pen, mode);
  state.pen = pen;
  state.penKnown = true;
}

void PaintRow(PaintState& state, const Frame& frame, const std::uint8_t* page, int row, const Need& need,
              bool tryOrders, std::string& out) {
  auto all = [](const Pen&, bool) { return true; };
  // The other order differs only when a cell that looks right in the pen
  // the row starts with comes after one that does not.
  bool reordered = false;
  if (tryOrders && state.penKnown) {
    bool other = false;
    for (int c = 1; c <= pc::kColumns && !reordered; ++c) {
      if (!need[c]) continue;
      const std::size_t i = CellIndex(row, c);
      const Pen& pen = state.pens[page[i + 1]];
      const bool same = LooksSame(state.pen, pen, BlankGlyph(page[i], pen));
      reordered = same && other;
      other = other || !same;
    }
  }
  Need rest = need;
  if (!reordered) {
    PaintPass(state, frame, page, row, rest, all, out);
    return;
  }
  // Kept from row to row, so that trying both orders costs no allocation
  // (the renderer runs on the program's one thread).
  static std::string bytes, other;
  bytes.clear();
  other.clear();
  PaintState leftToRight = state;
  PaintPass(leftToRight, frame, page, row, rest, all, bytes);
  PaintState currentFirst = state;
  rest = need;
  PaintPass(currentFirst, frame, page, row, rest,
            [&](const Pen& pen, bool blank) { return LooksSame(currentFirst.pen, pen, blank); }, other);
  PaintPass(currentFirst, frame, page, row, rest, all, other);
  const bool shorter = other.size() < bytes.size();
  out += shorter ? other : bytes;
  state = shorter ? currentFirst : leftToRight;
}

}  // namespace terminal
