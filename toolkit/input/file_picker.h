// PickFiles: names in a large framed window, five columns of twelve a page,
// with a page counter, a scroll bar, push buttons and optional tagging.
#pragma once

#include <string>

#include "toolkit/text_table.h"

void PickFiles(TextTable& Names, std::string& Result, const std::string& Title, const int& Top,
               const int& TagChar, const int& MouseOn, const int& BoxColour, const int& BarColour,
               const int& ButtonColour, const int& Shadow, const int& FrameStyle);
