// An ending or crash signal while an export is being written: the new file,
// not yet in the old one's place, is removed, and the old one stays as it
// was. The real terminal backend runs in a child on a pseudo-terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(EndingCleanup, ASignalDuringAnExportLeavesNoTemporaryFile) {
  std::string pattern = (fs::temp_directory_path() / "jdesk-cleanup-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV}) {
    fs::remove_all(dir);
    fs::create_directory(dir);
    std::ofstream(dir / "card") << "the earlier export";
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, STDIN_FILENO);
      ::dup2(slave, STDOUT_FILENO);
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::setenv("TERM", "xterm", 1);
      if (::chdir(dir.c_str()) != 0) std::_Exit(2);
      pc::backend::Start();
      const int file = pc::OpenFile("CARD", pc::FileMode::Replace);
      pc::WriteFile(file, "half a screen", 13);
      ::raise(sig);
      std::_Exit(3);  // the signal ends the program before this
    }
    ::close(slave);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(master);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig << ", status " << status;
    EXPECT_EQ(Names(dir), std::vector<std::string>{"card"}) << "signal " << sig;
    EXPECT_EQ(ReadText(dir / "card"), "the earlier export") << "signal " << sig;
  }
  fs::remove_all(dir);
}

}  // namespace
