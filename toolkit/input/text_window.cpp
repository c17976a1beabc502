#include "toolkit/input/text_window.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/pc.h"
#include "toolkit/display/video.h"
#include "toolkit/input/cell_colour.h"
#include "toolkit/input/frames.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"

namespace {

constexpr std::string_view kCloseButton = "[■]"_cp;

// Half of Twice, rounded to the nearest integer, exact halves to the even one.
int HalfToEven(int Twice) {
  const int lower = Twice >= 0 ? Twice / 2 : -((-Twice + 1) / 2);  // floor
  if (Twice % 2 == 0) return lower;
  return (lower % 2 == 0) ? lower : lower + 1;
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

// Waits until a key (consumed) or a click that closes the window.
void WaitToClose(const int& MouseOn, int Top, int Left, int Bottom, int Right) {
  for (;;) {
    if (KeyWaiting()) {
      ReadKeyCode();
      return;
    }
    if (MouseOn == 0) continue;
    MouseShow();
    int rightDown = 0, leftDown = 0, row = 0, col = 0;
    MouseStatus(rightDown, leftDown, row, col);
    if (leftDown == 0 || !MouseLeftClick()) continue;
    // Column Left + 2 holds the close button's square: it closes on the
    // border rows only, and nowhere else in that column.
    if (col == Left + 2) {
      if (row == Top || row == Bottom) return;
    } else if (row < Top || row > Bottom || col < Left || col > Right) {
      return;
    }
  }
}

}  // namespace

void TextWindow(const TextTable& Lines, const std::string& Title, const int& Pause, const int& MouseOn,
                const int& Align, int& Top, int& Left, const int& TextColour, const int& BoxAttr,
                const int& Shadow, const int& FrameStyle) {
  int fore = 0, back = 0;
  SplitAttribute(BoxAttr, fore, back);
  if (MouseOn) MouseHide();

  const int count = CountItems(Lines);
  int longest = 0;
  for (int k = 1; k <= count; ++k) longest = std::max(longest, static_cast<int>(Lines[static_cast<std::size_t>(k)].size()));
  const int inner = longest + 1;

  if (Align == 1 || Align == 3) {
    // Left = 40 - (I + 2) / 2 rounded half to even; Top = (25 - N) \ 2.
    Left = HalfToEven(80 - (inner + 2));
    Top = (25 - count) / 2;
  }
  const int right = Left + inner + 2;
  const int bottom = Top + count + 1;

  std::string saved;
  SaveScreenArea(saved, Top, Left, bottom, right, Shadow);
  DrawBox(Title, Top, Left, bottom, right, BoxAttr, Shadow, FrameStyle);

  if (MouseOn && Pause == 0) {
    const bool onTop = Title.empty() || right - Left >= 16 + static_cast<int>(Title.size());
    QPrint(std::string(kCloseButton), onTop ? Top : bottom, Left + 1, ColourAttribute(fore, back));
  }

  const int textAttr = ColourAttribute(TextColour, back);
  const bool centred = Align == 2 || Align == 3;
  for (int k = 1; k <= count; ++k) {
    const std::string& line = Lines[static_cast<std::size_t>(k)];
    const int length = static_cast<int>(line.size());
    std::string shown;
    if (centred) {
      const int p = inner + 1 - length;
      shown = Blanks(p / 2) + line + Blanks(p - p / 2);
    } else {
      shown = " " + line + Blanks(inner - length);
    }
    QPrint(shown, Top + k, Left + 1, textAttr);
  }

  if (Pause != 0) {
    pc::Pause(Pause);
  } else {
    WaitToClose(MouseOn, Top, Left, bottom, right);
  }

  if (MouseOn) MouseHide();
  RestoreScreenArea(saved, Top, Left);
}
