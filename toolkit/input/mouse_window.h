// The mouse limit window shared by the application and the menu engines: the
// engines act on the mouse only while MouseTop < row < MouseBottom and
// MouseLeft < column < MouseRight.
#pragma once

extern int MouseTop;
extern int MouseBottom;
extern int MouseLeft;
extern int MouseRight;

inline bool InsideMouseWindow(int row, int column) {
  return MouseTop < row && row < MouseBottom && MouseLeft < column && column < MouseRight;
}
