#include "bench/program/session.h"

#include <algorithm>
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

}  // namespace bench
