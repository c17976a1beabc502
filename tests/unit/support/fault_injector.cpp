#include "tests/unit/support/fault_injector.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace support {
namespace {

std::string LptVariable(int lpt) { return "JDESK_LPT" + std::to_string(lpt); }

void Put(const std::string& name, const std::optional<std::string>& value) {
  if (value) ::setenv(name.c_str(), value->c_str(), 1);
  else ::unsetenv(name.c_str());
}

void MakeFifo(const std::filesystem::path& fifo) {
  if (::mkfifo(fifo.c_str(), 0600) != 0)
    throw std::runtime_error("mkfifo " + fifo.string() + ": " + std::strerror(errno));
}

int OpenOrThrow(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) throw std::runtime_error("open " + path.string() + ": " + std::strerror(errno));
  return fd;
}

}  // namespace

FaultInjector::~FaultInjector() { Undo(); }

void FaultInjector::File(pc::FaultPoint point, int number, int after) {
  pc::InjectFault(pc::FaultService::File, point, number, after);
}

void FaultInjector::Printer(pc::FaultPoint point, int number, int after) {
  pc::InjectFault(pc::FaultService::Printer, point, number, after);
}

void FaultInjector::PrinterTarget(int lpt, const std::optional<std::string>& target) {
  SetVariable(LptVariable(lpt), target);
}

void FaultInjector::PrinterTimeout(const std::optional<std::string>& seconds) {
  SetVariable("JDESK_LPT_TIMEOUT", seconds);
}

void FaultInjector::PrinterWithoutReader(int lpt, const std::filesystem::path& fifo) {
  MakeFifo(fifo);
  PrinterTarget(lpt, fifo.string());
}

void FaultInjector::PrinterThatTakesNothing(int lpt, const std::filesystem::path& fifo) {
  MakeFifo(fifo);
  held_.push_back(OpenOrThrow(fifo, O_RDONLY | O_NONBLOCK));
  // Whole blocks first, then single bytes into what room is left.
  const int writer = OpenOrThrow(fifo, O_WRONLY | O_NONBLOCK);
  const std::string block(4096, 'f');
  while (::write(writer, block.data(), block.size()) > 0) {
  }
  while (::write(writer, block.data(), 1) > 0) {
  }
  ::close(writer);
  PrinterTarget(lpt, fifo.string());
}

void FaultInjector::Undo() {
  pc::ClearFaults();
  for (const int fd : held_) ::close(fd);
  held_.clear();
  for (const auto& [name, value] : saved_) Put(name, value);
  saved_.clear();
}

void FaultInjector::SetVariable(const std::string& name, const std::optional<std::string>& value) {
  const bool known = std::any_of(saved_.begin(), saved_.end(), [&](const auto& s) { return s.first == name; });
  if (!known) {
    const char* old = ::getenv(name.c_str());
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
  }
  Put(name, value);
}

}  // namespace support
