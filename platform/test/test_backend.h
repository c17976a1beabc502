// The test backend: the program runs against a script of keys, mouse reports
// and waits, on a virtual clock that records pauses without sleeping. The
// page, cursor and BIOS values are read and set through pc:: and pc::core::.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace pc::test {

// Thrown when the program waits for input and the script has nothing more
// (after one virtual second of idle polling), and by ExitProgram.
struct ScriptEnd : std::runtime_error {
  ScriptEnd() : std::runtime_error("script ended") {}
};
struct ProgramExit : std::runtime_error {
  explicit ProgramExit(int s) : std::runtime_error("program exit"), status(s) {}
  int status;
};

// Extended keys as the BIOS gives them: "\0" + scan code.
std::string Extended(int scan);
namespace key {
inline const std::string Enter = "\r";
inline const std::string Esc = "\x1b";
inline const std::string Tab = "\t";
inline const std::string Backspace = "\b";
extern const std::string F1, Home, Up, PgUp, Left, Right, End, Down, PgDn, Insert, Delete,
    CtrlPgUp, CtrlPgDn;
std::string Alt(char letter);  // Alt + A-Z by the keyboard-row table
}  // namespace key

// A fresh machine (clock 0, empty script, the given adapter, mouse installed,
// no file or printer fault pending).
void Reset(core::Adapter adapter = core::Adapter::VgaColour);

// Script steps, released in order as the virtual clock reaches them.
void Keys(const std::string& typed);   // each byte one key
void Key(const std::string& pcKey);    // one key, e.g. key::Down
void Mouse(int buttons, int row, int column);  // a report (buttons 0 = released)
void Click(int row, int column);       // press, 0.01 s, release (a left click)
void Wait(double seconds);             // virtual time before the next step
// Runs `action` when the script reaches this step: something done outside
// the program meanwhile (a file removed while a menu is up, say).
void Act(std::function<void()> action);
bool ScriptDone();

// Observations.
double Now();
const std::vector<double>& Pauses();   // every pc::Pause, in order
int BeepCount();
int PresentCount();
// Text of row r (1-25), columns c1..c2 (characters only, CP437).
std::string RowText(int row, int c1 = 1, int c2 = 80);
std::uint8_t CharAt(int row, int column);
std::uint8_t AttrAt(int row, int column);
// Program path reported to the program (default: "/tmp/jdesk-test/jdesk").
void SetProgramPath(const std::string& path);

}  // namespace pc::test
