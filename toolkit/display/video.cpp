#include "toolkit/display/video.h"

#include <algorithm>
#include <cstring>

#include "platform/pc.h"

std::uint16_t CrtSegment() {
  return (pc::BiosDataByte(0x63) == 0xB4) ? pc::kMonoSegment : pc::kColourSegment;
}

void QPrint(const std::string& Text, int Row, int Col, int Attribute) {
  if (Text.empty()) return;
  const int columns = pc::BiosDataByte(0x4A);
  const std::uint16_t segment = CrtSegment();
  // Offsets before the page start are outside it and ignored, like those past its end.
  long offset = (static_cast<long>(Row - 1) * columns + (Col - 1)) * 2;
  std::size_t first = 0;
  if (offset < 0) {
    first = static_cast<std::size_t>(-offset / 2);
    if (first >= Text.size()) return;
    offset = 0;
  }
  // The cells go to the page in one write: a viewer line is one copy, not 160
  // stores. The whole length is asked for, so that a tail past the page end is
  // refused there as it would be cell by cell.
  const auto attr = static_cast<std::uint8_t>(Attribute & 0xFF);
  const std::size_t wanted = Text.size() - first;
  std::uint8_t cells[pc::kPageBytes];
  const std::size_t room = offset < pc::kPageBytes ? static_cast<std::size_t>(pc::kPageBytes - offset) / 2 : 0;
  const std::size_t n = std::min(wanted, room);
  const char* text = Text.data() + first;
  for (std::size_t i = 0; i < n; ++i) {
    cells[2 * i] = static_cast<std::uint8_t>(text[i]);
    cells[2 * i + 1] = attr;
  }
  pc::WriteVideo(segment, static_cast<std::uint32_t>(offset), cells, static_cast<std::uint32_t>(2 * wanted));
}

void SplitAttribute(const int& Attribute, int& Fore, int& Back) {
  Fore = Attribute & 15;
  Back = ((Attribute - Fore) / 16) & 255;
}

namespace {

// Hercules cards toggle bit 7 of the status port with their vertical sync;
// an MDA never does. Watched for one whole tick after the tick byte changes.
int HerculesTest() {
  const std::uint16_t status = static_cast<std::uint16_t>(pc::BiosDataWord(0x63) + 6);
  const std::uint8_t first = pc::InPort(status) & 0x80;
  const std::uint8_t tick = pc::BiosDataByte(0x6C);
  bool changed = false;
  while (pc::BiosDataByte(0x6C) == tick) {
    if ((pc::InPort(status) & 0x80) != first) changed = true;
  }
  const std::uint8_t next = pc::BiosDataByte(0x6C);
  while (pc::BiosDataByte(0x6C) == next) {
    if ((pc::InPort(status) & 0x80) != first) changed = true;
  }
  return changed ? 2 : 1;
}

}  // namespace

void GetVideoAdapter(int& Adapter, int& Mono) {
  int active = 0;
  if (pc::BiosDisplayCombination(active)) {
    if (active == 1) {
      Adapter = HerculesTest();
      Mono = 1;
    } else if (active == 2) {
      Adapter = 3;
      Mono = 0;
    } else if (active == 0 || (active >= 3 && active <= 5)) {
      Adapter = 4;
      Mono = active & 1;
    } else if (active >= 6 && active <= 8) {
      Adapter = 6;
      Mono = active & 1;
    } else {
      Adapter = 5;
      Mono = active & 1;
    }
    return;
  }
  int bh = 0;
  if (pc::BiosEgaInformation(bh)) {
    Adapter = 4;
    Mono = bh;
    return;
  }
  if (pc::BiosDataWord(0x63) == 0x3D4) {
    Adapter = 3;
    Mono = 0;
    return;
  }
  Adapter = HerculesTest();
  Mono = 1;
}

std::uint16_t VideoSegment() {
  return pc::BiosDataByte(0x49) == 7 ? pc::kMonoSegment : pc::kColourSegment;
}

void RetraceDelay(const int& Count) {
  for (int i = 0; i < Count; ++i) {
    while ((pc::InPort(0x3DA) & 0x08) == 0) {
    }
  }
}
