// VerticalMenu: a framed vertical list with a highlight bar, scrolling with a
// scroll bar when longer than MaxRows, optional tagging, optional centring.
#pragma once

#include <string>

#include "toolkit/text_table.h"

// Items is changed only while the call runs (a tag column in front of each
// item); the caller gets its texts back unchanged, trailing blanks included.
void VerticalMenu(TextTable& Items, const TextTable& HelpLines, std::string& Result, const int& MouseOn,
                  const int& MaxRows, const int& TagChar, const int& Centre, const int& HotColour,
                  const int& HelpColour1, const int& HelpColour2, const int& BarColour, const int& BoxColour,
                  int& Row, int& Col, const int& Shadow, const int& FrameStyle);
