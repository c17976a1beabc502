// The programs of a run and how each is measured: jdesk (and another build
// of it), and the programs a user would otherwise run for the same kind of
// screen: `dialog --menu` and `whiptail --menu` with jdesk's thirteen
// main-menu items, and `less` paging JDESK.DOC. The peers come from Debian
// packages, installed here when missing and the driver runs as root.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "bench/program/figures.h"
#include "tests/e2e/support/pty_terminal.h"

namespace bench {

// The screens keys are timed on; each is shown by jdesk and maybe by peers.
enum Scene { kMenu, kDocument, kCard, kScenes };

// How a program takes part in a scene: the keys from its first screen to
// the scene's screen, and the cycle of keys timed there.
struct Part {
  bool in = false;
  std::vector<Step> reach;
  std::vector<Step> cycle;
};

struct Program {
  enum Kind { ThisBuild, OtherBuild, Peer };
  Kind kind = Peer;
  std::string name;     // in the tables
  std::string version;  // for the report's head
  e2e::Options options;  // without COLORTERM: see WithColours
  // The keys from its start to the first screen a user works in, and what
  // that screen is.
  std::vector<Step> start;
  std::string firstScreen;
  std::array<Part, kScenes> parts;
};

// The CPU every program runs on (-1: wherever the system puts it): all
// programs alike, so that none wakes on a slower core.
void RunProgramsOn(int cpu);

// jdesk at `path`, run in `dataDir` (where it finds its data files first).
Program Jdesk(Program::Kind kind, const std::string& name, const std::string& path, const std::string& dataDir);
// Empty, with a message on stderr, when the program is missing and cannot
// be installed.
std::optional<Program> Dialog();
std::optional<Program> Whiptail();
std::optional<Program> Less(const std::string& document);

// The options of a program in one column of the tables: TERM=xterm-256color
// with no COLORTERM (256 colours), or with COLORTERM=truecolor.
e2e::Options WithColours(const e2e::Options& options, bool truecolour);

}  // namespace bench
