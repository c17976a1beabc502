// The one way unit tests make the file and printer services fail: an error
// injected at a chosen call (the services' own hook, platform/faults.h), or
// a printer target that fails the way a real one does. What it set up is
// undone when it goes, or at Undo, so that no fault outlives its test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/faults.h"

namespace support {

class FaultInjector {
 public:
  FaultInjector() = default;
  ~FaultInjector();
  FaultInjector(const FaultInjector&) = delete;
  FaultInjector& operator=(const FaultInjector&) = delete;

  // The next call of the file services at `point` fails with run-time error
  // `number`; `after` calls there succeed first.
  void File(pc::FaultPoint point, int number, int after = 0);
  // The same for the printer channels.
  void Printer(pc::FaultPoint point, int number, int after = 0);

  // LPTn (1 or 2) prints to `target` as JDESK_LPTn names it: a file, a
  // device (/dev/full: every write finds the disk full), a path that cannot
  // be opened, or |command; none: the default device.
  void PrinterTarget(int lpt, const std::optional<std::string>& target);
  // The seconds a printer may refuse bytes before a write times out (none:
  // the default).
  void PrinterTimeout(const std::optional<std::string>& seconds);
  // LPTn is a FIFO made at `fifo` that nobody has open: opening it finds no
  // printer.
  void PrinterWithoutReader(int lpt, const std::filesystem::path& fifo);
  // LPTn is a FIFO made at `fifo` that the injector holds open, never reads
  // and has filled: every write waits until the time-out.
  void PrinterThatTakesNothing(int lpt, const std::filesystem::path& fifo);

  // Clears the injected faults, closes the FIFO ends it holds and puts back
  // the variables it changed.
  void Undo();

 private:
  void SetVariable(const std::string& name, const std::optional<std::string>& value);

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;  // each variable as first found
  std::vector<int> held_;
};

}  // namespace support
