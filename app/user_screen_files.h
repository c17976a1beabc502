// Screen files that users add to the current directory: raw screen images
// (*.BIN) and memory images with a 7-byte header (*.BSV).
#pragma once

#include <cstdint>
#include <string>

// The first 4000 bytes of a raw screen image; a shorter file leaves its
// missing cells blank (character 0, attribute 0). Raises DosError.
std::string ReadBinaryScreen(const std::string& FileName);

// Loads a memory image into the text page at Segment: marker FDh, then the
// saved segment (ignored), the offset in the page and the number of data
// bytes, little-endian words. Data that would reach past the 80 x 25 page is
// cut off there. A file without the marker raises DosError 54.
void LoadMemoryImage(const std::string& FileName, std::uint16_t Segment);
