// The screen statements of the language run-time the program was written
// in: the current colour, clearing the screen, and printing at the cursor.
// They write into the text page like the BIOS teletype output does.
#pragma once

#include <string>

namespace pc {

// COLOR fg, bg: the attribute of later clears and prints. A foreground of 16
// or more sets the blink bit; the background's bit 3 lands in bit 7.
void SetColour(int foreground, int background);
// CLS: every cell blank in the current colour, cursor to 1,1.
void ClearScreen();
// LOCATE row, column (1-based).
void Locate(int row, int column);
// PRINT text; (no line end): writes at the cursor in the current colour and
// moves the cursor on; at the end of row 25 the page scrolls up.
void PrintText(const std::string& text);
// PRINT text (with a line end): as above, then to column 1 of the next row.
void PrintLine(const std::string& text);

}  // namespace pc
