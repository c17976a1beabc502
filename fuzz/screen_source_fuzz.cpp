// Feeds arbitrary bytes to slbtool's readers: as a screen source (.scr) and
// as a library read back whole and checked, as slbtool verify does. A source
// that parses must come back from its formatted text unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/slbtool/library_writer.h"
#include "tools/slbtool/cli.h"
#include "tools/slbtool/screen_source.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const slbtool::ScreenSource s = slbtool::ParseScreenSource(bytes, "FUZZ.scr");
    Check(s.image.size() == 4000);
    std::string text;
    try {
      text = slbtool::FormatScreenSource(s, "again");
    } catch (const std::runtime_error&) {
      return 0;  // more colours than legend characters
    }
    const slbtool::ScreenSource back = slbtool::ParseScreenSource(text, "FUZZ.scr");
    Check(back.top == s.top && back.left == s.left && back.bottom == s.bottom && back.right == s.right);
    Check(back.display == s.display);
    for (int r = s.top; r <= s.bottom; ++r)
      for (int c = s.left; c <= s.right; ++c) {
        const std::size_t at = static_cast<std::size_t>(((r - 1) * 80 + c - 1) * 2);
        Check(back.image.compare(at, 2, s.image, at, 2) == 0);
      }
  } catch (const slbtool::SourceError&) {
  }
  if (size == 0) return 0;
  const slb::LibraryContents library = slb::ParseLibrary(bytes);
  slbtool::LibraryProblems(library);
  for (const slb::LibraryEntry& e : library.entries) {
    slb::DecodeResult decoded;
    Check(slb::ScreenImage(e, decoded).size() == 4000);
  }
  return 0;
}
