// The least bytes that bring a terminal from one screen to the next by
// writing the changed cells, in row order, from the terminal's pen and
// cursor: each changed cell's glyph (UTF-8); the pen changes along the way
// in the shortest SGR form for the colours as the terminal holds them
// (palette 0-7 "3x", 8-15 "9x", others "38;5;n", RGB "38;2;r;g;b"; only the
// parts that change, or from a reset when shorter; a blank needs only its
// background); and the shortest cursor move to each stretch of changed
// cells (absolute, relative, or writing over the unchanged cells between
// when they look the same in the current pen). A program that scrolls the
// terminal or erases stretches of blanks can send less than this.
#pragma once

#include <cstddef>

#include "bench/program/screen_model.h"

namespace bench {

struct LeastBytes {
  std::size_t bytes = 0;
  std::size_t cells = 0;  // cells that changed
};

LeastBytes LeastBytesBetween(const Snapshot& before, const Snapshot& after, const Pen& pen, int row, int column);

// Exposed for tests of the estimate itself.
std::size_t PenChangeBytes(const Pen& from, const Pen& to);
std::size_t MoveBytes(int row, int column, int toRow, int toColumn);

}  // namespace bench
