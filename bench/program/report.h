// The figures of one run, printed as tables with both colour columns side
// by side and the ratio jdesk / each other program, then the checks.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "bench/program/figures.h"
#include "bench/program/peers.h"
#include "bench/program/process.h"

namespace bench {

struct SceneFigures {
  Samples keys;
  Idle idle;      // afterwards, on the scene's screen
  Memory memory;  // after the keys and the idle stretch
};

// Every figure of one colour depth, by program (the index in
// Report::programs); a scene has figures only for the programs in it.
struct Column {
  std::vector<Samples> start;
  std::array<std::vector<SceneFigures>, kScenes> scenes;
};

struct Report {
  std::string machine;
  std::vector<Program> programs;  // the first is this build of jdesk
  std::array<Column, 2> columns;  // 256 colours, truecolour
  double idleSeconds = 0;
};

// Prints the tables and the checks to standard output; true when no check
// fails (a check that needs a program the run lacks is passed over).
bool Print(const Report& r);
// The bytes of the first key (or start-up) of each figure, escaped.
void PrintExamples(const Report& r);

}  // namespace bench
