#include "toolkit/input/viewer_text.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "toolkit/display/video.h"
#include "toolkit/input/keyboard.h"

std::string PrepareViewerText(std::string_view Raw) {
  std::string text(Raw.substr(0, std::min(Raw.size(), kViewerTextLimit)));
  std::replace(text.begin(), text.end(), '\t', ' ');
  while (text.size() >= 2 && text[text.size() - 2] == '\r' && text.back() == '\n') text.resize(text.size() - 2);
  text += ' ';
  return text;
}

int NextCr(const std::string& Text, int Pos) {
  if (Pos < 1) Pos = 1;
  if (static_cast<std::size_t>(Pos) > Text.size()) return 0;
  const void* hit = std::memchr(Text.data() + (Pos - 1), '\r', Text.size() - static_cast<std::size_t>(Pos - 1));
  return hit ? static_cast<int>(static_cast<const char*>(hit) - Text.data()) + 1 : 0;
}

int NextLineStart(const std::string& Text, int Pos) {
  const int cr = NextCr(Text, Pos);
  return cr ? cr + 2 : static_cast<int>(Text.size());
}

int PreviousLineStart(const std::string& Text, int Pos) {
  if (Pos <= 1) return 1;
  // Back over the CR LF that ends the previous line, then to the CR before it.
  int p = Pos - 2;
  do {
    --p;
  } while (p > 1 && Text[static_cast<std::size_t>(p - 1)] != '\r');
  if (p < 1) p = 1;
  if (p > 1) p += 2;
  return p;
}

int DrawViewerLines(const std::string& Text, int TopPos, int Offset, int Row, int Col, int Rows,
                    int Width, int Attr) {
  const int length = static_cast<int>(Text.size());
  std::string cells(static_cast<std::size_t>(std::max(Width, 0)), ' ');
  int pos = TopPos;
  for (int r = 0; r < Rows; ++r) {
    const int cr = NextCr(Text, pos);
    // The line runs from pos up to the character before its CR, or to the end.
    const int start = std::clamp(pos, 1, length + 1) - 1;
    const int end = cr ? cr - 1 : length;
    const long shownFrom = static_cast<long>(start) + std::max(Offset, 0);
    const long shown = std::clamp(static_cast<long>(end) - shownFrom, 0L, static_cast<long>(cells.size()));
    // The visible part of the line, then blanks to the window's edge.
    if (shown > 0) std::memcpy(cells.data(), Text.data() + shownFrom, static_cast<std::size_t>(shown));
    std::memset(cells.data() + shown, ' ', cells.size() - static_cast<std::size_t>(shown));
    if (Width > 0) QPrint(cells, Row + r, Col, Attr);
    pos = cr ? cr + 2 : length;
  }
  return pos;
}

int ViewerKey(const std::string& Text, int Key, int Rows, int Below, int& TopPos, int& Offset) {
  const int length = static_cast<int>(Text.size());
  switch (Key) {
    case keys::kDown:
      if (length > Below) TopPos = NextLineStart(Text, TopPos);
      return 1;
    case keys::kUp:
      if (TopPos > 1) TopPos = PreviousLineStart(Text, TopPos);
      return 1;
    case keys::kPgDn:
      for (int i = 1; i < Rows && NextCr(Text, TopPos) != 0; ++i) TopPos = NextLineStart(Text, TopPos);
      return 1;
    case keys::kPgUp:
      for (int i = 1; i < Rows && TopPos > 1; ++i) TopPos = PreviousLineStart(Text, TopPos);
      return 1;
    case keys::kHome:
      if (Offset != 0) {
        Offset = 0;
      } else {
        TopPos = 1;
      }
      return 1;
    case keys::kEnd:
      TopPos = length;
      for (int i = 1; i < Rows && TopPos > 1; ++i) TopPos = PreviousLineStart(Text, TopPos);
      return 1;
    case keys::kRight:
      if (Offset < INT_MAX) ++Offset;
      return 1;
    case keys::kLeft:
      if (Offset > 0) --Offset;
      return 1;
    case keys::kEsc:
      return 27;
    default:
      return 0;
  }
}
