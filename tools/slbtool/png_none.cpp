// Built where libansilove is not installed: PNG output is not available.
#include "tools/slbtool/cli.h"
#include "tools/slbtool/png.h"

namespace slbtool {

std::string PngOfScreen(const std::string&, bool) {
  throw Failure("this slbtool was built without PNG output (libansilove); use --ansi");
}

}  // namespace slbtool
