// jdesk on a terminal that misbehaves: one left non-blocking by an earlier
// program, and one that stops reading (a stalled ssh link). An idle jdesk
// costs no CPU, no write is lost, and an ending signal or a stop still acts
// at once. What the program does is read from /proc, not from the terminal,
// so that nothing here reads the terminal while it is meant to be stalled.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/support/jdesk_steps.h"
#include "tests/e2e/support/process_info.h"
#include "tests/e2e/support/pty_terminal.h"
#include "tests/e2e/support/temp_dir.h"

namespace {

using e2e::Terminal;
using Clock = std::chrono::steady_clock;

constexpr double kTimeout = 10;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void SleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Waits, without reading the terminal, until `done` holds for the process.
double SecondsUntil(pid_t pid, bool (*done)(char state), double timeout) {
  const auto start = Clock::now();
  while (Since(start) < timeout) {
    if (done(e2e::ReadProcess(pid).state)) return Since(start);
    SleepFor(0.002);
  }
  return -1;
}

bool Gone(char state) { return state == 0 || state == 'Z'; }
bool StoppedState(char state) { return state == 'T'; }

// Stops reading the terminal and makes jdesk draw until it can write no
// more: each resize asks for a full repaint (kilobytes), and once the
// terminal's buffer is full a resize adds next to nothing to what the
// program has written (the byte its signal handler sends itself).
// Ends at 25x80.
bool StallTheTerminal(Terminal& t) {
  long long written = e2e::BytesWritten(t.Pid());
  for (int i = 0; i < 200; ++i) {
    t.Resize(i % 2 ? 25 : 30, i % 2 ? 80 : 100);
    SleepFor(0.05);
    const long long now = e2e::BytesWritten(t.Pid());
    if (i > 0 && now - written < 64) {
      t.Resize(25, 80);
      return true;
    }
    written = now;
  }
  return false;
}

class AbuseStall : public ::testing::Test {
 protected:
  e2e::Options Options(bool jobControl = false) const {
    e2e::Options o = e2e::Jdesk();
    o.workingDirectory = dir_.path.string();
    o.jobControl = jobControl;
    return o;
  }
  e2e::TempDir dir_;
};

// An earlier program left the terminal non-blocking: idle in the main menu
// jdesk costs under 1% of a core, a terminal that pauses reading loses it
// no write, and the flag is given back at the end.
TEST_F(AbuseStall, ANonBlockingTerminalCostsNoCpuWhileIdleAndLosesNoWrite) {
  e2e::Options o = Options();
  o.nonBlocking = true;
  Terminal t(o);
  ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();
  // The main menu with its bar one item down, as it must look at the end.
  t.Send(e2e::keys::Down);
  ASSERT_TRUE(e2e::BarOn(t, 6, kTimeout)) << t.Dump();
  t.Settle();
  const std::vector<e2e::Cell> next = t.Cells();
  t.Send(e2e::keys::Up);
  ASSERT_TRUE(e2e::BarOn(t, 5, kTimeout)) << t.Dump();
  t.Settle();

  const double before = e2e::ReadProcess(t.Pid()).cpuSeconds;
  t.Pump(3.0);
  const double used = e2e::ReadProcess(t.Pid()).cpuSeconds - before;
  EXPECT_LT(used, 0.03) << used << " s of CPU in 3 s of idle time";
  RecordProperty("idle_cpu_seconds_in_3s", std::to_string(used));

  ASSERT_TRUE(StallTheTerminal(t)) << "the program never had to wait for the terminal";
  // A key while the terminal reads nothing: what it changes must still be
  // drawn once the terminal reads again, as must every frame before it.
  t.SendWithoutReading(e2e::keys::Down);
  SleepFor(0.5);
  EXPECT_TRUE(e2e::ShowsScreen(t, next, kTimeout)) << e2e::ScreenDifference(next, t.Cells(), 80) << "\n" << t.Dump();

  t.Send(e2e::keys::Esc);
  ASSERT_TRUE(t.WaitExit(kTimeout)) << t.Dump();
  EXPECT_EQ(t.RestoreProblems(), "");
  EXPECT_TRUE(t.NonBlocking()) << "the flag the terminal came with is given back";
}

// The terminal reads nothing while jdesk has output waiting: an ending
// signal still ends it within a second, with the terminal's modes (and a
// non-blocking flag it came with) given back.
TEST_F(AbuseStall, AnEndingSignalEndsItWithinASecondWhileTheTerminalReadsNothing) {
  struct Case {
    int signal;
    bool nonBlocking;
  };
  for (const Case c : {Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGINT, false}, Case{SIGTERM, true}}) {
    const std::string name = std::string(strsignal(c.signal)) + (c.nonBlocking ? ", non-blocking" : "");
    e2e::Options o = Options(true);
    o.nonBlocking = c.nonBlocking;
    Terminal t(o);
    ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << name << "\n" << t.Dump();
    ASSERT_TRUE(StallTheTerminal(t)) << name;
    SleepFor(0.2);
    t.Signal(c.signal);
    const double seconds = SecondsUntil(t.Pid(), Gone, kTimeout);
    ASSERT_GE(seconds, 0) << name << ": the program did not end";
    EXPECT_LT(seconds, 1.0) << name;
    RecordProperty("seconds_to_end_" + std::to_string(c.signal) + (c.nonBlocking ? "_nonblocking" : ""),
                   std::to_string(seconds));
    ASSERT_TRUE(t.WaitExit(kTimeout)) << name;
    ASSERT_TRUE(WIFSIGNALED(t.WaitStatus())) << name;
    EXPECT_EQ(WTERMSIG(t.WaitStatus()), c.signal) << name;
    EXPECT_EQ(t.RestoreProblems(), "") << name;
    EXPECT_EQ(t.NonBlocking(), c.nonBlocking) << name;
  }
}

// A stop stops it as well; the terminal is given back meanwhile, and after
// the resume the page is drawn again.
TEST_F(AbuseStall, AStopStopsItWithinASecondWhileTheTerminalReadsNothing) {
  Terminal t(Options(true));
  ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();
  const std::vector<e2e::Cell> page = t.Cells();
  ASSERT_TRUE(StallTheTerminal(t));
  SleepFor(0.2);
  t.Signal(SIGTSTP);
  const double seconds = SecondsUntil(t.Pid(), StoppedState, kTimeout);
  ASSERT_GE(seconds, 0) << "the stop did not stop the program";
  EXPECT_LT(seconds, 1.0);
  RecordProperty("seconds_to_stop", std::to_string(seconds));
  ASSERT_TRUE(t.WaitStopped(kTimeout));
  t.Settle(0.1);
  EXPECT_EQ(t.RestoreProblems(), "");
  t.Signal(SIGCONT);
  ASSERT_TRUE(t.WaitContinued(kTimeout));
  EXPECT_TRUE(e2e::ShowsScreen(t, page, kTimeout)) << e2e::ScreenDifference(page, t.Cells(), 80) << "\n" << t.Dump();
}

}  // namespace
