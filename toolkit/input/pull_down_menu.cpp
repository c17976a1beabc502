#include "toolkit/input/pull_down_menu.h"

#include <vector>

#include "platform/pc.h"
#include "toolkit/display/video.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/menu_items.h"
#include "toolkit/input/mouse.h"

namespace {

constexpr int kScreenColumns = 80;
constexpr int kRowBytes = 160;
constexpr int kNoSelectionMode = 99;

// The titles of the bar drawn last, for the hit test of BarTitleAt.
struct BarLayout {
  int row = 0;
  std::vector<int> column;  // X(i), from index 1
  std::vector<int> length;
};

BarLayout& LastBar() {
  static BarLayout bar;
  return bar;
}

struct Bar {
  const TextTable* titles = nullptr;
  int count = 0;
  std::vector<int> column, length;
  int current = 0;
  int mouseOn = 0, hotColour = 0, barColour = 0, selColour = 0, barRow = 0;
};

// Draws the titles; the current one in SelColour, which also gives Col and
// BarIndex. Without a current title and hot letters the row is captured.
void Draw(const Bar& b, std::string& BarImage, const int& ShowHotKeys, int& BarIndex, int& Col) {
  if (b.mouseOn) MouseHide();
  int fore = 0, back = 0;
  SplitAttribute(b.barColour, fore, back);
  const int hotAttr = ((ShowHotKeys != 0 ? b.hotColour : fore) & 15) + 16 * back;
  for (int i = 1; i <= b.count; ++i) {
    const std::string& title = TableText(*b.titles, i);
    const std::string shown = ItemText(title);
    const int x = b.column[static_cast<std::size_t>(i)];
    if (i == b.current) {
      QPrint(shown, b.barRow, x, b.selColour);
      Col = x;
      BarIndex = i;
      continue;
    }
    QPrint(shown, b.barRow, x, b.barColour);
    if (const int p = HotLetterIndex(title); p >= 0)
      QPrint(std::string(1, title[static_cast<std::size_t>(p) + 1]), b.barRow, x + p, hotAttr);
  }
  if (b.current == 0 && ShowHotKeys == 0) {
    BarImage.assign(kRowBytes, '\0');
    const std::uint16_t segment = CrtSegment();
    const long start = static_cast<long>(b.barRow - 1) * kRowBytes;
    for (int k = 0; k < kRowBytes; ++k)
      if (start + k >= 0) BarImage[static_cast<std::size_t>(k)] = static_cast<char>(pc::PeekVideo(segment, static_cast<std::uint32_t>(start + k)));
  }
}

// The title under a pointer column, or 0 on a gap.
int TitleUnder(const Bar& b, int c) {
  for (int i = 1; i <= b.count; ++i) {
    const int x = b.column[static_cast<std::size_t>(i)];
    if (x <= c && c < x + b.length[static_cast<std::size_t>(i)]) return i;
  }
  return 0;
}

// Interactive mode: returns when a title is chosen or Esc is pressed.
void Choose(Bar& b, std::string& BarImage, int& ShowHotKeys, int& BarIndex, int& Col) {
  using namespace keys;
  BarIndex = 0;
  b.current = 0;
  QPrint(std::string(kScreenColumns, ' '), b.barRow, 1, b.barColour);
  Draw(b, BarImage, ShowHotKeys, BarIndex, Col);
  bool done = false;
  while (!done) {
    while (!done && !KeyWaiting()) {
      if (!b.mouseOn) continue;
      MouseShow();
      int rightDown = 0, leftDown = 0, r = 0, c = 0;
      MouseStatus(rightDown, leftDown, r, c);
      if (leftDown && r == b.barRow) {
        if (const int i = TitleUnder(b, c)) {
          b.current = i;
          done = true;
        }
      }
    }
    if (done) break;
    const int code = ReadKeyCode();
    char letter = LetterKey(code);
    if (letter == '\0') letter = AltLetter(code);
    if (letter != '\0') {
      if (const int i = FindHotItem(*b.titles, b.count, letter)) {
        b.current = i;
        done = true;
      } else {
        b.current = 0;
        ShowHotKeys = 1;
        Col = 0;
        BarIndex = 0;
        pc::Beep();
      }
    } else if (code == kLeft && b.count > 0) {
      b.current = b.current <= 1 ? b.count : b.current - 1;
    } else if (code == kRight && b.count > 0) {
      b.current = (b.current == 0 || b.current == b.count) ? 1 : b.current + 1;
    } else if (code == kEnter) {
      done = b.current != 0;
    } else if (code == kEsc) {
      b.current = 0;
      BarIndex = 0;
      Col = 0;
      ShowHotKeys = 0;
      done = true;
    }
    Draw(b, BarImage, ShowHotKeys, BarIndex, Col);
  }
  Draw(b, BarImage, ShowHotKeys, BarIndex, Col);
}

bool Blank(std::uint8_t c) { return c == ' ' || c == 0; }

std::uint8_t ScreenChar(int row, int column) { return pc::PeekVideo(CrtSegment(), CellOffset(row, column)); }

// Without a remembered bar on the row: titles are runs of text, a single
// blank belongs to a title, two or more blanks part titles.
int TitleFromScreen(int Row, int Column) {
  int index = 0, blanks = 2;
  for (int c = 1; c <= Column; ++c) {
    if (Blank(ScreenChar(Row, c))) {
      ++blanks;
      continue;
    }
    if (blanks >= 2) ++index;
    blanks = 0;
  }
  return index;
}

}  // namespace

