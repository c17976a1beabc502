#include "toolkit/input/picker_draw.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/cp437.h"
#include "toolkit/display/video.h"
#include "toolkit/input/cell_colour.h"
#include "toolkit/input/frames.h"
#include "toolkit/input/picker_moves.h"

namespace {

constexpr std::array<std::string_view, 5> kButtonTexts = {" Enter ", " Esc ", " Tag All ", " UnTag All ",
                                                          " Reverse Tags "};
constexpr std::array<int, 5> kButtonColumns = {7, 18, 27, 40, 55};
constexpr std::array<int, 5> kGridColumns = {6, 20, 34, 48, 62};
constexpr int kSlotCells = 14;
constexpr int kNameCells = 12;

constexpr std::string_view kCounterFrame = "┤            ├"_cp;
constexpr std::string_view kTagHint = "[ Space Bar to Tag - UnTag ]";
constexpr std::string_view kMouseTagHint = "[ Space Bar or Left Mouse button to Tag - UnTag ]";
constexpr std::string_view kCloseMark = "[■]"_cp;
constexpr char kLowerHalf = "▄"_cp[0];
constexpr char kUpperHalf = "▀"_cp[0];
constexpr char kLeftArrow = "←"_cp[0];
constexpr char kRightArrow = "→"_cp[0];
constexpr char kTrack = "░"_cp[0];
constexpr char kThumb = "█"_cp[0];

int Fore(int attribute) {
  int fore = 0, back = 0;
  SplitAttribute(attribute, fore, back);
  return fore;
}
int Back(int attribute) {
  int fore = 0, back = 0;
  SplitAttribute(attribute, fore, back);
  return back;
}

// One name's cells: UTF-8 characters become their CP437 code (or "?");
// bytes that are no UTF-8 are shown as the CP437 glyphs they are.
std::string NameCells(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x80) {
      out += (b < 32 || b == 127) ? '?' : static_cast<char>(b);
      ++i;
      continue;
    }
    std::size_t next = i;
    const char32_t c = cp437::DecodeUtf8(name, next);
    if (c != 0xFFFFFFFF) {
      const int code = cp437::FromUnicode(c);
      out += code > 0 ? static_cast<char>(code) : '?';
      i = next;
    } else {
      out += b == 255 ? '?' : static_cast<char>(b);
      ++i;
    }
  }
  return out;
}

}  // namespace

int PickerSlotRow(int Slot, int Top) { return Top + 2 + (Slot - 1) % kPickerPageRows; }

int PickerSlotColumn(int Slot, int Shift) {
  return kGridColumns[static_cast<std::size_t>((Slot - 1) / kPickerPageRows)] - Shift;
}

int PickerSlotAt(int Row, int Col, int Top, int Shift) {
  if (Row <= Top + 1 || Row >= Top + 14 || Col <= 5 - Shift || Col >= 76 - Shift) return 0;
  const int band = (Col - (kGridColumns[0] - Shift)) / kSlotCells;
  return band * kPickerPageRows + (Row - (Top + 2)) + 1;
}

int PickerButtonAt(int Row, int Col, int Top, int Shift, bool Tagging) {
  if (Row != Top + 16) return 0;
  const int shown = Tagging ? 5 : 2;
  for (int b = 0; b < shown; ++b) {
    const int first = kButtonColumns[static_cast<std::size_t>(b)] - Shift;
    const int last = first + static_cast<int>(kButtonTexts[static_cast<std::size_t>(b)].size()) - 1;
    if (Col >= first && Col <= last) return b + 1;
  }
  return 0;
}

std::string PickerSlotText(const std::string& TaggedName) {
  if (TaggedName.empty()) return std::string(kSlotCells, ' ');
  std::string cells = NameCells(std::string_view(TaggedName).substr(1));
  if (static_cast<int>(cells.size()) > kNameCells) {
    cells.resize(kNameCells);
    cells.back() = '~';
  }
  std::string slot(1, TaggedName[0]);
  slot += cells;
  slot.resize(kSlotCells, ' ');
  return slot;
}

