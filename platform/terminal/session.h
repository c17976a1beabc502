// The terminal session: raw mode, the full-screen mode, signal handling and
// the restore on every way out. All set-up and tear-down of the terminal is
// here; the descriptors are passed in, so a pseudo-terminal can stand in.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

#include "platform/terminal/capabilities.h"

namespace terminal::session {

// True when both descriptors are terminals.
bool IsTerminal(int in, int out);

// Takes over the terminal: raw input without echo (Ctrl+C, Ctrl+Z and Ctrl+Backslash
// still act as signals), alternate screen, cursor hidden, mouse reports on,
// standard error collected while the screen is up, signal handlers in place.
void Begin(int in, int out, const Capabilities& caps);

// Gives the terminal back as it was, then prints what was written to
// standard error meanwhile. Safe to call more than once; async-signal-safe.
void End();

bool Active();

// Writes all of `bytes` to the terminal; a stop or ending signal that comes
// meanwhile waits until they are written, so that a restore never cuts a
// sequence in two.
void Write(std::string_view bytes);

int InputFd();
// Reads the terminal's input, blocking until some arrives, like read(), or
// until a resize, resume or stop asks for a repaint (TakeRepaintRequest):
// then -1 with errno EINTR and nothing read. A request that comes just
// before the read would block still ends it. On x86-64 Linux this is one
// read() system call, without a poll() before it.
ssize_t ReadUnlessWoken(char* buffer, std::size_t size);
// Becomes readable when a signal wants the main loop's attention (resize,
// resume); drain with DrainWakeups.
int WakeFd();
void DrainWakeups();

// True once after a resize (SIGWINCH) or a resume (SIGCONT).
bool TakeRepaintRequest();

// The terminal's size; 80x25 when it cannot be read.
void WindowSize(int& rows, int& columns);

}  // namespace terminal::session
