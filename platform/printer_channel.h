// The line break of the DOS printer device, kept apart from the device I/O so
// that it can be tested byte for byte.
#pragma once

#include <string>

namespace pc {

// Printable bytes (code 32 and above) on a printer line before the channel
// breaks it.
inline constexpr int kPrinterLineWidth = 80;

// The bytes that reach the printer for `bytes` written to the channel.
// `count` is the number of printable bytes since the channel's last break
// (0 for a freshly opened channel); it is carried from call to call. After
// the 80th printable byte the channel sends CR LF and counts from 0 again;
// bytes below 32 pass unchanged and do not count. A line feed restarts the
// count (the paper is on a new line); the program's CR alone does not.
std::string BreakPrinterLines(const std::string& bytes, int& count);

}  // namespace pc
