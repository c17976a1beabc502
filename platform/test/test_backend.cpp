#include "platform/test/test_backend.h"

#include <cmath>
#include <deque>

#include "platform/faults.h"
#include "platform/pc.h"

namespace pc::test {
namespace {

constexpr double kPollCost = 0.001;  // virtual seconds an idle poll takes

struct Step {
  enum Kind { KeyStep, MouseStep, WaitStep, ActStep } kind;
  std::string key;
  std::function<void()> action = nullptr;
  int buttons = 0, row = 0, column = 0;
  double seconds = 0;
};

struct State {
  double now = 0;
  double releaseAt = 0;  // time from which the next step may be released
  double idleSince = -1;
  std::deque<Step> script;
  std::vector<double> pauses;
  int beeps = 0;
  int presents = 0;
  std::string programPath = "/tmp/jdesk-test/jdesk";
};

State& S() {
  static State state;
  return state;
}

// Moves every step whose time has come into the machine. Returns true when
// input was delivered.
bool Release() {
  State& s = S();
  bool delivered = false;
  while (!s.script.empty() && s.now >= s.releaseAt) {
    Step st = s.script.front();
    s.script.pop_front();
    switch (st.kind) {
      case Step::KeyStep: core::PushKey(st.key); delivered = true; break;
      case Step::MouseStep: core::PushMouseReport(st.buttons, st.row, st.column); delivered = true; break;
      case Step::WaitStep: s.releaseAt = s.now + st.seconds; break;
      case Step::ActStep: st.action(); break;
    }
  }
  return delivered;
}

}  // namespace

namespace key {
const std::string F1 = Extended(59), Home = Extended(71), Up = Extended(72), PgUp = Extended(73),
                  Left = Extended(75), Right = Extended(77), End = Extended(79), Down = Extended(80),
                  PgDn = Extended(81), Insert = Extended(82), Delete = Extended(83),
                  CtrlPgUp = Extended(132), CtrlPgDn = Extended(118);

std::string Alt(char letter) {
  static const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const int firsts[] = {16, 30, 44};
  const char up = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i] != '\0'; ++i)
      if (rows[r][i] == up) return Extended(firsts[r] + i);
  return "";
}
}  // namespace key

std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

void Reset(core::Adapter adapter) {
  S() = State{};
  core::ResetMachine(adapter);
  ClearFaults();
}

void Keys(const std::string& typed) {
  for (char c : typed) S().script.push_back({Step::KeyStep, std::string(1, c)});
}
void Key(const std::string& pcKey) { S().script.push_back({Step::KeyStep, pcKey}); }
void Mouse(int buttons, int row, int column) {
  Step st{Step::MouseStep, ""};
  st.buttons = buttons;
  st.row = row;
  st.column = column;
  S().script.push_back(st);
}
void Click(int row, int column) {
  Mouse(1, row, column);
  Wait(0.01);
  Mouse(0, row, column);
}
void Wait(double seconds) {
  Step st{Step::WaitStep, ""};
  st.seconds = seconds;
  S().script.push_back(st);
}
void Act(std::function<void()> action) {
  Step st{Step::ActStep, ""};
  st.action = std::move(action);
  S().script.push_back(st);
}
bool ScriptDone() { return S().script.empty(); }

double Now() { return S().now; }
const std::vector<double>& Pauses() { return S().pauses; }
int BeepCount() { return S().beeps; }
int PresentCount() { return S().presents; }

std::string RowText(int row, int c1, int c2) {
  std::string out;
  for (int c = c1; c <= c2; ++c) out += static_cast<char>(CharAt(row, c));
  return out;
}
std::uint8_t CharAt(int row, int column) {
  return TextPage()[((row - 1) * kColumns + (column - 1)) * 2];
}
std::uint8_t AttrAt(int row, int column) {
  return TextPage()[((row - 1) * kColumns + (column - 1)) * 2 + 1];
}
void SetProgramPath(const std::string& path) { S().programPath = path; }

}  // namespace pc::test

namespace pc::backend {

// The scripted machine is set up by pc::test::Reset.
void Start() {}

void WaitForInput(double seconds) {
  using namespace pc::test;
  State& s = S();
  if (Release()) {
    s.idleSince = -1;
    return;
  }
  const bool idle = s.script.empty() && !core::MouseReportsPending();
  // A wait for input alone passes a minute of virtual time per call, so that
  // the clock stays finite and a script's idle end still comes.
  if (std::isinf(seconds)) seconds = 60.0;
  // Advance to the wait's end, or to the next scripted step if that is sooner.
  double step = seconds > kPollCost ? seconds : kPollCost;
  if (!s.script.empty() && s.releaseAt > s.now && s.releaseAt - s.now < step) step = s.releaseAt - s.now;
  if (step < 1e-6) step = 1e-6;  // time always moves on, so no wait can hang
  s.now += step;
  Release();
  if (idle) {
    if (s.idleSince < 0) s.idleSince = s.now;
    if (s.now - s.idleSince > 1.0 && seconds < 0.5) throw ScriptEnd();
    if (s.now - s.idleSince > 5.0) throw ScriptEnd();
  } else {
    s.idleSince = -1;
  }
}

void Sleep(double seconds) {
  using namespace pc::test;
  State& s = S();
  ++s.presents;
  s.pauses.push_back(seconds);
  const double end = s.now + seconds;
  // Steps that fall due during the pause arrive as they would (type-ahead).
  while (!s.script.empty() && s.releaseAt < end) {
    if (s.releaseAt > s.now) s.now = s.releaseAt;
    Release();
  }
  s.now = end;
  Release();
  s.idleSince = -1;
}

double Now() { return pc::test::S().now; }

void Present() { ++pc::test::S().presents; }

void Beep() { ++pc::test::S().beeps; }

std::string ProgramPath() { return pc::test::S().programPath; }

void Exit(int status) { throw pc::test::ProgramExit(status); }

}  // namespace pc::backend
