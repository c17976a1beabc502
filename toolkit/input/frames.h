// Frames, shadows and saved screen areas: every window saves the rectangle it
// covers, draws a framed box and writes the rectangle back when it closes.
#pragma once

#include <cstdint>
#include <string>

// Frame style characters: top left, top right, bottom left, bottom right,
// horizontal, vertical, title left joint, title right joint. Styles 1-4;
// any other style is all blanks.
struct FrameChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical, titleLeft, titleRight;
};
FrameChars FrameStyleChars(int FrameStyle);

void DrawBox(const std::string& Title, const int& Top, const int& Left, const int& Bottom,
             const int& Right, const int& Attribute, const int& Shadow, const int& FrameStyle);
// Buffer: 3-character width W, then per row W bytes of cells and a 255 byte.
// With Shadow 1 two more columns and one more row are saved.
void SaveScreenArea(std::string& Buffer, const int& Top, const int& Left, const int& Bottom,
                    const int& Right, const int& Shadow);
void RestoreScreenArea(const std::string& Buffer, const int& Top, const int& Left);
// B000h when the CRT controller port recorded by the BIOS is 3B4h, else B800h.
std::uint16_t TextPageSegment();
