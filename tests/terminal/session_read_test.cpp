// A wait for input that blocks in read() itself: a resize or resume must end
// it at any moment, before the read has entered the kernel as well as while
// it waits there, and no input may be lost on the way. Each case runs in a
// child that has taken over a pseudo-terminal; the child reports what its
// reads returned on a pipe, and a read that never comes back shows as a
// missing report.
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/terminal/session.h"

namespace {

constexpr int kReportTimeoutMs = 10000;

// What one ReadUnlessWoken returned: the bytes, or "woken" for -1/EINTR
// with a repaint request, or what went wrong.
std::string Read() {
  char buffer[64];
  const ssize_t n = terminal::session::ReadUnlessWoken(buffer, sizeof buffer);
  if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
  if (n < 0 && errno == EINTR) return terminal::session::TakeRepaintRequest() ? "woken" : "EINTR, no request";
  return "returned " + std::to_string(n) + ", errno " + std::to_string(errno);
}

struct Child {
  pid_t pid = -1;
  int master = -1;
  int reports = -1;  // read end of the child's report pipe
};

// Starts `body` in a child on a fresh pseudo-terminal session; it writes
// its reports, one a line, to the descriptor it is given.
Child Start(const std::function<void(int report)>& body) {
  Child c;
  int slave = -1, pipeFds[2];
  EXPECT_EQ(::openpty(&c.master, &slave, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(::pipe(pipeFds), 0);
  c.pid = ::fork();
  if (c.pid == 0) {
    ::close(c.master);
    ::close(pipeFds[0]);
    terminal::session::Begin(slave, slave, terminal::Capabilities{});
    body(pipeFds[1]);
    terminal::session::End();
    std::_Exit(0);
  }
  ::close(slave);
  ::close(pipeFds[1]);
  c.reports = pipeFds[0];
  return c;
}

void Report(int fd, const std::string& line) {
  const std::string s = line + "\n";
  [[maybe_unused]] const ssize_t n = ::write(fd, s.data(), s.size());
}

// The child's next report line; "(no report)" when none comes in time.
std::string NextReport(const Child& c) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReportTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{c.reports, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char ch;
    if (::read(c.reports, &ch, 1) != 1) break;
    if (ch == '\n') return line;
    line += ch;
  }
  return "(no report)";
}

// Ends the child (at once if it still hangs) and tells how it ended.
int Finish(Child& c) {
  int status = 0;
  for (int i = 0; i < 100 && ::waitpid(c.pid, &status, WNOHANG) == 0; ++i) ::usleep(20000);
  if (::waitpid(c.pid, &status, WNOHANG) == 0) {
    ::kill(c.pid, SIGKILL);
    ::waitpid(c.pid, &status, 0);
  }
  ::close(c.master);
  ::close(c.reports);
  return status;
}

TEST(SessionRead, ASignalThatAsksForARepaintEndsAWaitingReadAndTheInputWaitsForTheNext) {
  for (const int sig : {SIGWINCH, SIGCONT}) {
    Child c = Start([](int report) {
      Report(report, "waiting");
      Report(report, Read());
      Report(report, Read());
    });
    ASSERT_EQ(NextReport(c), "waiting");
    ::usleep(100000);  // by now the child waits inside the read
    ::kill(c.pid, sig);
    EXPECT_EQ(NextReport(c), "woken") << "signal " << sig;
    ASSERT_EQ(::write(c.master, "abc", 3), 3);
    EXPECT_EQ(NextReport(c), "abc") << "signal " << sig;
    EXPECT_EQ(Finish(c), 0);
  }
}

TEST(SessionRead, ARequestMadeBeforeTheReadEndsItAtOnceWithoutTakingTheInput) {
  Child c = Start([](int report) {
    pollfd p{terminal::session::InputFd(), POLLIN, 0};
    ::poll(&p, 1, kReportTimeoutMs);  // the input is there
    ::raise(SIGWINCH);
    Report(report, Read());
    Report(report, Read());
  });
  ASSERT_EQ(::write(c.master, "xyz", 3), 3);
  EXPECT_EQ(NextReport(c), "woken");
  EXPECT_EQ(NextReport(c), "xyz");
  EXPECT_EQ(Finish(c), 0);
}

TEST(SessionRead, InputThatIsThereComesBackAtOnce) {
  Child c = Start([](int report) {
    pollfd p{terminal::session::InputFd(), POLLIN, 0};
    ::poll(&p, 1, kReportTimeoutMs);
    Report(report, Read());
  });
  ASSERT_EQ(::write(c.master, "\x1b[B", 3), 3);
  EXPECT_EQ(NextReport(c), "\x1b[B");
  EXPECT_EQ(Finish(c), 0);
}

// One request a round, sent by another thread while this one takes a
// different head start each round, so that it falls before the read, around
// the check of the request, on the way into the kernel, or while the read
// waits there. A request lost in the gap would
// leave the read waiting for input that never comes.
TEST(SessionRead, NoRequestIsLostWhereverItFallsAroundTheRead) {
  constexpr int kRounds = 20000;
  Child c = Start([](int report) {
    const pthread_t reader = ::pthread_self();
    std::atomic<int> started{0}, finished{0};
    std::thread sender([&] {
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGWINCH);
      ::pthread_sigmask(SIG_BLOCK, &set, nullptr);  // the reader's to handle
      for (int round = 1; round <= kRounds; ++round) {
        while (started.load() < round) {
        }
        ::pthread_kill(reader, SIGWINCH);
        while (finished.load() < round) {
        }
      }
    });
    int woken = 0;
    std::string odd;
    unsigned spin = 1;
    for (int round = 1; round <= kRounds; ++round) {
      started.store(round);
      // The signal is on its way: a different head start each round.
      spin = spin * 1103515245u + 12345u;
      for (unsigned i = 0; i < (spin >> 16) % 16384; ++i) asm volatile("" ::: "memory");
      const std::string r = Read();
      if (r == "woken") ++woken;
      else if (odd.empty()) odd = r;
      finished.store(round);
    }
    sender.join();
    Report(report, std::to_string(woken) + (odd.empty() ? "" : " " + odd));
  });
  EXPECT_EQ(NextReport(c), std::to_string(kRounds));
  EXPECT_EQ(Finish(c), 0);
}

}  // namespace
