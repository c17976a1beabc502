// Writing screen libraries and reading one back whole: used by slbtool, by
// the data build and by tests that need a library of their own. Host file
// I/O only; the program itself reads libraries through screen_library.h.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/display/packed_screen.h"

namespace slb {

struct LibraryError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One screen to store. The name and description are CP437 bytes stored as
// given (padded with blanks), so that tests can store names the reader will
// never match.
struct LibraryScreen {
  std::string name;         // 1-8 bytes, not all blanks
  std::string description;  // 0-15 bytes
  int top = 1, left = 1, bottom = 25, right = 80;
  int display = 1;                    // -32768..32767
  std::vector<std::uint16_t> cells;   // the rectangle's cells, row by row
  std::vector<std::uint16_t> packed;  // if not empty, stored as it is instead
};

// The bytes of a library with these screens in this order: header word
// W = 5 N + 3, the index, a blank-name entry, then the packed data.
// Throws LibraryError for a screen that cannot be stored.
std::string BuildLibraryImage(const std::vector<LibraryScreen>& screens);

// Writes the image to path: the new file takes the old one's place only when
// it is complete, so a failure leaves the old library as it was.
void WriteFileAtomically(const std::string& path, const std::string& bytes);
void WriteLibrary(const std::string& path, const std::vector<LibraryScreen>& screens);

// An index entry read back, with the packed words the file holds for it.
struct LibraryEntry {
  int number = 0;             // position in the index, from 1
  std::string name;           // trailing blanks removed
  std::string description;    // the 15 stored bytes
  std::uint32_t position = 0; // of the data, counted from 1
  int top = 0, left = 0, bottom = 0, right = 0;
  int length = 0;             // signed, in words
  int display = 0;            // signed
  std::vector<std::uint16_t> packed;  // at most `length` words; fewer if the file ends
};

struct LibraryContents {
  int declared = 0;         // screens the header declares, (W - 3) div 5
  bool terminated = false;  // the index ends with a blank-name entry
  std::uint64_t fileBytes = 0;
  std::vector<LibraryEntry> entries;  // up to the blank-name entry
};

// Parses a library image. Throws LibraryError when it is empty.
LibraryContents ParseLibrary(const std::string& bytes);
// Reads and parses a library file (at most 16 MiB). Throws LibraryError.
LibraryContents ReadLibrary(const std::string& path);
// Reads a whole file (at most `limit` bytes). Throws LibraryError.
std::string ReadHostFile(const std::string& path, std::size_t limit);

// Whether the reader would draw the entry at all: length 1-16383 and a
// rectangle on the screen.
bool Drawable(const LibraryEntry& entry);
// The 4000-byte screen the entry draws on a zeroed page (all zero when it
// is not drawable), and how its data decoded.
std::string ScreenImage(const LibraryEntry& entry, DecodeResult& decoded);
// The entry as a screen to write again, its packed data kept word for word.
LibraryScreen ScreenFromEntry(const LibraryEntry& entry);
// The rectangle's cells of a 4000-byte image, row by row.
std::vector<std::uint16_t> CellsOfImage(const std::string& image, int top, int left, int bottom, int right);

}  // namespace slb
