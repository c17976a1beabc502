// The whole-program measurements: start-up to the first complete screen,
// key-to-screen latency with the bytes each key costs, CPU while idle and
// peak memory. Each works the same way on any program; the target screens
// are learnt in a first, slow pass and then waited for exactly.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bench/program/session.h"

namespace bench {

struct Samples {
  std::string example;  // the bytes of the first timed key (or start-up)
  std::vector<double> seconds;
  std::vector<std::size_t> bytes, least;
  double Median() const;        // ms
  double Percentile99() const;  // ms
  double MeanBytes() const;
  double MeanLeast() const;
};

// From the fork of a fresh process to its first complete screen, `runs`
// times for each program, taking turns so that the machine's ups and downs
// fall on all of them; first one run of each learns that screen (what it
// shows once its output has been quiet for half a second). Bytes are those
// written up to that moment, against the least from a blank terminal.
std::vector<Samples> StartUp(const std::vector<e2e::Options>& programs, int runs);

// One key of a cycle; the cycle must come back to the screen it starts on.
struct Step {
  Key key = Key::Down;
  std::string text;  // sent instead of `key` when not empty
  bool timed = true;
};
inline Step Timed(Key key) { return {key, "", true}; }
inline Step Untimed(Key key, const std::string& text = "") { return {key, text, false}; }
std::vector<Step> Repeat(const Step& step, int times);

// A session and the keys it is measured with.
struct KeyRun {
  Session* session;
  std::vector<Step> cycle;
};
// Runs each cycle once slowly to learn each step's screen, then `cycles`
// times, the sessions taking turns key by key (so that the machine's ups and
// downs fall on all of them), timing every timed step from the write of its
// key to the moment the screen is complete and counting the bytes written up
// to the following quiet. Throws std::runtime_error when a screen is not
// reached.
std::vector<Samples> KeyLatency(const std::vector<KeyRun>& runs, int cycles);

struct Idle {
  double cpu = 0;      // share of a core
  double wakeups = 0;  // per second
};
// What each session costs over `seconds` while nothing happens, measured
// for all of them at the same time.
std::vector<Idle> IdleCost(const std::vector<Session*>& sessions, double seconds);

}  // namespace bench
