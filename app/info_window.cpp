// The info window over a card screen: the usual port addresses and
// interrupt lines in a box the user slides around to see the drawing below.
#include <array>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/cp437.h"
#include "platform/pc.h"
#include "toolkit/display/video.h"
#include "toolkit/input/frames.h"
#include "toolkit/input/mouse.h"
#include "toolkit/input/move_window.h"

namespace {

constexpr std::string_view kTitle = "Use ↑↓↔ to Move Window"_cp;
constexpr int kTop = 5, kLeft = 25, kBottom = 15, kRight = 54;
constexpr int kAttr = 31;  // white on blue

struct InfoLine {
  int row, column;
  std::string_view text;
};
constexpr std::array<InfoLine, 8> kInfoLines = {{
    {6, 30, "COMMON PORT ADDRESSES"},
    {7, 28, "COM1 - 3F8  NORMALLY IRQ4"},
    {8, 28, "COM2 - 2F8  NORMALLY IRQ3"},
    {9, 28, "COM3 - 3E8  NORMALLY IRQ4"},
    {10, 28, "COM4 - 2E8  NORMALLY IRQ3"},
    {15, 27, "<< HIT ENTER/ESC TO EXIT >>"},  // on the bottom border
    {12, 31, "LPT1: 378  IRQ7"},
    {13, 31, "LPT2: 278  IRQ5"},
}};

}  // namespace

void InfoWindow() {
  if (MousePresent) MouseHide();
  // The active text page (B000h on a monochrome adapter), so that the
  // window works on either display.
  const std::uint16_t segment = TextPageSegment();
  std::string page(static_cast<std::size_t>(pc::kPageBytes), '\0');
  pc::ReadVideo(segment, 0, page.data(), pc::kPageBytes);

  DrawBox(std::string(kTitle), kTop, kLeft, kBottom, kRight, kAttr, 0, 1);
  pc::Pause(0.5);
  for (const InfoLine& line : kInfoLines) QPrint(std::string(line.text), line.row, line.column, kAttr);

  std::string window;
  SaveScreenArea(window, kTop, kLeft, kBottom, kRight, 0);
  int top = kTop, left = kLeft;
  MoveWindow(page, window, top, left);

  pc::Pause(0.5);
  if (MousePresent) MouseHide();
  pc::WriteVideo(segment, 0, page.data(), pc::kPageBytes);  // removes the box wherever it stands
}
