// One program running in a pseudo-terminal for the driver: its output goes
// into the driver's own screen model as it arrives, and the driver can wait,
// to the fraction of a millisecond, for the screen to reach a given state.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

#include "bench/program/screen_model.h"
#include "tests/e2e/support/pty_terminal.h"

namespace bench {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start);

class Session {
 public:
  explicit Session(const e2e::Options& options);

  // Takes in what the program wrote during `seconds`, blocking in poll().
  void Pump(double seconds);
  // Takes in output until none has come for `quiet` seconds (at most `timeout`).
  void Settle(double quiet, double timeout = 5);
  // Reads without blocking until the screen equals `target`; false after
  // `timeout` seconds. The check follows each read at once, so the moment it
  // returns is the moment the last byte of that screen arrived.
  bool WaitFor(const Snapshot& target, double timeout);

  void Send(const std::string& bytes) { terminal_.Send(bytes); }
  void Press(Key key) { Send(model_.KeyBytes(key)); }

  const ScreenModel& Model() const { return model_; }
  // What the program wrote from byte `mark` of its output on.
  std::string OutputFrom(std::size_t mark) const { return terminal_.Output().substr(mark); }
  Snapshot Screen() const { return model_.Take(); }
  pid_t Pid() const { return terminal_.Pid(); }

 private:
  void TakeNewOutput();

  e2e::Terminal terminal_;
  ScreenModel model_;
  std::size_t taken_ = 0;
};

}  // namespace bench
