/*
 * Estimates the cheapest output that turns one snapshot into another by walking the cells in row
 * order and simulating the terminal's pen and cursor. For each changed cell it adds the cost of
 * getting there, of changing the pen and of the glyph itself, then moves the simulated state on,
 * so each cost depends on what was written before it. Only lengths are computed; no escape
 * sequence is built.
 */
#include "bench/program/least_bytes.h"

#include <algorithm>
#include <string>

namespace bench {
namespace {

std::size_t Digits(int n) { return std::to_string(n).size(); }

// "\x1b[" n final, with n left out when it is 1.
std::size_t Csi(int n) { return 3 + (n == 1 ? 0 : Digits(n)); }

// The parameter that sets one colour, e.g. "34", "94", "38;5;130".
std::size_t ColourParameter(const Colour& c) {
  switch (c.kind) {
    case Colour::Default: return 2;  // 39, 49
    case Colour::Indexed:
      if (c.a < 16) return 2;  // 3x, 9x, 4x (10x: see BackgroundParameter)
      return 5 + Digits(c.a);  // 38;5;n
    case Colour::Rgb: return 5 + Digits(c.a) + 1 + Digits(c.b) + 1 + Digits(c.c);  // 38;2;r;g;b
  }
  return 0;
}

std::size_t ForegroundParameter(const Colour& c) { return ColourParameter(c); }
// Index 12 is "104", three bytes, where the same colour as a foreground is "94", two bytes.
std::size_t BackgroundParameter(const Colour& c) {
  // Bright backgrounds are 100-107: one digit more than 40-47.
  return ColourParameter(c) + (c.kind == Colour::Indexed && c.a >= 8 && c.a < 16 ? 1 : 0);
}

struct Parameters {
  std::size_t count = 0, length = 0;
  void Add(std::size_t n) {
    ++count;
    length += n;
  }
  // "\x1b[", the parameters, a semicolon between each two, and "m": 34 and 40 give 2 + 4 + 1 + 1 =
  // 8.
  std::size_t Bytes() const { return count == 0 ? 0 : 2 + length + (count - 1) + 1; }
};

// Switching a flag on takes a one-digit parameter, switching it off a two-digit one.
void Flags(const Pen& from, const Pen& to, Parameters& p) {
  const bool f[] = {from.bold, from.underline, from.italic, from.blink, from.reverse, from.strike};
  const bool t[] = {to.bold, to.underline, to.italic, to.blink, to.reverse, to.strike};
  for (int i = 0; i < 6; ++i)
    if (f[i] != t[i]) p.Add(t[i] ? 1 : 2);  // 1 / 22, 4 / 24 ...
}

}  // namespace

std::size_t PenChangeBytes(const Pen& from, const Pen& to) {
  if (from == to) return 0;
  Parameters change;
  Flags(from, to, change);
  if (!(from.fg == to.fg)) change.Add(ForegroundParameter(to.fg));
  if (!(from.bg == to.bg)) change.Add(BackgroundParameter(to.bg));
  // From a reset: "\x1b[m", or "\x1b[0;...m".
  Parameters reset;
  Flags(Pen{}, to, reset);
  if (to.fg.kind != Colour::Default) reset.Add(ForegroundParameter(to.fg));
  if (to.bg.kind != Colour::Default) reset.Add(BackgroundParameter(to.bg));
  // The 2 is for "0;": a reset to background 4 is "\x1b[0;44m", 5 + 2 = 7 bytes.
  const std::size_t fromReset = reset.count == 0 ? 3 : reset.Bytes() + 2;
  return std::min(change.Bytes(), fromReset);
}

// Positions count from 1. A start row or column of 0 or less means the cursor is unknown, which
// leaves only the absolute move.
std::size_t MoveBytes(int row, int column, int toRow, int toColumn) {
  // A coordinate of 1 can be left out: row 5, column 9 costs 3 + 1 + 2 = 6, row 5, column 1 only
  // 4.
  std::size_t absolute = 3 + (toRow == 1 && toColumn == 1 ? 0 : Digits(toRow)) + (toColumn == 1 ? 0 : 1 + Digits(toColumn));
  if (row <= 0 || column <= 0) return absolute;
  std::size_t vertical = 0;
  if (toRow > row) vertical = std::min<std::size_t>(static_cast<std::size_t>(toRow - row), Csi(toRow - row));  // LF each
  else if (toRow < row) vertical = Csi(row - toRow);
  std::size_t horizontal = 0;
  if (toColumn > column) horizontal = Csi(toColumn - column);
  else if (toColumn < column) horizontal = std::min(Csi(column - toColumn), 1 + (toColumn == 1 ? 0 : Csi(toColumn - 1)));
  return std::min(absolute, vertical + horizontal);
}

// Both snapshots must have the same size, since `before` is read at the positions of `after`.
LeastBytes LeastBytesBetween(const Snapshot& before, const Snapshot& after, const Pen& startPen, int row, int column) {
  LeastBytes least;
  Pen pen = startPen;
  int atRow = row, atColumn = column;
  for (int r = 1; r <= after.rows; ++r) {
    for (int c = 1; c <= after.columns; ++c) {
      const Cell& cell = after.At(r, c);
      if (cell == before.At(r, c)) continue;
      ++least.cells;
      if (atRow != r || atColumn != c) {
        std::size_t move = MoveBytes(atRow, atColumn, r, c);
        if (atRow == r && atColumn < c) {  // or write over the unchanged cells between
          std::size_t over = 0;
          bool samePen = true;
          for (int k = atColumn; k < c && samePen; ++k) {
            // One cell that would look different in the current pen rules this out, as writing it
            // would change the screen.
            samePen = LooksLike(pen, after.At(r, k));
            over += Utf8Length(after.At(r, k).ch);
          }
          if (samePen) move = std::min(move, over);
        }
        least.bytes += move;
      }
      if (!LooksLike(pen, cell)) {
        // A blank needs only its background (and no underline, reverse or
        // strike-out); anything else needs its whole pen.
        Pen wanted = cell.pen;
        if (IsBlank(cell) && OnlyBackgroundShows(cell.pen)) {
          wanted = pen;
          wanted.bg = cell.pen.bg;
          wanted.underline = wanted.reverse = wanted.strike = false;
          // Keeping the foreground can cost more than dropping it: from yellow on blue to a
          // default blank, "\x1b[49m" is 5 bytes but "\x1b[m" is 3.
          if (PenChangeBytes(pen, cell.pen) < PenChangeBytes(pen, wanted)) wanted = cell.pen;
        }
        least.bytes += PenChangeBytes(pen, wanted);
        // Later cells pay from the pen really left behind, which for a blank may differ from the
        // cell's own pen.
        pen = wanted;
      }
      least.bytes += Utf8Length(cell.ch);
      // Zero marks the position as unknown, so the next changed cell is charged an absolute move.
      atRow = c == after.columns ? 0 : r;  // past the last column the position is not relied on
      atColumn = c == after.columns ? 0 : c + 1;
    }
  }
  return least;
}

}  // namespace bench
