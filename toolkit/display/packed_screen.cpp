#include "toolkit/display/packed_screen.h"

#include <algorithm>

namespace slb {
namespace {

// CP437 small letters with a capital form, and those capitals.
constexpr unsigned char kSmall[] = {0x84, 0x94, 0x81, 0x82, 0xA4, 0x86, 0x87};
constexpr unsigned char kCapital[] = {0x8E, 0x99, 0x9A, 0x90, 0xA5, 0x8F, 0x80};

unsigned char Capital(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  for (std::size_t i = 0; i < sizeof kSmall; ++i)
    if (c == kSmall[i]) return kCapital[i];
  return c;
}

}  // namespace

bool ValidRectangle(int top, int left, int bottom, int right) {
  return top >= 1 && top <= bottom && bottom <= 25 && left >= 1 && left <= right && right <= 80;
}

std::string NormaliseScreenName(const std::string& name) {
  std::string out = name;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  for (char& c : out) c = static_cast<char>(Capital(static_cast<unsigned char>(c)));
  return out;
}

std::string StoredName(const char* field) {
  std::string name(field, kNameBytes);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t DoubleWord(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void PutWord(std::string& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>(value >> 8);
}

void PutDoubleWord(std::string& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void DecodePacked(int top, int left, int bottom, int right, const std::uint16_t* data,
                  std::size_t words, DecodeResult& result) {
  result = DecodeResult{};
  if (!ValidRectangle(top, left, bottom, right)) return;
  std::size_t pos = 0;
  // Past the data the buffer holds zero words.
  auto next = [&]() -> std::uint16_t {
    const std::uint16_t w = (data != nullptr && pos < words) ? data[pos] : 0;
    ++pos;
    return w;
  };
  const int width = right - left + 1;
  result.spans.reserve(static_cast<std::size_t>(width * (bottom - top + 1)));
  for (int row = top; row <= bottom; ++row) {
    int done = 0;
    while (done < width) {
      const std::size_t at = pos;
      std::uint16_t cell = next();
      int count = 1;
      if (cell == kRunMarker) {
        const int n = static_cast<signed char>(next() & 0xFF);
        if (n < 1 || n > kMaxRun) {
          result.stopped = true;
          result.stopWord = at;
          result.wordsUsed = pos;
          return;
        }
        cell = next();
        count = n;
        if (count > width - done) {
          result.runPastRowEnd = true;
          count = width - done;
        }
      }
      result.spans.push_back({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(left + done),
                              static_cast<std::uint8_t>(count), cell});
      done += count;
    }
  }
  result.wordsUsed = pos;
}

void PaintSpans(const std::vector<CellSpan>& spans, std::string& image) {
  image.resize(4000, '\0');
  for (const CellSpan& s : spans) {
    std::size_t at = (static_cast<std::size_t>(s.row - 1) * 80 + static_cast<std::size_t>(s.column - 1)) * 2;
    for (int i = 0; i < s.count && at + 1 < image.size(); ++i, at += 2) {
      image[at] = static_cast<char>(s.cell & 0xFF);
      image[at + 1] = static_cast<char>(s.cell >> 8);
    }
  }
}

std::vector<std::uint16_t> PackCells(const std::vector<std::uint16_t>& cells, int width) {
  std::vector<std::uint16_t> out;
  if (width < 1) return out;
  out.reserve(cells.size());
  for (std::size_t rowStart = 0; rowStart < cells.size(); rowStart += static_cast<std::size_t>(width)) {
    const std::size_t rowEnd = std::min(cells.size(), rowStart + static_cast<std::size_t>(width));
    std::size_t i = rowStart;
    while (i < rowEnd) {
      std::size_t j = i + 1;
      while (j < rowEnd && cells[j] == cells[i] && j - i < static_cast<std::size_t>(kMaxRun)) ++j;
      const std::size_t n = j - i;
      if (n >= 4 || cells[i] == kRunMarker) {
        out.push_back(kRunMarker);
        out.push_back(static_cast<std::uint16_t>(n));
        out.push_back(cells[i]);
        i = j;
      } else {
        out.push_back(cells[i]);
        ++i;
      }
    }
  }
  return out;
}

}  // namespace slb
