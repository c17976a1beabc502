// LineInput: one line of filtered text in a fixed-width field.
#pragma once

#include <string>

// ExitKey: IN 255 = only draw the field; OUT 13, 9, -72, -80, 27 or -255
// (a left mouse click, at MouseRow, MouseCol).
void LineInput(const std::string& Allowed, std::string& Text, const int& MouseOn, int& MouseRow,
               int& MouseCol, const int& FillChar, const int& Row, const int& Col, int& ExitKey,
               const int& Attr);
