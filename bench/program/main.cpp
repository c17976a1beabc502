// Whole-program figures of jdesk side by side with the programs a user would
// otherwise run for the same kind of screen, in the same run: dialog for a
// menu, less for a document. Everything runs in 80x25 pseudo-terminals read
// through libvterm (TERM=xterm-256color, COLORTERM=truecolor, UTF-8).
//
//   whole_program [--quick] [--show-bytes] [--idle SECONDS] [--jdesk PATH]
//
// --quick takes fewer samples; --show-bytes also prints what each program
// wrote for one key of each figure; --jdesk measures another build of jdesk
// (its data files are still the build directory's).
//
// Exit status 1 when jdesk misses a goal: a highlight move within 1.5 times
// the least bytes, idle CPU under 1% of a core, every key-to-screen median
// under 5 ms. Figures behind the peer's, and times above it by less than
// the run can tell, are listed after the goals.
#include <sched.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/program/figures.h"
#include "bench/program/peers.h"
#include "bench/program/report.h"

namespace {

using namespace bench;

struct Counts {
  int startRuns = 20, menuCycles = 9, cardCycles = 60, scrollLines = 99, scrollCycles = 2;
  double idleSeconds = 10;
};

// jdesk from its start to the main menu.
void ToMainMenu(Session& s) {
  s.Settle(0.3, 10);
  s.Send(" ");
  s.Settle(0.3, 10);
}

// The driver on one CPU and every program on another, the last two the
// driver may use: each program then wakes on the same core, and the
// driver, which waits for a screen by polling without pause, never takes
// that core from them. Empty when fewer than two are allowed.
bool ChooseCpus(int& driver, int& programs) {
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
  if (cpus.size() < 2) return false;
  driver = cpus[cpus.size() - 2];
  programs = cpus.back();
  return true;
}

void PinTo(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  if (::sched_setaffinity(0, sizeof set, &set) != 0) std::perror("whole_program: sched_setaffinity");
}

std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown CPU";
}

}  // namespace

