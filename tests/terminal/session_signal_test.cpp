// A stop or ending signal that comes while the program's bytes are on their
// way to the terminal: the restore the handler writes comes after them,
// never inside them. The session runs in a child on a pseudo-terminal whose
// reader lets the write block half-way, so the signal falls into it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/terminal/session.h"

namespace {

constexpr std::string_view kLeave = "<left>";

// Reads what is there within `seconds`; false at the end of the output.
bool ReadSome(int fd, std::string& into, double seconds) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return true;
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  into.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// A child that takes over a pseudo-terminal and writes `bytes` to it in one
// Write, then "<after>"; `master` comes back with the other end.
pid_t StartWriting(const std::string& bytes, int& master) {
  int slave = -1;
  EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    // A process group of its own beside its parent's, as a shell's job has:
    // in an orphaned group (a test run without a terminal) the kernel
    // would drop the stop.
    ::setpgid(0, 0);
    ::close(master);
    terminal::Capabilities caps;
    caps.leaveScreen = std::string(kLeave);
    terminal::session::Begin(slave, slave, caps);
    terminal::session::Write(bytes);
    terminal::session::Write("<after>");
    std::_Exit(0);
  }
  ::close(slave);
  return child;
}

// Waits for the first of the bytes, takes only a little of them so that the
// rest of the write stays blocked, then sends `sig`.
void SignalOnceWriting(pid_t child, int master, int sig, std::string& output) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (output.find('x') == std::string::npos && std::chrono::steady_clock::now() < deadline)
    ReadSome(master, output, 0.1);
  ::usleep(100000);
  ::kill(child, sig);
}

struct Outcome {
  std::string output;
  int status = 0;
};

// `sig` sent amid the write; everything the terminal got until the child ended.
Outcome SignalAmidAWrite(const std::string& bytes, int sig) {
  int master = -1;
  const pid_t child = StartWriting(bytes, master);
  Outcome o;
  SignalOnceWriting(child, master, sig, o.output);
  ::usleep(100000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline && ReadSome(master, o.output, 0.5)) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      o.status = status;
      while (ReadSome(master, o.output, 0.05) && o.output.size() < bytes.size() + 4096) {
      }
      ::close(master);
      return o;
    }
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &o.status, 0);
  ::close(master);
  return o;
}

TEST(SessionSignals, AnEndingSignalAmidAWriteEndsTheProgramAfterIt) {
  const std::string bytes = std::string(1 << 20, 'x') + "<end>";
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    const Outcome o = SignalAmidAWrite(bytes, sig);
    ASSERT_TRUE(WIFSIGNALED(o.status)) << sig;
    EXPECT_EQ(WTERMSIG(o.status), sig);
    const std::size_t end = o.output.find("<end>");
    ASSERT_NE(end, std::string::npos) << "the write was cut short, signal " << sig;
    const std::size_t first = o.output.find('x');
    EXPECT_EQ(end - first, bytes.size() - 5) << "something came between the bytes, signal " << sig;
    EXPECT_NE(o.output.find(kLeave, end), std::string::npos) << "no restore after the write, signal " << sig;
    EXPECT_EQ(o.output.find("<after>"), std::string::npos) << "the program went on after the signal";
  }
}

TEST(SessionSignals, AStopAmidAWriteStopsTheProgramAfterIt) {
  const std::string bytes = std::string(1 << 20, 'x') + "<end>";
  int master = -1;
  const pid_t child = StartWriting(bytes, master);
  std::string output;
  SignalOnceWriting(child, master, SIGTSTP, output);
  // Drain until the restore comes: it follows the whole of the bytes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (output.find(kLeave) == std::string::npos && std::chrono::steady_clock::now() < deadline)
    ReadSome(master, output, 0.1);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, WUNTRACED), child);
  EXPECT_TRUE(WIFSTOPPED(status));
  const std::size_t end = output.find("<end>");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(end - output.find('x'), bytes.size() - 5);
  EXPECT_NE(output.find(kLeave, end), std::string::npos);
  EXPECT_EQ(output.find("<after>"), std::string::npos) << "the program went on while stopped";
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  ::close(master);
}

}  // namespace
