// Mouse driver services in text cells, and the click tests: a click is a
// press found at one poll and released 0.05 s later.
#pragma once

int MouseReset();  // nonzero (-1) with a driver, 0 without
void MouseShow();
void MouseHide();
// Flags are only ever set (callers clear them first); Row, Col are cells.
void MouseStatus(int& RightDown, int& LeftDown, int& Row, int& Col);
void MouseSetPos(const int& Row, const int& Col);
int MouseLeftClick();
int MouseRightClick();
int MouseBothClick();
int MouseMiddleClick();