void PullDownMenu(const TextTable& Titles, std::string& BarImage, int& ShowHotKeys, const int& MouseOn,
                  int& BarIndex, const int& HotColour, const int& BarColour, const int& SelColour,
                  const int& BarRow, const int& Gap, int& Col) {
  Bar b;
  b.titles = &Titles;
  b.count = CountItems(Titles);
  int total = 0;
  b.column.assign(static_cast<std::size_t>(b.count) + 1, 0);
  b.length.assign(static_cast<std::size_t>(b.count) + 1, 0);
  for (int i = 1; i <= b.count; ++i) {
    const int length = static_cast<int>(ItemText(TableText(Titles, i)).size());
    b.length[static_cast<std::size_t>(i)] = length;
    b.column[static_cast<std::size_t>(i)] = i == 1 ? 1 + Gap : b.column[static_cast<std::size_t>(i) - 1] + b.length[static_cast<std::size_t>(i) - 1] + Gap;
    total += length;
  }
  if (b.count * Gap + Gap + total > kScreenColumns) {
    QPrint("Horizontal Menu is too big", 12, 27, 0 + 16 * 7);
    return;
  }
  b.mouseOn = MouseOn;
  b.hotColour = HotColour;
  b.barColour = BarColour;
  b.selColour = SelColour;
  b.barRow = BarRow;
  LastBar() = {BarRow, b.column, b.length};

  if (Col == 0) {
    Choose(b, BarImage, ShowHotKeys, BarIndex, Col);
    return;
  }
  if (Col == kNoSelectionMode) {
    Col = 0;
    b.current = 0;
    Draw(b, BarImage, ShowHotKeys, BarIndex, Col);
    return;
  }
  if (b.count == 0) {
    Col = 0;
    BarIndex = 0;
    return;
  }
  if (BarIndex > b.count) BarIndex = 1;
  if (BarIndex < 1) BarIndex = b.count;
  b.current = BarIndex;
  Draw(b, BarImage, ShowHotKeys, BarIndex, Col);
}

void BarTitleAt(const int& Row, int& Column, int& Index) {
  Index = 0;
  if (Row < 1 || Row > 25 || Column < 1 || Column > kScreenColumns) return;
  if (Blank(ScreenChar(Row, Column))) {
    int found = 0;
    for (int d = 1; d < kScreenColumns && found == 0; ++d) {
      if (Column + d <= kScreenColumns && !Blank(ScreenChar(Row, Column + d))) found = Column + d;
      else if (Column - d >= 1 && !Blank(ScreenChar(Row, Column - d))) found = Column - d;
    }
    if (found == 0) return;  // the row holds no text
    Column = found;
  }
  const BarLayout& bar = LastBar();
  if (bar.row != Row) {
    Index = TitleFromScreen(Row, Column);
    return;
  }
  for (std::size_t i = 1; i < bar.column.size(); ++i)
    if (bar.column[i] <= Column && Column < bar.column[i] + bar.length[i]) Index = static_cast<int>(i);
}