void DrawPickerWindow(const std::string& Title, int Top, int Shift, bool Tagging, int MouseOn,
                      int BoxColour, int Shadow, int FrameStyle) {
  DrawBox(Title, Top, 3 - Shift, Top + 18, 78 - Shift, BoxColour, Shadow, FrameStyle);
  DrawBox("", Top + 1, 5 - Shift, Top + 14, 76 - Shift, BoxColour, 0, 1);
  const int attr = ColourAttribute(Fore(BoxColour), Back(BoxColour));
  if (Tagging) {
    if (MouseOn) {
      QPrint(std::string(kMouseTagHint), Top + 18, 17 - Shift, attr);
    } else {
      QPrint(std::string(kTagHint), Top + 18, 27 - Shift, attr);
    }
  }
  if (MouseOn) QPrint(std::string(kCloseMark), Top, 4 - Shift, attr);
}

void DrawPickerButtons(int Top, int Shift, bool Tagging, int BoxColour, int ButtonColour) {
  const int shadowAttr = ColourAttribute(0, Back(BoxColour));
  const int buttonAttr = ColourAttribute(Fore(ButtonColour), Back(ButtonColour));
  const int shown = Tagging ? 5 : 2;
  for (int b = 0; b < shown; ++b) {
    const std::string text(kButtonTexts[static_cast<std::size_t>(b)]);
    const int col = kButtonColumns[static_cast<std::size_t>(b)] - Shift;
    const int length = static_cast<int>(text.size());
    QPrint(text, Top + 16, col, buttonAttr);
    QPrint(std::string(1, kLowerHalf), Top + 16, col + length, shadowAttr);
    QPrint(std::string(text.size(), kUpperHalf), Top + 17, col + 1, shadowAttr);
  }
}

void PressPickerButton(int Button, int Top, int Shift, int BoxColour, int ButtonColour) {
  if (Button < 1 || Button > 5) return;
  const std::string text(kButtonTexts[static_cast<std::size_t>(Button - 1)]);
  const int col = kButtonColumns[static_cast<std::size_t>(Button - 1)] - Shift;
  const int boxAttr = ColourAttribute(Fore(BoxColour), Back(BoxColour));
  QPrint(text, Top + 16, col + 1, ColourAttribute(Fore(ButtonColour), Back(ButtonColour)));
  QPrint(" ", Top + 16, col, boxAttr);
  QPrint(std::string(text.size(), ' '), Top + 17, col + 1, boxAttr);
}

void ShowPickerHotLetters(int Top, int Shift, int BarColour, int ButtonColour) {
  const int attr = ColourAttribute(Fore(BarColour), Back(ButtonColour));
  QPrint("T", Top + 16, kButtonColumns[2] + 1 - Shift, attr);
  QPrint("U", Top + 16, kButtonColumns[3] + 1 - Shift, attr);
  QPrint("R", Top + 16, kButtonColumns[4] + 1 - Shift, attr);
}

void DrawPickerPage(const TextTable& Names, int Count, int First, int Current, int Top, int Shift,
                    int BoxColour, int BarColour) {
  const int last = std::min(Count, First + kPickerPageSlots - 1);
  for (int item = First; item <= last; ++item) {
    const int slot = item - First + 1;
    const int attr = item == Current ? BarColour : BoxColour;
    QPrint(PickerSlotText(Names[static_cast<std::size_t>(item)]), PickerSlotRow(slot, Top),
           PickerSlotColumn(slot, Shift), attr);
  }
}

void DrawPickerCounter(int Current, int Count, int Top, int Shift, int BoxColour, int BarColour) {
  QPrint(std::string(kCounterFrame), Top + 1, 61 - Shift, BoxColour);
  const int shown = Count > 0 ? Current : 0;
  const std::string text = " " + std::to_string(shown) + " of " + std::to_string(Count) + " ";
  QPrint(text, Top + 1, 62 - Shift, ColourAttribute(Fore(BarColour), Back(BoxColour)));
}

void DrawPickerScrollBar(int Current, int Count, int Top, int Shift, int BoxColour) {
  std::string bar(kPickerPageSlots, kTrack);
  bar.front() = kLeftArrow;
  bar.back() = kRightArrow;
  bar[static_cast<std::size_t>(PickerThumb(Current, Count))] = kThumb;
  QPrint(bar, Top + 14, 11 - Shift, BoxColour);
}
