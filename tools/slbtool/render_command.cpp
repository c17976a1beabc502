// render: a screen as a PNG in the PC's font (libansilove's binary mode), or
// as ANSI colour text for the terminal.
#include <ansilove.h>
#include <stdlib.h>
#include <unistd.h>

#include <ostream>

#include "platform/cp437.h"
#include "tools/slbtool/cli.h"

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

// libansilove reads its input from a file.
std::string Png(const std::string& image, bool brightBackground) {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string temp = std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") + "/slbtool-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw Failure("cannot create a temporary file in " + temp.substr(0, temp.rfind('/')));
  const bool written = ::write(fd, image.data(), image.size()) == static_cast<ssize_t>(image.size());
  ::close(fd);
  struct Cleanup {
    std::string path;
    ansilove_ctx* ctx = nullptr;
    ~Cleanup() {
      if (ctx != nullptr) ansilove_clean(ctx);
      ::unlink(path.c_str());
    }
  } cleanup{temp};
  if (!written) throw Failure("cannot write the temporary file " + temp);

  ansilove_ctx ctx;
  ansilove_options options;
  if (ansilove_init(&ctx, &options) != 0) throw Failure("libansilove cannot start");
  cleanup.ctx = &ctx;
  options.columns = 80;
  options.font = ANSILOVE_FONT_CP437;
  options.bits = 8;
  options.icecolors = brightBackground;
  if (ansilove_loadfile(&ctx, temp.c_str()) != 0 || ansilove_binary(&ctx, &options) != 0)
    throw Failure(std::string("libansilove: ") + ansilove_error(&ctx));
  return std::string(reinterpret_cast<const char*>(ctx.png.buffer), static_cast<std::size_t>(ctx.png.length));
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
  else WriteOutput(args.positional[2], Png(image, bright), io);
  return 0;
}

}  // namespace slbtool
