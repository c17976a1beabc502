// A screen image as a PNG in the PC's font, drawn by libansilove's binary
// mode.
#include <ansilove.h>
#include <stdlib.h>
#include <unistd.h>

#include "tools/slbtool/cli.h"
#include "tools/slbtool/png.h"

namespace slbtool {

// libansilove reads its input from a file.
std::string PngOfScreen(const std::string& image, bool brightBackground) {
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

}  // namespace slbtool
