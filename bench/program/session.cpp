#include "bench/program/session.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string_view>

namespace bench {

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

Session::Session(const e2e::Options& options) : terminal_(options), model_(options.rows, options.columns) {}

void Session::TakeNewOutput() {
  const std::string& out = terminal_.Output();
  if (out.size() == taken_) return;
  model_.Feed(std::string_view(out).substr(taken_));
  taken_ = out.size();
}

void Session::Pump(double seconds) {
  terminal_.Pump(seconds);
  TakeNewOutput();
}

void Session::Settle(double quiet, double timeout) {
  const auto start = Clock::now();
  auto lastChange = Clock::now();
  std::size_t seen = model_.BytesFed();
  while (Since(start) < timeout) {
    Pump(std::min(quiet / 4, 0.02));
    if (model_.BytesFed() != seen) {
      seen = model_.BytesFed();
      lastChange = Clock::now();
    } else if (Since(lastChange) >= quiet) {
      return;
    }
  }
}

bool Session::WaitFor(const Snapshot& target, double timeout) {
  const auto start = Clock::now();
  std::size_t checked = static_cast<std::size_t>(-1);
  for (;;) {
    if (model_.BytesFed() != checked) {
      checked = model_.BytesFed();
      if (model_.Take() == target) return true;
    }
    if (Since(start) > timeout) return false;
    Pump(0);  // one non-blocking read
  }
}

double CpuSeconds(pid_t pid) {
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = 0;
  if (sched >> ns) return static_cast<double>(ns) / 1e9;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));  // after "pid (name) "
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stol(field);  // utime, stime
  return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

namespace {

long StatusField(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
  return 0;
}

}  // namespace

long PeakResidentKiB(pid_t pid) { return StatusField(pid, "VmHWM"); }

long Sleeps(pid_t pid) { return StatusField(pid, "voluntary_ctxt_switches"); }

}  // namespace bench
