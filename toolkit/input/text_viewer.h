// ViewTextFile: a text file (its first 32000 bytes) in a framed window,
// scrolled with keys and mouse until Esc or a click outside.
#pragma once

#include <string>

void ViewTextFile(const std::string& FileName, const int& MouseOn, const int& TextColour, const int& Top,
                  const int& Left, const int& Bottom, const int& Right, const int& BoxAttr,
                  const int& Shadow, const int& FrameStyle);