int main(int argc, char** argv) {
  Counts n;
  bool showBytes = false;
  bool pin = true;
  std::string jdeskPath = JDESK_EXECUTABLE;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) n = {5, 2, 10, 30, 1, 3};
    else if (std::strcmp(argv[i], "--show-bytes") == 0) showBytes = true;
    else if (std::strcmp(argv[i], "--jdesk") == 0 && i + 1 < argc) jdeskPath = argv[++i];
    else if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc) n.idleSeconds = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--no-pinning") == 0) pin = false;
    else {
      std::fprintf(stderr,
                   "usage: whole_program [--quick] [--show-bytes] [--idle SECONDS] [--jdesk PATH] [--no-pinning]\n");
      return 2;
    }
  }
  int driverCpu = -1, programCpu = -1;
  if (pin && ChooseCpus(driverCpu, programCpu)) {
    PinTo(driverCpu);
    RunProgramsOn(programCpu);
  }
  const std::string dataDir = JDESK_BINARY_DIR;
  const std::string document = dataDir + "/JDESK.DOC";
  const Peer dialog = FindPeer("dialog");
  const Peer less = FindPeer("less");
  const bool haveDialog = !dialog.path.empty(), haveLess = !less.path.empty();
  e2e::Options jdeskOptions = JdeskOptions(dataDir);
  jdeskOptions.executable = jdeskPath;

  Report report;
  report.machine = CpuModel() + ", " + std::to_string(std::thread::hardware_concurrency()) + " CPUs";
  if (programCpu >= 0)
    report.machine += "; the driver on CPU " + std::to_string(driverCpu) + ", every program on CPU " +
                      std::to_string(programCpu);
  report.jdesk = jdeskPath;
  report.dialog = dialog.version;
  report.less = less.version;
  try {
    std::fprintf(stderr, "start-up ...\n");
    std::vector<e2e::Options> programs = {jdeskOptions};
    if (haveDialog) programs.push_back(DialogMenuOptions(dialog));
    if (haveLess) programs.push_back(LessOptions(less, document));
    const std::vector<Samples> start = StartUp(programs, n.startRuns);
    report.jdeskStart = start[0];
    if (haveDialog) report.dialogStart = start[1];
    if (haveLess) report.lessStart = start.back();

    std::fprintf(stderr, "highlight moves ...\n");
    Session notice(jdeskOptions);
    notice.Settle(0.3, 10);
    Session menu(jdeskOptions);
    ToMainMenu(menu);
    std::vector<Step> moves = Repeat(Timed(Key::Down), 11);  // item 1 to QUIT, past the separator
    for (const Step& s : Repeat(Timed(Key::Up), 11)) moves.push_back(s);
    std::vector<KeyRun> menus = {{&menu, moves}};
    std::optional<Session> dialogMenu;
    if (haveDialog) {
      dialogMenu.emplace(DialogMenuOptions(dialog));
      dialogMenu->Settle(0.3, 10);
      std::vector<Step> dialogMoves = Repeat(Timed(Key::Down), 12);
      for (const Step& s : Repeat(Timed(Key::Up), 12)) dialogMoves.push_back(s);
      menus.push_back({&*dialogMenu, dialogMoves});
    }
    const std::vector<Samples> moved = KeyLatency(menus, n.menuCycles);
    report.jdeskMove = moved[0];
    if (haveDialog) report.dialogMove = moved[1];

    std::fprintf(stderr, "card screens ...\n");
    Session card(jdeskOptions);
    ToMainMenu(card);
    card.Send("s");  // the serial cards sub menu
    card.Settle(0.3);
    report.jdeskCard = KeyLatency({{&card, {Timed(Key::Enter), Untimed(Key::Esc)}}}, n.cardCycles)[0];
    card.Press(Key::Enter);  // stays on the card screen for the idle figure

    std::fprintf(stderr, "scrolling ...\n");
    Session viewer(jdeskOptions);
    ToMainMenu(viewer);
    viewer.Send("r");  // READ JUMPERDESK DOCUMENTATION
    viewer.Settle(0.3);
    std::vector<Step> scroll = Repeat(Timed(Key::Down), n.scrollLines);
    scroll.push_back(Untimed(Key::Home));
    std::vector<KeyRun> scrolls = {{&viewer, scroll}};
    std::optional<Session> pager;
    if (haveLess) {
      pager.emplace(LessOptions(less, document));
      pager->Settle(0.3, 10);
      pager->Press(Key::Down);  // past the first prompt (the file's name) to the one it keeps
      pager->Send("g");
      pager->Settle(0.3);
      scroll.back() = Untimed(Key::Home, "g");
      scrolls.push_back({&*pager, scroll});
    }
    const std::vector<Samples> scrolled = KeyLatency(scrolls, n.scrollCycles);
    report.jdeskScroll = scrolled[0];
    if (haveLess) report.lessScroll = scrolled[1];

    std::fprintf(stderr, "idle for %.0f s ...\n", n.idleSeconds);
    std::vector<Session*> idle = {&notice, &menu, &card, &viewer};
    if (dialogMenu) idle.push_back(&*dialogMenu);
    if (pager) idle.push_back(&*pager);
    const std::vector<Idle> cost = IdleCost(idle, n.idleSeconds);
    report.idleSeconds = n.idleSeconds;
    report.jdeskIdleNotice = cost[0];
    report.jdeskIdleMenu = cost[1];
    report.jdeskIdleCard = cost[2];
    report.jdeskIdleViewer = cost[3];
    if (dialogMenu) report.dialogIdle = cost[4];
    if (pager) report.lessIdle = cost.back();

    report.jdeskRssMenu = PeakResidentKiB(menu.Pid());
    report.jdeskRssCard = PeakResidentKiB(card.Pid());
    report.jdeskRssViewer = PeakResidentKiB(viewer.Pid());
    if (dialogMenu) report.dialogRss = PeakResidentKiB(dialogMenu->Pid());
    if (pager) report.lessRss = PeakResidentKiB(pager->Pid());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "whole_program: %s\n", e.what());
    return 2;
  }
  const bool ok = Print(report, haveDialog, haveLess);
  if (showBytes) PrintExamples(report);
  return ok ? 0 : 1;
}
