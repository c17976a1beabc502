// The backend of programs that draw into the page without showing it
// (slbtool reads screens back from the page): no display, no input, a real
// clock. Nothing can ever arrive, so a wait for input alone ends the program.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/backend.h"

namespace pc::backend {
namespace {

const auto g_epoch = std::chrono::steady_clock::now();

}  // namespace

void Start() { core::ResetMachine(core::Adapter::VgaColour); }

void WaitForInput(double seconds) {
  if (std::isinf(seconds)) {
    std::fputs("no input can come here: the program waits for a key without a terminal\n", stderr);
    std::exit(1);
  }
}

void Sleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_epoch).count(); }

void Present() {}

void Beep() {}

std::string ProgramPath() { return core::ExecutablePath(); }

void Exit(int status) { std::exit(status); }

}  // namespace pc::backend
