// The terminal session against signals and a terminal that stops reading:
// an ending signal ends the program at once and gives the terminal back, a
// stop stops it, and a resume sets the terminal up again. The session runs
// in a child on a pseudo-terminal whose reader takes nothing once the
// child's write has begun.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/terminal_backend/session.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kEnter = "<enter>";
constexpr std::string_view kLeave = "<left>";

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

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

// A child that takes over a pseudo-terminal and writes a megabyte to it in
// one Write, then "<after>"; `master` comes back with the other end. The
// parent reads the first bytes and then nothing, so the write stalls.
pid_t StartStalledWrite(int& master, std::string& output) {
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
    caps.enterScreen = std::string(kEnter);
    caps.leaveScreen = std::string(kLeave);
    terminal::session::Begin(slave, slave, caps);
    terminal::session::Write(std::string(1 << 20, 'x') + "<end>");
    terminal::session::Write("<after>");
    std::_Exit(0);
  }
  ::close(slave);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (output.find('x') == std::string::npos && Clock::now() < deadline) ReadSome(master, output, 0.1);
  ::usleep(200000);  // the child is blocked in its write now
  return child;
}

// Waits up to `seconds` for the child to end or stop.
bool WaitChild(pid_t child, int& status, double seconds, int options = 0) {
  const auto start = Clock::now();
  while (Since(start) < seconds) {
    if (::waitpid(child, &status, WNOHANG | options) == child) return true;
    ::usleep(5000);
  }
  return false;
}

// What the terminal got until it has been quiet for a fifth of a second.
std::string Drain(int master) {
  std::string out;
  for (std::size_t before = ~std::size_t{0}; before != out.size();) {
    before = out.size();
    if (!ReadSome(master, out, 0.2)) break;
  }
  return out;
}

TEST(SessionSignals, AnEndingSignalEndsTheProgramAtOnceWhileTheTerminalReadsNothing) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    int master = -1;
    std::string output;
    const pid_t child = StartStalledWrite(master, output);
    const auto sent = Clock::now();
    ::kill(child, sig);
    int status = 0;
    const bool ended = WaitChild(child, status, 1.0);
    EXPECT_TRUE(ended) << "signal " << sig << " did not end the program within a second";
    if (!ended) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    EXPECT_LT(Since(sent), 1.0);
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    termios modes{};
    ASSERT_EQ(::tcgetattr(master, &modes), 0);
    EXPECT_TRUE((modes.c_lflag & ECHO) && (modes.c_lflag & ICANON)) << "modes not restored, signal " << sig;
    output += Drain(master);
    // What was still on its way is given up; the restore follows a CAN, which
    // ends a control sequence the signal may have cut short.
    EXPECT_NE(output.find("\x18\x1b[0m"), std::string::npos) << "signal " << sig;
    EXPECT_NE(output.find(kLeave), std::string::npos) << "no restore, signal " << sig;
    EXPECT_EQ(output.find("<after>"), std::string::npos) << "the program went on after the signal";
    ::close(master);
  }
}

TEST(SessionSignals, AStopStopsTheProgramWhileTheTerminalReadsNothingAndAResumeSetsItUpAgain) {
  int master = -1;
  std::string output;
  const pid_t child = StartStalledWrite(master, output);
  ::kill(child, SIGTSTP);
  int status = 0;
  ASSERT_TRUE(WaitChild(child, status, 1.0, WUNTRACED)) << "the stop did not stop the program within a second";
  ASSERT_TRUE(WIFSTOPPED(status));
  output += Drain(master);
  const std::size_t left = output.find(kLeave);
  ASSERT_NE(left, std::string::npos) << "the terminal was not given back before the stop";

  ::kill(child, SIGCONT);
  ASSERT_TRUE(WaitChild(child, status, 5.0));
  ASSERT_TRUE(WIFEXITED(status));
  output += Drain(master);
  const std::size_t enter = output.find(kEnter, left);
  ASSERT_NE(enter, std::string::npos) << "the terminal was not set up again after the resume";
  EXPECT_NE(output.find("<after>", enter), std::string::npos) << "nothing was drawn after the resume";
  // The rest of the frame that the stop cut short is worthless after it:
  // the program repaints in full.
  EXPECT_EQ(output.find("<end>", left), std::string::npos);
  ::close(master);
}

// In a child: takes over the pseudo-terminal, then waits as the test says.
template <class Body>
int InChild(int slave, Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    terminal::Capabilities caps;
    terminal::session::Begin(slave, slave, caps);
    const int result = body();
    terminal::session::End();
    std::_Exit(result);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(SessionWait, InputAResizeOrTheTimeEndsAWait) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  // Nothing: the wait ends when its time is up, without input.
  EXPECT_EQ(InChild(slave, [] {
              const auto start = Clock::now();
              const bool input = terminal::session::WaitForInput(0.1);
              return !input && Since(start) >= 0.09 ? 0 : 1;
            }),
            0);
  // A resize ends an endless wait at once and asks for a repaint.
  EXPECT_EQ(InChild(slave, [] {
              ::alarm(5);  // a wait that never ends fails the test
              if (::fork() == 0) {
                ::usleep(50000);
                ::kill(::getppid(), SIGWINCH);
                std::_Exit(0);
              }
              const bool input = terminal::session::WaitForInput(std::numeric_limits<double>::infinity());
              return !input && terminal::session::TakeRepaintRequest() ? 0 : 1;
            }),
            0);
  // Input ends it and is there to read.
  ASSERT_EQ(::write(master, "k", 1), 1);
  EXPECT_EQ(InChild(slave, [] {
              char c = 0;
              return terminal::session::WaitForInput(5) && terminal::session::ReadAvailable(&c, 1) == 1 && c == 'k'
                         ? 0
                         : 1;
            }),
            0);
  ::close(master);
  ::close(slave);
}

TEST(SessionWait, ANonBlockingTerminalIsMadeBlockingAndGivenBackAsItWas) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ::fcntl(slave, F_SETFL, ::fcntl(slave, F_GETFL) | O_NONBLOCK);
  EXPECT_EQ(InChild(slave, [slave] {
              // Nothing to read: the wait still waits instead of returning at once.
              const auto start = Clock::now();
              terminal::session::WaitForInput(0.1);
              const bool waited = Since(start) >= 0.09;
              const bool blocking = (::fcntl(slave, F_GETFL) & O_NONBLOCK) == 0;
              return waited && blocking ? 0 : 1;
            }),
            0);
  EXPECT_NE(::fcntl(slave, F_GETFL) & O_NONBLOCK, 0) << "the flag the terminal came with is given back";
  ::close(master);
  ::close(slave);
}

}  // namespace
