#include "toolkit/input/text_viewer.h"

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "toolkit/display/video.h"
#include "toolkit/input/cell_colour.h"
#include "toolkit/input/frames.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"
#include "toolkit/input/paths.h"
#include "toolkit/input/viewer_text.h"

namespace {

constexpr std::string_view kScrollButtons = "[◄ ▲ ▼ ►]"_cp;
constexpr std::string_view kCloseButton = "[■]"_cp;

// Waits for a key; meanwhile the mouse acts on the frame's buttons. A held
// scroll button gives one step per pass.
int WaitViewerKey(const int& MouseOn, const int& Top, const int& Left, const int& Bottom, const int& Right) {
  for (;;) {
    if (KeyWaiting()) return ReadKeyCode();
    if (MouseOn == 0) continue;
    MouseShow();
    int rightDown = 0, leftDown = 0, row = 0, col = 0;
    MouseStatus(rightDown, leftDown, row, col);
    if (leftDown == 0) continue;
    const bool inside = row >= Top && row <= Bottom && col >= Left && col <= Right;
    if (!inside || (row == Top && col == Left + 2)) {
      if (MouseLeftClick()) return keys::kEsc;
    } else if (row == Bottom) {
      if (col == Right - 3) return keys::kRight;
      if (col == Right - 5) return keys::kDown;
      if (col == Right - 7) return keys::kUp;
      if (col == Right - 9) return keys::kLeft;
    }
  }
}

}  // namespace

void ViewTextFile(const std::string& FileName, const int& MouseOn, const int& TextColour, const int& Top,
                  const int& Left, const int& Bottom, const int& Right, const int& BoxAttr,
                  const int& Shadow, const int& FrameStyle) {
  int fore = 0, back = 0;
  SplitAttribute(BoxAttr, fore, back);
  const bool found = pc::FileExists(FileName);
  if (MouseOn) MouseHide();
  if (!found) return;

  std::string dir, title;
  SplitPath(FileName, dir, title);
  const std::string text = PrepareViewerText(pc::ReadWholeFile(FileName, kViewerTextLimit));
  const int rows = Bottom - Top - 1;
  const int width = Right - Left - 3;
  if (static_cast<int>(title.size()) >= width - 6) title.clear();

  std::string saved;
  SaveScreenArea(saved, Top, Left, Bottom, Right, Shadow);
  DrawBox(title, Top, Left, Bottom, Right, BoxAttr, Shadow, FrameStyle);
  const int frameAttr = ColourAttribute(fore, back);
  if (MouseOn) {
    QPrint(std::string(kScrollButtons), Bottom, Right - 10, frameAttr);
    QPrint(std::string(kCloseButton), Top, Left + 1, frameAttr);
  }
  const int textAttr = ColourAttribute(TextColour, back);

  int topPos = 1;
  int offset = 0;
  for (;;) {
    if (MouseOn) MouseHide();
    const int below = DrawViewerLines(text, topPos, offset, Top + 1, Left + 2, rows, width, textAttr);
    const int effect = ViewerKey(text, WaitViewerKey(MouseOn, Top, Left, Bottom, Right), rows, below, topPos, offset);
    if (effect == 27) break;
    if (effect == 0) pc::Beep();
  }

  if (MouseOn) MouseHide();
  RestoreScreenArea(saved, Top, Left);
}
