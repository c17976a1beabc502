// The whole-program measurements: start-up to the first screen a user works
// in, key-to-screen latency with the bytes each key costs, and CPU while
// idle. Each works the same way on any program: the screens are learnt in a
// first, slow pass and then waited for exactly.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bench/program/session.h"

namespace bench {

// A key as the terminal sends it in the program's modes, or `text` as it
// stands. Untimed steps only bring a cycle back to where it started.
struct Step {
  Key key = Key::Down;
  std::string text;
  bool timed = true;
};
inline Step Timed(Key key) { return {key, "", true}; }
inline Step Untimed(Key key) { return {key, "", false}; }
inline Step Typed(const std::string& text, bool timed = false) { return {Key::Down, text, timed}; }
std::vector<Step> Repeat(const Step& step, int times);
void Take(Session& session, const Step& step);

struct Samples {
  std::vector<double> seconds;
  std::vector<std::size_t> bytes, floor;  // written, and ChangedCellBytes
  std::string example;                    // the bytes of the first sample
  double MedianMs() const;
  double BytesPerSample() const;
  double PerFloor() const;  // bytes written per byte of the floor
};

// From the fork of a fresh process to the first screen a user works in,
// `runs` times for each program, taking turns so that the machine's ups and
// downs fall on all of them. A program reaches that screen with `keys`,
// each sent the moment the screen before it is complete (jdesk: a key on
// its opening notice). The screens are learnt first, as they stand once the
// output has been quiet for half a second. The floor is from a blank
// terminal to the last screen.
struct Start {
  e2e::Options options;
  std::vector<Step> keys;
};
std::vector<Samples> StartUp(const std::vector<Start>& programs, int runs);

// A session and the keys it is measured with; the cycle must come back to
// the screen it starts on.
struct KeyRun {
  Session* session;
  std::vector<Step> cycle;
};
// Runs each cycle once slowly to learn each step's screen, then `cycles`
// times, the sessions taking turns key by key, timing every timed step from
// the write of its key to the moment the screen is complete and counting
// the bytes written up to the quiet after it. Throws std::runtime_error
// when a screen is not reached.
std::vector<Samples> KeyLatency(const std::vector<KeyRun>& runs, int cycles);

struct Idle {
  long long cpuNs = -1;  // -1: unknown
  double seconds = 0, wakeupsPerSecond = 0;
};
// What each session costs over `seconds` while nothing happens, measured
// for all of them at the same time.
std::vector<Idle> IdleCost(const std::vector<Session*>& sessions, double seconds);

}  // namespace bench
