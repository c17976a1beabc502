// PullDownMenu: a one-line bar of titles; returns the chosen title's number
// and column. BarTitleAt: which bar title is shown at (or nearest to) a cell.
#pragma once

#include <string>

#include "toolkit/text_table.h"

// Col on entry: 0 interactive, 99 draw with no title current and return,
// anything else: make BarIndex current (wrapping), draw, return its column.
void PullDownMenu(const TextTable& Titles, std::string& BarImage, int& ShowHotKeys, const int& MouseOn,
                  int& BarIndex, const int& HotColour, const int& BarColour, const int& SelColour,
                  const int& BarRow, const int& Gap, int& Col);

void BarTitleAt(const int& Row, int& Column, int& Index);
