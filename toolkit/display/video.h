// Direct video output: text straight into the page, attribute splitting,
// adapter detection, the video segment and a delay paced by the display.
#pragma once

#include <cstdint>
#include <string>

// Writes Text at Row, Col in Attribute (low byte), cell after cell through
// the linear page (no clipping at the row end); the cursor does not move.
void QPrint(const std::string& Text, int Row, int Col, int Attribute);
// Fore = Attribute AND 15, Back = the upper four bits (8-15 with bit 7 set).
void SplitAttribute(const int& Attribute, int& Fore, int& Back);
// Adapter: 1 MDA, 2 Hercules, 3 CGA, 4 EGA, 5 MCGA, 6 VGA. Mono 1 for a
// monochrome display.
void GetVideoAdapter(int& Adapter, int& Mono);
// B000h in video mode 7, B800h otherwise.
std::uint16_t VideoSegment();
// Waits for the start of vertical retrace Count times (about one frame).
void RetraceDelay(const int& Count);

// The segment QPrint uses: B000h when the CRT controller port is 3B4h.
std::uint16_t CrtSegment();
// Byte offset of row r, column c in the page.
inline std::uint32_t CellOffset(int row, int column) {
  return static_cast<std::uint32_t>(((row - 1) * 80 + (column - 1)) * 2);
}
