// The seam between the emulated PC and what is behind it. Exactly one backend
// is linked into a program: platform/terminal (the real jdesk) or
// platform/test (scripted input, virtual clock). Both define these functions.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace pc::backend {

// Takes over the display and resets the machine for it. main() calls this
// once, after the command line is handled and before any program code runs;
// the terminal backend ends the process here (a one-line message, exit
// status 1) when standard input and output are not a terminal.
void Start();
// Present the page, then wait up to `seconds` for input, handing whatever
// arrives to the emulated PC (pc::core::PushKey / PushMouseReport). Returns
// early when input arrived. 0 only polls; kUntilInput waits as long as it
// takes (a resize or resume still repaints meanwhile).
void WaitForInput(double seconds);
inline constexpr double kUntilInput = std::numeric_limits<double>::infinity();
// Present the page, then wait `seconds` (a timed pause), collecting input.
void Sleep(double seconds);
// Monotonic time in seconds (virtual in the test backend).
double Now();
// Sends the page (and cursor) to the display if it changed.
void Present();
void Beep();
std::string ProgramPath();
// Restores the display and ends the process.
[[noreturn]] void Exit(int status);

}  // namespace pc::backend

// What the backends feed into the emulated PC, and the machine description
// they choose at start-up.
namespace pc::core {

enum class Adapter { Mda, Hercules, Cga, EgaColour, EgaMono, Mcga, VgaColour, VgaMono };

// Resets the whole machine: page zero-filled, cursor at 1,1 hidden, buffers
// empty, the given adapter in its text mode, blinking on.
void ResetMachine(Adapter adapter);
// Overrides for tests that need odd BIOS answers.
void SetDisplayCombinationCode(int code);  // -1 = the BIOS does not answer
void SetBiosDataByte(std::uint16_t offset, std::uint8_t value);
void SetMouseInstalled(bool installed);

// A key as the BIOS buffer holds it: one character, or "\0" + scan code.
void PushKey(const std::string& key);
// A mouse report: button word and position in cells (1-based).
void PushMouseReport(int buttons, int row, int column);
// The pointer moved without a button change (terminal motion report).
void PushMouseMotion(int row, int column);
bool MouseReportsPending();
// Whether to draw the pointer: it was shown at some time since the last
// call (engines show it while polling and hide it before drawing) and the
// terminal has reported where it is. Clears the "since" part.
bool TakePointerShown();
// True while the page or cursor changed since the last call (then clears).
bool TakePageChanged();
// The running program's own file (for backends of a real program), "" if unknown.
std::string ExecutablePath();
// Async-signal-safe clean-up of what must not outlive the program: removes
// the temporary file of an export being written and kills the process group
// of a print command still running. The terminal backend calls it first
// when an ending or crash signal, or a hang-up, ends the program.
void EndingCleanup();

}  // namespace pc::core
