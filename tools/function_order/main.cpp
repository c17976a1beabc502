// function_order: remakes the list of functions that the build links next to
// each other. It runs the built jdesk under callgrind in an 80x25
// pseudo-terminal, records each key path a user waits on (the viewer's
// scroll, the main menu's highlight, a card screen opened and closed) as a
// profile of its own, and writes the functions each ran that the program
// defines, hottest path first, as lld's symbol ordering file.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "tests/e2e/support/jdesk_steps.h"
#include "tests/e2e/support/pty_terminal.h"
#include "tests/e2e/support/temp_dir.h"
#include "tools/function_order/callgrind_profile.h"
#include "tools/function_order/elf_symbols.h"
#include "tools/function_order/order_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: function_order [--jdesk PROGRAM] [OUT]\n"
    "\n"
    "Runs PROGRAM (default: the jdesk of this build) under valgrind's callgrind\n"
    "in an 80x25 pseudo-terminal, in the program's own directory where the data\n"
    "files are, plays the keys of the viewer's scroll, the main menu and a card\n"
    "screen, and writes the functions they ran, for lld's --symbol-ordering-file,\n"
    "to OUT (default: " JDESK_FUNCTION_ORDER_FILE ").\n"
    "It takes about 20 seconds. It needs valgrind (apt-get install valgrind), which\n"
    "only remaking the list does, not the build.\n";

// Under callgrind jdesk runs some fifty times slower, and the first key after
// instrumentation is switched on waits for all of its code to be translated.
constexpr double kTimeout = 60;

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

std::string FindProgram(const std::string& name) {
  std::string path = e2e::OnPath(name);
  if (path.empty()) Fail(name + " was not found: remaking the list needs valgrind (apt-get install valgrind)");
  return path;
}

// Asks the callgrind of `pid` for `request` ("-i on", "-d"); callgrind_control
// ends with status 0 whatever happened, and says OK when it was done.
void Control(const std::string& control, pid_t pid, const std::string& request) {
  const std::string command = control + " " + request + " " + std::to_string(pid) + " 2>&1";
  FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) Fail("cannot run " + control);
  std::string said;
  char buffer[512];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) said.append(buffer, n);
  ::pclose(out);
  if (said.find("OK.") == std::string::npos) Fail("callgrind_control " + request + " failed: " + said);
}

class Recorder {
 public:
  Recorder(const std::string& jdesk, const fs::path& work)
      : control_(FindProgram("callgrind_control")), work_(work) {
    e2e::Options options;
    options.executable = FindProgram("valgrind");
    options.arguments = {"--tool=callgrind", "--instr-atstart=no", "--demangle=no",
                         "--callgrind-out-file=" + (work / "callgrind.out").string(),
                         "--log-file=" + (work / "valgrind.log").string(), jdesk};
    options.workingDirectory = fs::path(jdesk).parent_path();
    terminal_.emplace(options);
  }

  e2e::Terminal& Screen() { return *terminal_; }

  // Sends a key and waits until jdesk has answered it and gone quiet.
  void Key(std::string_view key) {
    e2e::Terminal& t = *terminal_;
    const std::size_t before = t.Output().size();
    t.Send(key);
    if (!t.WaitFor([&] { return t.Output().size() > before; }, kTimeout))
      Fail("jdesk did not answer a key; the screen:\n" + t.Dump());
    t.Settle(0.15, kTimeout);
  }

  void Expect(bool shown, const std::string& what) {
    if (!shown) Fail("expected " + what + "; the screen:\n" + terminal_->Dump());
  }

