// render: a screen as a PNG in the PC's font (libansilove's binary mode), or
// as ANSI colour text for the terminal.
#include <ostream>

#include "platform/cp437.h"
#include "tools/slbtool/cli.h"
#include "tools/slbtool/png.h"

namespace slbtool {
namespace {

// PC colour numbers in ANSI's order (PC 1 is blue, ANSI 1 is red).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string AnsiText(const std::string& image, bool brightBackground) {
  std::string out;
  for (int r = 0; r < 25; ++r) {
    int last = -1;
    for (int c = 0; c < 80; ++c) {
      const auto ch = static_cast<unsigned char>(image[static_cast<std::size_t>((r * 80 + c) * 2)]);
      const auto attr = static_cast<unsigned char>(image[static_cast<std::size_t>((r * 80 + c) * 2 + 1)]);
      if (attr != last) {
        const int fore = kAnsiOfPc[attr & 7] + ((attr & 8) ? 90 : 30);
        const int back = kAnsiOfPc[(attr >> 4) & 7] + ((brightBackground && (attr & 0x80)) ? 100 : 40);
        out += "\x1b[0;" + std::to_string(fore) + ";" + std::to_string(back);
        if (!brightBackground && (attr & 0x80)) out += ";5";
        out += "m";
        last = attr;
      }
      cp437::AppendUtf8(out, cp437::kToUnicode[ch]);
    }
    out += "\x1b[0m\n";
  }
  return out;
}

}  // namespace

int RenderCommand(const Args& args, Io& io) {
  const bool ansi = args.Has("--ansi");
  if (ansi == (args.positional.size() == 3)) throw UsageError("give either OUT.png or --ansi");
  const slb::LibraryContents library = LoadLibrary(args.positional[0], io);
  const slb::LibraryEntry& e = SelectEntry(library, args.positional[0], args.positional[1]);
  slb::DecodeResult decoded;
  const std::string image = slb::ScreenImage(e, decoded);
  const bool bright = e.display == -1;
  if (ansi) io.out << AnsiText(image, bright);
  else WriteOutput(args.positional[2], PngOfScreen(image, bright), io);
  return 0;
}

}  // namespace slbtool
