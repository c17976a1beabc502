// Keyboard services in the toolkit's key codes: an ordinary key is its
// character code (1-255), an extended key minus its scan code.
#pragma once

#include <string>

namespace keys {
inline constexpr int kEnter = 13, kEsc = 27, kSpace = 32, kTab = 9, kBackspace = 8;
inline constexpr int kF1 = -59, kHome = -71, kUp = -72, kPgUp = -73, kLeft = -75, kRight = -77,
                     kEnd = -79, kDown = -80, kPgDn = -81, kInsert = -82, kDelete = -83,
                     kCtrlPgUp = -132, kCtrlPgDn = -118;
}  // namespace keys

// The code of a key string: one character its code, two characters minus
// the second one's code.
int KeyCode(const std::string& Key);
bool KeyWaiting();
// Reads a key (waiting if none) and gives its code.
int ReadKeyCode();
// The letter of an Alt + letter code (-16 ... -50) by the keyboard-row table,
// or 0.
char AltLetter(int Code);

int InsertOn();
int AltDown();
int CtrlDown();
int LeftShiftDown();
int RightShiftDown();
int LockKeyHeld();
// A 10-cell CAPS / NUM field.
void ShowLockStatus(const int& Row, const int& Col, const int& ClearColour, const int& TextColour);
