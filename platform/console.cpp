#include "platform/console.h"

#include <cstring>

#include "platform/pc.h"

namespace pc {
namespace {

int g_attribute = 7;

void ScrollUp() {
  std::uint8_t* page = TextPage();
  std::memmove(page, page + kColumns * 2, kPageBytes - kColumns * 2);
  for (int i = kPageBytes - kColumns * 2; i < kPageBytes; i += 2) {
    page[i] = ' ';
    page[i + 1] = static_cast<std::uint8_t>(g_attribute);
  }
  WriteVideo(kColourSegment, 0, page, 0);  // marks the page changed
}

void NewLine(int& row, int& column) {
  column = 1;
  if (row < kRows) {
    ++row;
  } else {
    ScrollUp();
  }
}

}  // namespace

void SetColour(int foreground, int background) {
  g_attribute = ((foreground & 15) | ((background & 15) << 4) | (foreground >= 16 ? 128 : 0)) & 0xFF;
}

void ClearScreen() {
  std::uint8_t row[kPageBytes];
  for (int i = 0; i < kPageBytes; i += 2) {
    row[i] = ' ';
    row[i + 1] = static_cast<std::uint8_t>(g_attribute);
  }
  WriteVideo(kColourSegment, 0, row, kPageBytes);
  SetCursorPosition(1, 1);
}

void Locate(int row, int column) { SetCursorPosition(row, column); }

// Returns true when the last character ended a row (the cursor wrapped).
static bool Put(const std::string& text) {
  bool wrapped = false;
  int row, column;
  GetCursorPosition(row, column);
  for (unsigned char c : text) {
    const std::uint32_t off = static_cast<std::uint32_t>(((row - 1) * kColumns + (column - 1)) * 2);
    PokeVideo(kColourSegment, off, c);
    PokeVideo(kColourSegment, off + 1, static_cast<std::uint8_t>(g_attribute));
    wrapped = column == kColumns;
    if (column < kColumns) {
      ++column;
    } else {
      NewLine(row, column);
    }
  }
  SetCursorPosition(row, column);
  return wrapped;
}

void PrintText(const std::string& text) { Put(text); }

void PrintLine(const std::string& text) {
  // A line that exactly filled its row has already moved on.
  if (Put(text)) return;
  int row, column;
  GetCursorPosition(row, column);
  NewLine(row, column);
  SetCursorPosition(row, column);
}

}  // namespace pc
