// TextWindow: a framed box sized to its lines; waits for a key or click (or
// Pause seconds) and restores the screen under it.
#pragma once

#include <string>

#include "toolkit/text_table.h"

// Align: 1 centre the box, 2 centre each line, 3 both.
void TextWindow(const TextTable& Lines, const std::string& Title, const int& Pause, const int& MouseOn,
                const int& Align, int& Top, int& Left, const int& TextColour, const int& BoxAttr,
                const int& Shadow, const int& FrameStyle);
