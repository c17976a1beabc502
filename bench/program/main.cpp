// Whole-program figures of jdesk beside the programs a user would otherwise
// run for the same kind of screen, in one run: dialog and whiptail for a
// menu, less for a document, and optionally another build of jdesk. All run
// in 80x25 pseudo-terminals with the same TERM, read through libvterm, once
// without COLORTERM (256 colours) and once with COLORTERM=truecolor.
//
//   whole_program [--quick] [--previous PATH] [--jdesk PATH] [--idle SECONDS]
//                 [--no-pinning] [--show-bytes]
//
// --previous runs another jdesk (a build of an earlier commit) beside this
// one; --jdesk replaces this one. Both find their data files in the build
// directory. --quick takes fewer samples; --show-bytes also prints what each
// program wrote for the first key of each figure.
//
// Exit status 1 when a check fails (see report.cpp), 2 when the run could
// not be made.
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/program/peers.h"
#include "bench/program/report.h"

namespace {

using namespace bench;

struct Counts {
  int startRuns = 20;
  std::array<int, kScenes> cycles = {9, 4, 60};  // 198 highlight moves (216 for the peers), 196 scrolls, 60 cards
  double idleSeconds = 10;
};

// Every figure of the programs in one colour depth.
Column Measure(const std::vector<Program>& programs, const Counts& n, bool truecolour) {
  const char* depth = truecolour ? "truecolour" : "256 colours";
  Column column;
  std::fprintf(stderr, "%s: start-up ...\n", depth);
  std::vector<Start> starts;
  for (const Program& p : programs) starts.push_back({WithColours(p.options, truecolour), p.start});
  column.start = StartUp(starts, n.startRuns);

  // One scene at a time, so that the memory of a program is not shared
  // with other copies of it: the pages of its program would be shared
  // among its sessions of other scenes.
  for (int scene = 0; scene < kScenes; ++scene) {
    std::fprintf(stderr, "%s: scene %d of %d, idle for %.0f s at its end ...\n", depth, scene + 1, int{kScenes},
                 n.idleSeconds);
    const auto s = static_cast<std::size_t>(scene);
    std::vector<std::unique_ptr<Session>> sessions;
    std::vector<KeyRun> runs;
    std::vector<std::size_t> in;
    for (std::size_t p = 0; p < programs.size(); ++p) {
      const Part& part = programs[p].parts[s];
      if (!part.in) continue;
      sessions.push_back(std::make_unique<Session>(WithColours(programs[p].options, truecolour)));
      Session& session = *sessions.back();
      session.Settle(0.3, 10);
      std::vector<Step> reach = programs[p].start;
      reach.insert(reach.end(), part.reach.begin(), part.reach.end());
      for (const Step& step : reach) {
        Take(session, step);
        session.Settle(0.3);
      }
      runs.push_back({&session, part.cycle});
      in.push_back(p);
    }
    const std::vector<Samples> keys = KeyLatency(runs, n.cycles[s]);
    std::vector<Session*> idle;
    for (const KeyRun& run : runs) idle.push_back(run.session);
    const std::vector<Idle> cost = IdleCost(idle, n.idleSeconds);
    column.scenes[s].resize(programs.size());
    for (std::size_t k = 0; k < in.size(); ++k)
      column.scenes[s][in[k]] = {keys[k], cost[k], MemoryOf(idle[k]->Pid())};
  }
  return column;
}

// The driver on one CPU and every program on another, the last two it may
// use: each program then wakes on the same core (on a virtual machine the
// cost of waking one differs from core to core by tens of microseconds),
// and the driver, which waits for a screen by polling without pause, never
// takes that core from them. False when fewer than two are allowed.
bool Pin(std::string& where) {
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
  if (cpus.size() < 2) return false;
  cpu_set_t driver;
  CPU_ZERO(&driver);
  CPU_SET(cpus[cpus.size() - 2], &driver);
  if (::sched_setaffinity(0, sizeof driver, &driver) != 0) return false;
  RunProgramsOn(cpus.back());
  where = "; the driver on CPU " + std::to_string(cpus[cpus.size() - 2]) + ", the programs on CPU " +
          std::to_string(cpus.back());
  return true;
}

std::string Machine() {
  std::ifstream in("/proc/cpuinfo");
  std::string line, model = "an unknown CPU";
  while (std::getline(in, line))
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  return model + ", " + std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)) + " CPUs";
}

}  // namespace

int main(int argc, char** argv) {
  Counts n;
  bool showBytes = false, pin = true;
  std::string jdesk = JDESK_EXECUTABLE, previous;
  for (int i = 1; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (std::strcmp(argv[i], "--quick") == 0) n = {5, {2, 1, 10}, 3};
    else if (std::strcmp(argv[i], "--previous") == 0 && more) previous = argv[++i];
    else if (std::strcmp(argv[i], "--jdesk") == 0 && more) jdesk = argv[++i];
    else if (std::strcmp(argv[i], "--idle") == 0 && more) n.idleSeconds = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--no-pinning") == 0) pin = false;
    else if (std::strcmp(argv[i], "--show-bytes") == 0) showBytes = true;
    else {
      std::fprintf(stderr,
                   "usage: whole_program [--quick] [--previous PATH] [--jdesk PATH] [--idle SECONDS] "
                   "[--no-pinning] [--show-bytes]\n");
      return 2;
    }
  }
  for (const std::string& path : {jdesk, previous})
    if (!path.empty() && ::access(path.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "whole_program: %s is not a program that can be run\n", path.c_str());
      return 2;
    }
  Report report;
  report.machine = Machine();
  std::string where;
  if (pin && Pin(where)) report.machine += where;
  report.idleSeconds = n.idleSeconds;

  const std::string dataDir = JDESK_BINARY_DIR;
  report.programs.push_back(Jdesk(Program::ThisBuild, "jdesk", jdesk, dataDir));
  if (!previous.empty()) report.programs.push_back(Jdesk(Program::OtherBuild, "previous", previous, dataDir));
  for (const std::optional<Program>& peer : {Dialog(), Whiptail(), Less(dataDir + "/JDESK.DOC")})
    if (peer) report.programs.push_back(*peer);
  try {
    report.columns = {Measure(report.programs, n, false), Measure(report.programs, n, true)};
  } catch (const std::exception& e) {
    std::fprintf(stderr, "whole_program: %s\n", e.what());
    return 2;
  }
  const bool ok = Print(report);
  if (showBytes) PrintExamples(report);
  return ok ? 0 : 1;
}