  // The profile of what `keys` made jdesk run, and of nothing else.
  std::vector<function_order::FunctionCost> Record(const std::function<void()>& keys) {
    const pid_t pid = terminal_->Pid();
    Control(control_, pid, "-i on");
    keys();
    Control(control_, pid, "-i off");
    Control(control_, pid, "-d");
    const fs::path dump = work_ / ("callgrind.out." + std::to_string(++dumps_));
    for (int i = 0; i < 100 && !fs::exists(dump); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream in(dump);
    if (!in) Fail("callgrind wrote no " + dump.string());
    return function_order::ReadCallgrindProfile(in);
  }

  void Quit() {
    e2e::Terminal& t = *terminal_;
    t.Send("q");
    if (!t.WaitExit(kTimeout)) Fail("jdesk did not end on q in the main menu; the screen:\n" + t.Dump());
  }

 private:
  std::string control_;
  fs::path work_;
  std::optional<e2e::Terminal> terminal_;
  int dumps_ = 0;
};

struct Profiled {
  std::string path;
  std::vector<function_order::FunctionCost> functions;
};

std::vector<Profiled> ProfileKeyPaths(const std::string& jdesk, const fs::path& work) {
  namespace keys = e2e::keys;
  Recorder r(jdesk, work);
  e2e::Terminal& t = r.Screen();
  r.Expect(e2e::ToMainMenu(t, kTimeout), "the main menu after the opening notice");
  std::vector<Profiled> paths;

  // The scroll of the document viewer, its hottest path; the first line
  // down is taken before, so that opening the document is not counted.
  t.Send("r");
  r.Expect(t.WaitFor([&] { return t.RowText(3).find(" JDESK.DOC ") != std::string::npos; }, kTimeout),
           "the document viewer");
  t.Settle(0.3, kTimeout);
  r.Key(keys::Down);
  paths.push_back({"viewer scroll", r.Record([&] {
                     for (int i = 0; i < 30; ++i) r.Key(keys::Down);
                     for (int i = 0; i < 5; ++i) r.Key(keys::Up);
                     r.Key(keys::Home);
                   })});
  t.Send(keys::Esc);
  r.Expect(e2e::MainMenuShown(t, kTimeout), "the main menu after Esc in the viewer");
  t.Settle(0.3, kTimeout);

  paths.push_back({"main menu moves", r.Record([&] {
                     for (int i = 0; i < 12; ++i) r.Key(keys::Down);
                     for (int i = 0; i < 12; ++i) r.Key(keys::Up);
                   })});

  paths.push_back({"card screens", r.Record([&] {
                     r.Key("s");
                     r.Expect(t.WaitForText(8, 29, "SERIAL I/O CARDS SUB MENU ", kTimeout), "the serial cards menu");
                     for (int i = 0; i < 3; ++i) {
                       r.Key(keys::Enter);
                       r.Expect(t.WaitForText(1, 4, "Return to Menu", kTimeout), "a card screen");
                       r.Key(keys::Esc);
                       r.Expect(t.WaitForText(8, 29, "SERIAL I/O CARDS SUB MENU ", kTimeout),
                                "the serial cards menu after the card");
                     }
                     r.Key(keys::Esc);
                     r.Expect(e2e::MainMenuShown(t, kTimeout), "the main menu after the serial cards menu");
                   })});
  r.Quit();
  return paths;
}

// Each path's functions that the program defines (code without a symbol,
// such as PLT entries, cannot be ordered), the most instructions first, and
// none that an earlier path already has.
std::vector<function_order::KeyPath> Order(const std::vector<Profiled>& profiled,
                                           const std::vector<function_order::FunctionSymbol>& symbols) {
  std::unordered_set<std::string> defined;
  for (const auto& s : symbols) defined.insert(s.name);
  std::set<std::string> listed;
  std::vector<function_order::KeyPath> paths;
  for (const Profiled& p : profiled) {
    std::vector<function_order::FunctionCost> functions = p.functions;
    std::stable_sort(functions.begin(), functions.end(),
                     [](const auto& a, const auto& b) { return a.self > b.self; });
    function_order::KeyPath path{p.path, {}};
    std::string foreign;
    for (const auto& f : functions) {
      if (!defined.contains(f.name)) {
        foreign += " " + f.name;
        continue;
      }
      if (listed.insert(f.name).second) path.functions.push_back(f.name);
    }
    std::fprintf(stderr, "%s: %zu functions ran, %zu new to the list; without a symbol (PLT entries):%s\n",
                 p.path.c_str(), p.functions.size(), path.functions.size(),
                 foreign.empty() ? " none" : foreign.c_str());
    if (path.functions.empty()) Fail("the profile of the " + p.path + " holds none of the program's functions");
    paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace

int main(int argc, char** argv) {
  std::string jdesk = JDESK_EXECUTABLE;
  std::string out = JDESK_FUNCTION_ORDER_FILE;
  bool haveOut = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--jdesk" && i + 1 < argc) {
      jdesk = argv[++i];
    } else if (!haveOut && !arg.empty() && arg[0] != '-') {
      out = arg;
      haveOut = true;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  try {
    jdesk = fs::absolute(jdesk).string();
    const auto symbols = function_order::ReadFunctionSymbols(jdesk);
    e2e::TempDir work;
    std::vector<Profiled> profiled;
    try {
      profiled = ProfileKeyPaths(jdesk, work.path);
    } catch (const std::exception& e) {
      std::ifstream log(work.path / "valgrind.log");
      Fail(std::string(e.what()) + "\nvalgrind's log:\n" + std::string(std::istreambuf_iterator<char>(log), {}));
    }
    const auto paths = Order(profiled, symbols);
    std::ofstream file(out);
    function_order::WriteOrderFile(
        file,
        {"jdesk's functions in the order lld is to link them (--symbol-ordering-file):",
         "those that run while jdesk handles the keys a user waits on, path by path,",
         "the hottest path first, and in each path the most instructions first.",
         "Made by tools/function_order; do not edit it by hand, remake it with",
         "  cmake --build build --target function-order",
         "after a change to the code on these paths (see tools/function_order/README.md)."},
        paths);
    if (!file.flush()) Fail("cannot write " + out);
    std::size_t total = 0;
    for (const auto& p : paths) total += p.functions.size();
    std::fprintf(stderr, "wrote %zu functions to %s\n", total, out.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "function_order: %s\n", e.what());
    return 1;
  }
  return 0;
}
