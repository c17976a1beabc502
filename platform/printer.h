// The printer channels LPT1 and LPT2. Bytes written go to the target named by
// JDESK_LPT1 / JDESK_LPT2, /dev/lp0 and /dev/lp1 by default, or, where that
// device does not exist, the system's `lp` command when there is one:
//   a path   a device (which must exist) or a file (created if needed, appended to);
//   |command a shell command (/bin/sh -c) that gets the bytes on its standard
//            input; its own output is discarded, and it runs in a session of
//            its own, without the terminal. The printout is done when it
//            exits with status 0. A jdesk that ends by a signal or a hang-up
//            kills the command's process group first.
// The channel breaks lines as the DOS printer device does: after 80 bytes of
// code 32 and above since its last break it sends CR LF itself; bytes below
// 32 pass unchanged and do not count (platform/printer_channel.h).
// Failures are raised as DosError: 68 no such target (or a command that
// cannot be run), 27 out of paper, 25 printer busy, 57 I/O error (or a
// command that failed), 24 time-out (the target took no byte for
// JDESK_LPT_TIMEOUT seconds, 10 by default), 61 disk full. After a failed
// write a channel sends nothing more.
#pragma once

#include <string>

#include "platform/files.h"

namespace pc {

// Where LPT1 (lpt 1) or LPT2 (2) prints now: a path or "|command".
std::string PrinterTarget(int lpt);
// lpt is 1 or 2. Returns a handle for PrinterWrite / PrinterClose.
int PrinterOpen(int lpt);
void PrinterWrite(int handle, const std::string& bytes);
// For a command target: waits (up to the time-out) for the command to finish.
void PrinterClose(int handle);
// Closes every open channel (the error trap does so); nothing more is sent,
// and a command that was given an unfinished printout is stopped.
void PrinterCloseAll();
int PrinterOpenCount();

}  // namespace pc
