// The screen library's on-disk layout and its run-length packing of cells,
// shared by the reader that draws into the page and by the tools that write,
// check and extract libraries. Nothing here touches the emulated PC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace slb {

inline constexpr int kHeaderBytes = 37;
inline constexpr int kEntryBytes = 37;
inline constexpr int kNameBytes = 8;
inline constexpr int kDescriptionBytes = 15;
// Entry field offsets.
inline constexpr int kPositionField = 23;
inline constexpr int kRectangleField = 27;
inline constexpr int kLengthField = 31;
inline constexpr int kDisplayField = 33;

// Character 26 on attribute 0 starts a run: marker, count, cell.
inline constexpr std::uint16_t kRunMarker = 0x001A;
inline constexpr int kMaxRun = 80;
// The search looks at no more than this many index entries.
inline constexpr int kMaxEntriesSearched = 101;
// Lengths above this are more than the reader sets aside memory for (a whole
// screen needs at most 2000 cells, 6000 words even if every cell were a run).
inline constexpr int kMaxLengthWords = 16383;

// 1 <= top <= bottom <= 25 and 1 <= left <= right <= 80.
bool ValidRectangle(int top, int left, int bottom, int right);

// Trailing blanks removed, a-z and the CP437 letters ä ö ü é ñ å ç in capitals.
std::string NormaliseScreenName(const std::string& name);
// A stored name: its 8 bytes without the trailing blanks (NULs are kept).
std::string StoredName(const char* field);

// Little-endian fields.
std::uint16_t Word(const std::uint8_t* p);
std::uint32_t DoubleWord(const std::uint8_t* p);
void PutWord(std::string& out, std::size_t at, std::uint16_t value);
void PutDoubleWord(std::string& out, std::size_t at, std::uint32_t value);

// Where one piece of the packed data puts its cells: `count` equal cells
// starting at row, column (both 1-based, inside the rectangle).
struct CellSpan {
  std::uint8_t row;
  std::uint8_t column;
  std::uint8_t count;
  std::uint16_t cell;
};

struct DecodeResult {
  std::vector<CellSpan> spans;  // in drawing order
  bool stopped = false;         // a run count outside 1-80 ended the drawing
  bool runPastRowEnd = false;   // a run reached past its row (clipped there)
  std::size_t wordsUsed = 0;    // words consumed, those past the data included
  std::size_t stopWord = 0;     // index of the marker whose count stopped it
};

// Decodes packed words over the rectangle the way the reader draws them:
// words past the data read as zero (character 0 on black); a run count whose
// low byte, taken as a signed byte, is outside 1-80 stops the decoding; a run
// that reaches past the end of its row is cut at the row's end. An invalid
// rectangle decodes to nothing.
void DecodePacked(int top, int left, int bottom, int right, const std::uint16_t* data,
                  std::size_t words, DecodeResult& result);

// Paints decoded spans into a 4000-byte screen image.
void PaintSpans(const std::vector<CellSpan>& spans, std::string& image);

// Packs the cells of a rectangle `width` cells wide, row by row. A run costs
// three words, so only stretches of four or more equal cells become runs,
// and a cell equal to the marker is always stored as a run; no run crosses a
// row.
std::vector<std::uint16_t> PackCells(const std::vector<std::uint16_t>& cells, int width);

}  // namespace slb
