// Loading the two kinds of user screen file into a screen image or the page.
#include "app/user_screen_files.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/pc.h"

namespace {

constexpr int kHeaderBytes = 7;
constexpr unsigned char kMemoryImageMarker = 0xFD;

std::uint32_t Word(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::string ReadBinaryScreen(const std::string& FileName) {
  std::string image(static_cast<std::size_t>(pc::kPageBytes), '\0');
  const int file = pc::OpenFile(FileName, pc::FileMode::Read);
  try {
    pc::ReadFile(file, image.data(), pc::kPageBytes);
  } catch (...) {
    pc::CloseFile(file);
    throw;
  }
  pc::CloseFile(file);
  return image;
}

void LoadMemoryImage(const std::string& FileName, std::uint16_t Segment) {
  const int file = pc::OpenFile(FileName, pc::FileMode::Read);
  try {
    unsigned char header[kHeaderBytes] = {};
    const std::uint32_t got = pc::ReadFile(file, header, kHeaderBytes);
    if (got < kHeaderBytes || header[0] != kMemoryImageMarker) throw pc::DosError(pc::err::kBadFileMode);
    const std::uint32_t offset = Word(header + 3);
    const std::uint32_t length = Word(header + 5);
    if (offset < static_cast<std::uint32_t>(pc::kPageBytes)) {
      std::string data(std::min<std::uint32_t>(length, pc::kPageBytes - offset), '\0');
      const std::uint32_t n = pc::ReadFile(file, data.data(), static_cast<std::uint32_t>(data.size()));
      pc::WriteVideo(Segment, offset, data.data(), n);
    }
  } catch (...) {
    pc::CloseFile(file);
    throw;
  }
  pc::CloseFile(file);
}
