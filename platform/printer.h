// The printer channels LPT1 and LPT2. Bytes written go to the target named by
// JDESK_LPT1 / JDESK_LPT2 (a device or a file, appended to, or "|command"),
// /dev/lp0 and /dev/lp1 by default. The channel breaks lines as the DOS
// printer device does: after 80 bytes of code 32 and above since its last
// break it sends CR LF itself; bytes below 32 pass unchanged and do not count.
// Failures are raised as DosError: 68 no such target, 27 out of paper,
// 57 I/O error, 24 time-out, 61 disk full.
#pragma once

#include <string>

namespace pc {

// lpt is 1 or 2. Returns a handle for PrinterWrite / PrinterClose.
int PrinterOpen(int lpt);
void PrinterWrite(int handle, const std::string& bytes);
void PrinterClose(int handle);
// Closes every open channel (the error trap does so); nothing more is sent.
void PrinterCloseAll();
int PrinterOpenCount();

}  // namespace pc
