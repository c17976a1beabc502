// Whole-program benchmark: the CPU an idle jdesk uses. Starts jdesk in a
// pseudo-terminal, waits for its first screen, then reads the process's CPU
// time (/proc/PID/stat) over an idle stretch, at the opening notice and
// again at the main menu. Fails when either is 1% of a core or more.
//
//   idle_cpu [seconds]      (default 10 per stretch)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/support/pty_terminal.h"
#include "tests/e2e/support/temp_dir.h"

namespace {

// utime + stime of a process, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // after "pid (name) "
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stol(field);
  return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double IdleShare(e2e::Terminal& t, double seconds) {
  t.Settle();
  const double before = CpuSeconds(t.Pid());
  const auto start = std::chrono::steady_clock::now();
  t.Pump(seconds);  // keeps reading the output so the program never blocks on it
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return (CpuSeconds(t.Pid()) - before) / wall;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  e2e::TempDir dir;
  e2e::Options options = e2e::Jdesk();
  options.workingDirectory = dir.path.string();
  e2e::Terminal t(options);
  if (!t.WaitForText(9, 35, "JUMPERDESK", 10)) {
    std::fprintf(stderr, "idle_cpu: jdesk showed no opening notice\n%s", t.Dump().c_str());
    return 2;
  }
  const double notice = IdleShare(t, seconds);
  t.Send(" ");
  t.Pump(0.5);
  const double menu = IdleShare(t, seconds);
  std::printf("idle CPU over %.0f s: %.2f%% of a core at the opening notice, %.2f%% at the main menu\n", seconds,
              notice * 100, menu * 100);
  return notice < 0.01 && menu < 0.01 ? 0 : 1;
}
