#include "toolkit/input/mouse_window.h"

int MouseTop = 0;
int MouseBottom = 26;
int MouseLeft = 0;
int MouseRight = 81;
