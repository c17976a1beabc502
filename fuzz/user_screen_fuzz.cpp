// Loads arbitrary bytes as a user's raw screen image (*.BIN) and as a memory
// image (*.BSV) and checks what must always hold: a raw image is 4000 bytes,
// the file's first bytes then blanks; a memory image either is refused as
// bad file mode (no marker, short header) and leaves the page alone, or
// writes its data at its offset and touches nothing else; no file stays open.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/user_screen_files.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "platform/test/test_backend.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

const std::string& Directory() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/jdesk-user-screen-fuzz-XXXXXX";
    Check(::mkdtemp(tmpl) != nullptr);
    return std::string(tmpl);
  }();
  return dir;
}

void WriteHostFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  Check(f != nullptr);
  if (size > 0) Check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = Directory() + "/CARD.BSV";
  WriteHostFile(path, data, size);

  // As a raw screen image.
  const std::string image = ReadBinaryScreen(Directory() + "/card.bsv");
  Check(image.size() == 4000);
  const std::size_t kept = std::min<std::size_t>(size, 4000);
  Check(std::memcmp(image.data(), data, kept) == 0);
  for (std::size_t i = kept; i < 4000; ++i) Check(image[i] == '\0');

  // As a memory image, over a page of known bytes.
  std::uint8_t* page = pc::TextPage();
  for (int i = 0; i < pc::kPageBytes; ++i) page[i] = static_cast<std::uint8_t>(i * 7 + 3);
  std::string before(reinterpret_cast<const char*>(page), pc::kPageBytes);
  bool refused = false;
  try {
    LoadMemoryImage(path, pc::kMonoSegment);
  } catch (const pc::DosError& e) {
    Check(e.number == pc::err::kBadFileMode);
    refused = true;
  }
  Check(pc::OpenFileCount() == 0);
  const bool valid = size >= 7 && data[0] == 0xFD;
  Check(refused == !valid);
  std::size_t from = 0, count = 0;
  if (valid) {
    const std::size_t offset = data[3] | (data[4] << 8);
    const std::size_t length = data[5] | (data[6] << 8);
    if (offset < 4000) {
      from = offset;
      count = std::min({length, 4000 - offset, size - 7});
    }
  }
  for (std::size_t i = 0; i < 4000; ++i) {
    const bool written = i >= from && i < from + count;
    Check(page[i] == (written ? data[7 + i - from] : static_cast<std::uint8_t>(before[i])));
  }
  ::unlink(path.c_str());
  return 0;
}
