#include "toolkit/input/keyboard.h"

#include "platform/pc.h"
#include "toolkit/display/video.h"

int KeyCode(const std::string& Key) {
  if (Key.empty()) return 0;
  if (Key.size() >= 2) return -static_cast<int>(static_cast<unsigned char>(Key[1]));
  return static_cast<unsigned char>(Key[0]);
}

bool KeyWaiting() { return pc::KeyWaiting(); }

int ReadKeyCode() { return KeyCode(pc::ReadKey()); }

char AltLetter(int Code) {
  static const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const int kFirst[] = {16, 30, 44};
  const int scan = -Code;
  for (int r = 0; r < 3; ++r) {
    const int n = static_cast<int>(std::char_traits<char>::length(kRows[r]));
    if (scan >= kFirst[r] && scan < kFirst[r] + n) return kRows[r][scan - kFirst[r]];
  }
  return 0;
}

int InsertOn() { return (pc::ShiftStatus() & 0x80) ? 1 : 0; }
int AltDown() { return (pc::ShiftStatus() & 0x08) ? 1 : 0; }
int CtrlDown() { return (pc::ShiftStatus() & 0x04) ? 1 : 0; }
int LeftShiftDown() { return (pc::ShiftStatus() & 0x02) ? 1 : 0; }
int RightShiftDown() { return (pc::ShiftStatus() & 0x01) ? 1 : 0; }

int LockKeyHeld() {
  const std::uint16_t flags = pc::BiosDataWord(0x18);
  if (flags == 0x20 || flags == 0x40) {
    pc::Pause(0.1);
    return 1;
  }
  return 0;
}

void ShowLockStatus(const int& Row, const int& Col, const int& ClearColour, const int& TextColour) {
  const std::uint16_t status = pc::ShiftStatus();
  QPrint(std::string(10, ' '), Row, Col, ClearColour);
  if (status & 0x40) QPrint(" CAPS ", Row, Col, TextColour);
  if (status & 0x20) QPrint(" NUM ", Row, Col + 5, TextColour);
}
