// Finding rows that moved: when a block of whole rows of the page is what
// the terminal shows a few rows lower or higher (a viewer scrolled by a
// line), scrolling that block in a scrolling region and writing only the
// rows that come in costs far less than rewriting every cell. Pure: the
// renderer sends the scroll.
#pragma once

#include <cstdint>

#include "platform/terminal/renderer.h"

namespace terminal {

struct RowScroll {
  int top = 0, bottom = 0;  // the scrolling region, 1-based rows; top 0 = no scroll
  int by = 0;               // > 0: the contents move up by `by` rows, < 0: down
};

// What the rows scrolled in show: blanks in background `bg` (a PC colour, or
// -1 for the terminal's default) when `known`, else unknown, to be written
// in full afterwards.
struct ScrollErase {
  bool known = false;
  int bg = -1;
};

// Whether a cell of character `ch` whose attribute gives `pen` shows as a
// blank in background `bg`.
inline bool BlankIn(std::uint8_t ch, const Pen& pen, int bg) {
  return (ch == ' ' || ch == 0 || ch == 255 || pen.hidden) && !pen.underline && !pen.reverse && pen.bg == bg;
}

// The one scroll that saves the most cells to write, counting the rows it
// brings into place, the rows it scrolls in and a fixed cost for the
// controls; none when no scroll saves anything. `erase` and
// `eraseAttribute` come back with what rows scrolled in show: blanks in the
// page's most frequent blank, where the terminal erases in the current
// background and is no wider than the page; else unknown. `pageRows` comes
// back with the summaries of the page's rows, which are the shown rows'
// once the page is drawn.
RowScroll FindRowScroll(const Shown& shown, const Frame& frame, const std::uint8_t* page, ScrollErase& erase,
                        std::uint8_t& eraseAttribute, RowSummaries& pageRows);

// The summaries of every row of a page (`summariesKnown` is the caller's to
// set).
void Summarize(const std::uint8_t* cells, RowSummaries& rows);

// The attribute of the most frequent blank in rows first to last of `page`
// whose pen shows only its background; false when there is none.
bool CommonBlankAttribute(const std::uint8_t* page, int first, int last, bool blinking, ColourMode mode,
                          std::uint8_t& attribute);

}  // namespace terminal
