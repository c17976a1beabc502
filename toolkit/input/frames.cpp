#include "toolkit/input/frames.h"

#include <cstdio>

#include "platform/pc.h"
#include "toolkit/display/video.h"

FrameChars FrameStyleChars(int FrameStyle) {
  switch (FrameStyle) {
    case 1: return {218, 191, 192, 217, 196, 179, 180, 195};
    case 2: return {201, 187, 200, 188, 205, 186, 181, 198};
    case 3: return {213, 184, 212, 190, 205, 179, 181, 198};
    case 4: return {214, 183, 211, 189, 196, 186, 180, 195};
    default: return {32, 32, 32, 32, 32, 32, 32, 32};
  }
}

namespace {

std::string Run(std::uint8_t c, int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), static_cast<char>(c)) : std::string(); }

std::uint16_t SavedAreaSegment() {
  int adapter = 0, mono = 0;
  GetVideoAdapter(adapter, mono);
  return mono ? pc::kMonoSegment : pc::kColourSegment;
}

}  // namespace

void DrawBox(const std::string& Title, const int& Top, const int& Left, const int& Bottom,
             const int& Right, const int& Attribute, const int& Shadow, const int& FrameStyle) {
  int fore = 0, back = 0;
  SplitAttribute(Attribute, fore, back);
  const int attr = fore + 16 * back;
  const FrameChars f = FrameStyleChars(FrameStyle);
  const int inner = Right - Left - 1;

  std::string top(1, static_cast<char>(f.topLeft));
  if (Title.empty()) {
    top += Run(f.horizontal, inner);
  } else {
    const std::string framed = " " + Title + " ";
    const int p = inner - (static_cast<int>(framed.size()) + 2);
    top += Run(f.horizontal, p / 2);
    top += static_cast<char>(f.titleLeft);
    top += framed;
    top += static_cast<char>(f.titleRight);
    top += Run(f.horizontal, p - p / 2);
  }
  top += static_cast<char>(f.topRight);
  QPrint(top, Top, Left, attr);

  std::string middle(1, static_cast<char>(f.vertical));
  middle += Run(' ', inner);
  middle += static_cast<char>(f.vertical);
  for (int r = Top + 1; r <= Bottom - 1; ++r) QPrint(middle, r, Left, attr);

  std::string bottom(1, static_cast<char>(f.bottomLeft));
  bottom += Run(f.horizontal, inner);
  bottom += static_cast<char>(f.bottomRight);
  QPrint(bottom, Bottom, Left, attr);

  if (Shadow == 1) {
    const std::uint16_t seg = CrtSegment();
    auto darken = [seg](int r, int c) {
      if (r < 1 || r > 25 || c < 1 || c > 80) return;
      pc::PokeVideo(seg, CellOffset(r, c) + 1, 7);
    };
    for (int r = Top + 1; r <= Bottom + 1; ++r) {
      darken(r, Right + 1);
      darken(r, Right + 2);
    }
    for (int c = Left + 2; c <= Right + 1; ++c) darken(Bottom + 1, c);
  }
}

void SaveScreenArea(std::string& Buffer, const int& Top, const int& Left, const int& Bottom,
                    const int& Right, const int& Shadow) {
  const std::uint16_t seg = SavedAreaSegment();
  const int right = Shadow == 1 ? Right + 2 : Right;
  const int bottom = Shadow == 1 ? Bottom + 1 : Bottom;
  const int w = (right - Left) * 2 + 2;
  char field[8];
  std::snprintf(field, sizeof field, "%3d", w);
  Buffer.assign(field);
  for (int r = Top; r <= bottom; ++r) {
    const long start = static_cast<long>(r - 1) * 160 + (Left - 1) * 2;
    for (int i = 0; i < w; ++i) {
      const long off = start + i;
      Buffer += static_cast<char>(off >= 0 ? pc::PeekVideo(seg, static_cast<std::uint32_t>(off)) : 0);
    }
    Buffer += static_cast<char>(255);
  }
}

void RestoreScreenArea(const std::string& Buffer, const int& Top, const int& Left) {
  if (Buffer.size() < 3) return;
  int w = 0;
  for (int i = 0; i < 3; ++i)
    if (Buffer[i] >= '0' && Buffer[i] <= '9') w = w * 10 + (Buffer[i] - '0');
  if (w <= 0) return;
  const std::uint16_t seg = SavedAreaSegment();
  const std::size_t rows = (Buffer.size() - 3) / static_cast<std::size_t>(w + 1);
  for (std::size_t k = 0; k < rows; ++k) {
    const long start = static_cast<long>(Top - 1 + static_cast<int>(k)) * 160 + (Left - 1) * 2;
    const std::size_t src = 3 + k * static_cast<std::size_t>(w + 1);
    for (int i = 0; i < w; ++i) {
      const long off = start + i;
      if (off >= 0) pc::PokeVideo(seg, static_cast<std::uint32_t>(off), static_cast<std::uint8_t>(Buffer[src + i]));
    }
  }
}

std::uint16_t TextPageSegment() {
  return (pc::BiosDataWord(0x63) & 0xFF) == 0xB4 ? pc::kMonoSegment : pc::kColourSegment;
}
