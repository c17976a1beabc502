#include "toolkit/input/line_input.h"

#include "platform/pc.h"
#include "toolkit/display/video.h"
#include "toolkit/input/cell_colour.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/mouse.h"

namespace {

constexpr int kMouseClick = -255;

// The field as first shown: the text without its trailing blanks, then fill
// characters up to the width. Start is the cursor column's offset.
std::string FieldFromText(const std::string& Text, char Fill, int& Start) {
  const auto last = Text.find_last_not_of(' ');
  const std::string kept = last == std::string::npos ? std::string() : Text.substr(0, last + 1);
  Start = static_cast<int>(kept.size());
  return kept + std::string(Text.size() - kept.size(), Fill);
}

// Offset just after the last character that is not the fill character.
int EndOfText(const std::string& Field, char Fill) {
  const auto last = Field.find_last_not_of(Fill);
  return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

// What the field gives back: trailing fill characters, then leading blanks
// removed, padded with blanks to the width.
std::string TextFromField(const std::string& Field, char Fill) {
  std::string t = Field.substr(0, static_cast<std::size_t>(EndOfText(Field, Fill)));
  const auto first = t.find_first_not_of(' ');
  t = first == std::string::npos ? std::string() : t.substr(first);
  t.resize(Field.size(), ' ');
  return t;
}

void ShowTextCursor(int Row, int Column, int Offset, int Width) {
  if (Offset >= Width) {
    pc::ShowCursor(false);
    return;
  }
  pc::SetCursorPosition(Row, Column + Offset);
  // Insert flag clear: insert with an underline; set: overwrite with a block.
  if (InsertOn()) {
    pc::SetCursorShape(0, 13);
  } else {
    pc::SetCursorShape(11, 12);
  }
  pc::ShowCursor(true);
}

char ApplyCaseRule(const std::string& Allowed, char c) {
  if (Allowed.empty()) return c;
  if (Allowed[0] == 24 && c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  if (Allowed[0] == 25 && c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  return c;
}

// Waits for a key; a left click meanwhile ends the field at the pointer.
int WaitFieldKey(const int& MouseOn, int& MouseRow, int& MouseCol) {
  for (;;) {
    if (KeyWaiting()) return ReadKeyCode();
    if (MouseOn == 0) continue;
    MouseShow();
    int rightDown = 0, leftDown = 0, row = 0, col = 0;
    MouseStatus(rightDown, leftDown, row, col);
    if (leftDown && MouseLeftClick()) {
      MouseRow = row;
      MouseCol = col;
      return kMouseClick;
    }
  }
}

}  // namespace

void LineInput(const std::string& Allowed, std::string& Text, const int& MouseOn, int& MouseRow,
               int& MouseCol, const int& FillChar, const int& Row, const int& Col, int& ExitKey,
               const int& Attr) {
  int fore = 0, back = 0;
  SplitAttribute(Attr, fore, back);
  const int attr = ColourAttribute(fore, back);
  const char fill = static_cast<char>(FillChar);
  const int width = static_cast<int>(Text.size());
  auto redraw = [&](const std::string& field) {
    if (MouseOn) MouseHide();
    QPrint(field, Row, Col, attr);
  };

  if (MouseOn) MouseHide();
  pc::SetCursorPosition(Row, Col);
  int cursor = 0;  // offset from Col, 0 .. width
  std::string field = FieldFromText(Text, fill, cursor);
  redraw(field);
  if (ExitKey == 255) return;

  for (;;) {
    ShowTextCursor(Row, Col, cursor, width);
    ExitKey = WaitFieldKey(MouseOn, MouseRow, MouseCol);
    const int key = ExitKey;
    if (key == keys::kEnter || key == keys::kTab || key == keys::kUp || key == keys::kDown || key == kMouseClick) {
      Text = TextFromField(field, fill);
      return;
    }
    if (key == keys::kEsc) {
      int unused = 0;
      redraw(FieldFromText(Text, fill, unused));
      return;
    }
    const bool inside = cursor < width;
    if (key == keys::kBackspace) {
      if (cursor > 0) {
        field.erase(static_cast<std::size_t>(cursor - 1), 1);
        field += fill;
        --cursor;
        redraw(field);
      }
    } else if (key == keys::kHome) {
      cursor = 0;
    } else if (key == keys::kEnd) {
      cursor = EndOfText(field, fill);
    } else if (key == keys::kLeft) {
      if (cursor > 0) --cursor;
    } else if (key == keys::kRight) {
      if (cursor < EndOfText(field, fill)) ++cursor;
    } else if (key == keys::kInsert) {
      // The shape follows the toggle when the cursor is shown again.
    } else if (key == keys::kDelete) {
      if (inside) {
        field.erase(static_cast<std::size_t>(cursor), 1);
        field += fill;
        redraw(field);
      }
    } else if (key >= 32 && key <= 254) {
      if (!inside) continue;
      const char c = ApplyCaseRule(Allowed, static_cast<char>(key));
      if (Allowed.find(c) == std::string::npos) continue;
      if (InsertOn()) {
        field[static_cast<std::size_t>(cursor)] = c;
      } else {
        field.insert(static_cast<std::size_t>(cursor), 1, c);
        field.pop_back();
      }
      redraw(field);
      ++cursor;
    } else {
      pc::Beep();
    }
  }
}
