// The terminal session in a web page: the page's xterm.js stands for the
// terminal. Output goes to it as it is; its input (keys, mouse reports,
// pastes) waits in the page until the program reads it. Waiting hands the
// browser back its thread (Asyncify): the page stays live, and a wait for
// input alone leaves nothing running at all until input comes.
//
// The page side is platform/web/jdesk_web.js.
#include "platform/terminal_backend/session.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/pc.h"

extern "C" {
void jdesk_web_write(const char* bytes, int length);
// Sleeps until input arrives, a repaint is asked for, or `milliseconds`
// pass (negative: no time limit).
void jdesk_web_wait(double milliseconds);
int jdesk_web_input_ready();
// Copies up to `size` bytes of the next piece of input; 0 when none waits.
int jdesk_web_read(char* buffer, int size);
int jdesk_web_take_repaint();
void jdesk_web_end();
}

namespace terminal::session {
namespace {

// Mouse reports: button presses (1000), motion while a button is held
// (1002), all motion (1003, so that a menu bar can follow a free pointer),
// in SGR encoding (1006).
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
// A program that works this long without waiting gives the browser its
// thread back once, so that the page never freezes.
constexpr double kLongestRun = 0.1;

using Clock = std::chrono::steady_clock;

enum class State { Idle, Active, Ended };
State g_state = State::Idle;
Clock::time_point g_lastYield = Clock::now();

void Yield(double milliseconds) {
  jdesk_web_wait(milliseconds);
  g_lastYield = Clock::now();
}

}  // namespace

bool IsTerminal(int, int) { return true; }

void Begin(int, int, const Capabilities& caps) {
  if (g_state != State::Idle) return;
  g_state = State::Active;
  // The page's file system starts with a mask that takes every permission
  // from a new file; exports get what a shell's usual mask leaves.
  ::umask(022);
  Write(caps.enterScreen + caps.hideCursor + std::string(kMouseOn));
}

// The page stays as the program left it, without mouse reports; the page
// itself says that the program has ended.
void End() {
  if (g_state != State::Active) return;
  Write(std::string(kMouseOff) + "\x1b[0m\x1b[r");
  g_state = State::Ended;
  jdesk_web_end();
}

bool Active() { return g_state == State::Active; }

void Write(std::string_view bytes) {
  if (!bytes.empty()) jdesk_web_write(bytes.data(), static_cast<int>(bytes.size()));
}

bool WaitForInput(double seconds) {
  if (jdesk_web_input_ready()) return true;
  if (seconds > 0) {
    Yield(std::isinf(seconds) ? -1.0 : seconds * 1000.0);
  } else if (std::chrono::duration<double>(Clock::now() - g_lastYield).count() >= kLongestRun) {
    Yield(0);
  }
  return jdesk_web_input_ready() != 0;
}

long ReadAvailable(char* buffer, std::size_t size) {
  return jdesk_web_read(buffer, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
}

bool TakeRepaintRequest() { return jdesk_web_take_repaint() != 0; }

void WindowSize(int& rows, int& columns) {
  rows = pc::kRows;
  columns = pc::kColumns;
}

// No signal ends a page's program, so there is nothing to clean up for one.
void SetEndingCleanup(void (*)()) {}

}  // namespace terminal::session
