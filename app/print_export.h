// Print and export of a card screen: the screen is read back from the text
// page, row 2 to 25, and sent to a printer channel or written to a file,
// with the graphics characters kept (IBM graphics) or made plain (ASCII).
#pragma once

#include <string>

// "Y" while an ASCII request runs; "" otherwise.
extern std::string AsciiMode;
// The text block of the request being carried out; "" between requests.
extern std::string CaptureBuffer;

// The plain character for a code above 127 in ASCII mode: line drawing
// becomes + - | =, blocks *, dots . ; unlisted codes (and codes below 128)
// are kept.
unsigned char AsciiCharacter(unsigned char Code);

// Appends rows 2-25 of the text page to CaptureBuffer: columns 1-80 each
// ending in CR for the printer, columns 1-79 each ending in CR LF for a file.
// Code 24 becomes "^" except in an IBM-graphics export; in ASCII mode codes
// above 127 go through AsciiCharacter.
void CaptureCardScreen(bool Exporting);
