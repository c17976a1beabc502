#include "toolkit/input/move_window.h"

#include <algorithm>
#include <cstdint>

#include "platform/pc.h"
#include "toolkit/display/video.h"
#include "toolkit/input/frames.h"
#include "toolkit/input/keyboard.h"

namespace {

// The window being moved and the page it moves over.
struct Moving {
  const std::string& page;  // what lies under the window: the whole page image
  const char* rows;         // the saved window: rowCount rows of width bytes, each followed by 255
  int width;                // bytes per window row
  int rowCount;
  std::uint16_t segment;
};

// Bytes of the page image at row, column written back to the screen.
void PutBackground(const Moving& m, int row, int column, int bytes) {
  const std::uint32_t off = CellOffset(row, column);
  if (off >= m.page.size()) return;
  const std::uint32_t n =
      std::min<std::uint32_t>(static_cast<std::uint32_t>(bytes), static_cast<std::uint32_t>(m.page.size()) - off);
  pc::WriteVideo(m.segment, off, m.page.data() + off, n);
}

void PutWindowRow(const Moving& m, int k, int row, int column) {
  pc::WriteVideo(m.segment, CellOffset(row, column), m.rows + static_cast<std::size_t>(k) * (m.width + 1),
                 static_cast<std::uint32_t>(m.width));
}

void PutWindow(const Moving& m, int top, int left) {
  for (int k = 0; k < m.rowCount; ++k) PutWindowRow(m, k, top + k, left);
}

int WidthField(const std::string& window) {
  int w = 0;
  for (std::size_t i = 0; i < 3 && i < window.size(); ++i)
    if (window[i] >= '0' && window[i] <= '9') w = w * 10 + (window[i] - '0');
  return w;
}

}  // namespace

void MoveWindow(const std::string& Page, const std::string& Window, int& Top, int& Left) {
  const int width = WidthField(Window);
  if (width <= 0 || Window.size() < 3) return;
  const Moving m{Page, Window.data() + 3, width,
                static_cast<int>((Window.size() - 3) / static_cast<std::size_t>(width + 1)), TextPageSegment()};
  const int columns = width / 2;
  for (;;) {
    switch (ReadKeyCode()) {
      case keys::kEnter:
      case keys::kEsc:
        return;
      case keys::kUp:
        if (Top > 1) {
          --Top;
          PutWindow(m, Top, Left);
          PutBackground(m, Top + m.rowCount, Left, width);
        }
        break;
      case keys::kDown:
        if (Top + m.rowCount - 1 < pc::kRows) {
          ++Top;
          PutBackground(m, Top - 1, Left, width);
          PutWindow(m, Top, Left);
        }
        break;
      case keys::kLeft:
        if (Left > 1) {
          --Left;
          for (int k = 0; k < m.rowCount; ++k) {
            PutWindowRow(m, k, Top + k, Left);
            PutBackground(m, Top + k, Left + columns, 2);
          }
        }
        break;
      case keys::kRight:
        if (Left + columns - 1 < pc::kColumns) {
          ++Left;
          for (int k = 0; k < m.rowCount; ++k) {
            PutBackground(m, Top + k, Left - 1, 2);
            PutWindowRow(m, k, Top + k, Left);
          }
        }
        break;
      default:  // nothing moves
        break;
    }
  }
}
