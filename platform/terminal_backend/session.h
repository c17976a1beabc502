// The terminal session: raw mode, the full-screen mode, waiting, writing,
// signal handling and the restore on every way out. All set-up and
// tear-down of the terminal is here; the descriptors are passed in, so a
// pseudo-terminal can stand in.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/terminal_backend/capabilities.h"

namespace terminal::session {

// True when both descriptors are terminals.
bool IsTerminal(int in, int out);

// Takes over the terminal: blocking descriptors, raw input without echo
// (Ctrl+C, Ctrl+Z and Ctrl+Backslash still act as signals), alternate
// screen, cursor hidden, mouse reports on, standard error collected while
// the screen is up, signal handlers in place.
void Begin(int in, int out, const Capabilities& caps);

// Gives the terminal back as it was (modes, descriptor flags), then prints
// what was written to standard error meanwhile. Safe to call more than once.
void End();

bool Active();

// Writes all of `bytes` to the terminal, waiting while it does not take
// them (a non-blocking descriptor, a stalled link). An ending signal ends
// the program even then. After a stop the rest of a frame is not sent: the
// terminal is repainted in full.
void Write(std::string_view bytes);

// Waits up to `seconds` (infinity: as long as it takes) for the terminal's
// input, returning early, without input, when a resize or resume asks for
// a repaint (TakeRepaintRequest). Never spins, whatever the descriptor's
// flags. Returns true when input can be read.
bool WaitForInput(double seconds);

// Reads what the terminal has sent, once WaitForInput has found it there:
// the number of bytes, 0 when there was nothing after all, -1 when the
// terminal is gone (hang-up).
long ReadAvailable(char* buffer, std::size_t size);

// True once after a resize (SIGWINCH) or a resume (SIGCONT).
bool TakeRepaintRequest();

// The terminal's size; 80x25 when it cannot be read.
void WindowSize(int& rows, int& columns);

// Called first on an ending signal, before the terminal is restored:
// async-signal-safe clean-up of what the program has under way (a
// temporary file, a print command). One at a time; nullptr removes it.
void SetEndingCleanup(void (*cleanup)());

}  // namespace terminal::session
