// The running program's own file, for the backends that run a real program.
#include <unistd.h>

#include <cstdint>
#include <string>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include "platform/backend.h"

namespace pc::core {

std::string ExecutablePath() {
  char path[4096];
#if defined(__APPLE__)
  std::uint32_t size = sizeof path;
  return _NSGetExecutablePath(path, &size) == 0 ? std::string(path) : std::string();
#else
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
#endif
}

}  // namespace pc::core
