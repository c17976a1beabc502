#include "bench/program/peers.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

int programCpu = -1;

std::string FirstLine(const std::string& command) {
  std::string line;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[256];
    if (std::fgets(buffer, sizeof buffer, p) != nullptr) line = buffer;
    ::pclose(p);
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// `program` from PATH; when it is missing and we are root, the Debian
// package of the same name is installed first.
std::optional<Program> Find(const std::string& program) {
  std::string path = e2e::OnPath(program);
  if (path.empty() && ::geteuid() == 0 && !e2e::OnPath("apt-get").empty()) {
    std::fprintf(stderr, "%s is missing: installing the Debian package %s\n", program.c_str(), program.c_str());
    const std::string install = "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq " + program + " >/dev/null";
    if (std::system(install.c_str()) != 0)
      (void)std::system(("DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null && " + install).c_str());
    path = e2e::OnPath(program);
  }
  if (path.empty()) {
    std::fprintf(stderr, "%s is not installed (apt-get install %s as root): its figures are left out\n",
                 program.c_str(), program.c_str());
    return std::nullopt;
  }
  Program p;
  p.name = program;
  p.version = FirstLine(path + " --version 2>&1");
  if (p.version.rfind("Version: ", 0) == 0) p.version = program + " " + p.version.substr(9);  // dialog's
  p.options.executable = path;
  p.options.cpu = programCpu;
  return p;
}

// jdesk's main menu, item by item with its help line; the separator row
// becomes an item drawn as a line, since these menus have no separators.
constexpr const char* kMainMenu[13][2] = {
    {"IDE MULTI I/O CARDS...", "Go To IDE Multi I/O Sub Menu for Detailed Card Info"},
    {"MULTI I/O CARDS w/o IDE or FDC...", "Go To Multi I/O Sub Menu for Detailed Card Info"},
    {"FDC AND IDE ONLY CARDS...", "Go To FDC and IDE Only Sub Menu for Detailed Card Info"},
    {"SERIAL I/O CARDS...", "Go To Serial I/O Cards Sub Menu for Specific Card Info"},
    {"CABLE AND CONNECTOR INFO...", "Go To Cable and Connector Sub Menu for Specific Info"},
    {"CARD LAYOUT SEARCH FOR IDE MULTI I/O CARDS...", "Search for IDE Multi I/O Card Info By Connector Layout"},
    {"DISPLAY USER ADDED/SUPPLEMENTAL CARD FILE", "View Additional Card Diagrams that Have Been Added "},
    {"BASIC INTRUCTIONS AND TIPS FOR CARD INSTALLATIONS", "Display Instructions and Tips to Screen"},
    {"GLOSSARY OF TERMS/KEY TO ABBREVATIONS", "Display Glossary and Abbreviation Key on Screen"},
    {"───────────────────────────────────────────────", ""},
    {"READ JUMPERDESK DOCUMENTATION", "Display Jumperdesk Documentation on Screen"},
    {"PRINT JUMPERDESK DOCUMENTATION TO LPT1:", "Print Jumperdesk Documentation to Printer"},
    {"QUIT", "Exit the Program and Return to DOS"},
};

// A menu's highlight from the first item to the last and back.
std::vector<Step> DownAndUp(int moves) {
  std::vector<Step> keys = Repeat(Timed(Key::Down), moves);
  for (const Step& s : Repeat(Timed(Key::Up), moves)) keys.push_back(s);
  return keys;
}

// 49 lines down the document, then back to its top untimed with `home`.
std::vector<Step> Scroll(const Step& home) {
  std::vector<Step> keys = Repeat(Timed(Key::Down), 49);
  keys.push_back(home);
  return keys;
}

// dialog and whiptail: the same menu box, 20 rows of 60 columns.
std::optional<Program> MenuPeer(const std::string& program, std::vector<std::string> arguments, bool helpLines) {
  std::optional<Program> p = Find(program);
  if (!p) return p;
  arguments.insert(arguments.end(), {"--title", " JUMPERDESK MAIN MENU ", "--menu", "", "20", "60", "13"});
  int tag = 1;
  for (const auto& [item, help] : kMainMenu) {
    arguments.insert(arguments.end(), {std::to_string(tag++), item});
    if (helpLines) arguments.push_back(help);
  }
  p->options.arguments = arguments;
  p->firstScreen = "its menu";
  p->parts[kMenu] = {true, {}, DownAndUp(12)};  // 13 items, the line among them
  return p;
}

}  // namespace

void RunProgramsOn(int cpu) { programCpu = cpu; }

Program Jdesk(Program::Kind kind, const std::string& name, const std::string& path, const std::string& dataDir) {
  Program p;
  p.kind = kind;
  p.name = name;
  p.version = path;
  p.options.executable = path;
  p.options.workingDirectory = dataDir;
  p.options.cpu = programCpu;
  p.start = {Typed(" ")};  // any key ends the opening notice
  p.firstScreen = "the opening notice, a key, the main menu";
  p.parts[kMenu] = {true, {}, DownAndUp(11)};  // 12 items; the bar passes over the separator
  p.parts[kDocument] = {true, {Typed("r")}, Scroll(Untimed(Key::Home))};  // READ JUMPERDESK DOCUMENTATION
  // The serial cards' menu, Enter on its first card; the cycle leaves the
  // program on the card screen for the idle figures.
  p.parts[kCard] = {true, {Typed("s"), Untimed(Key::Enter)}, {Untimed(Key::Esc), Timed(Key::Enter)}};
  return p;
}

std::optional<Program> Dialog() {
  std::optional<Program> p = MenuPeer("dialog", {"--no-tags", "--item-help"}, true);
  if (p) p->options.environment = {"DIALOGRC=/dev/null"};  // the built-in colours, whatever the user's set-up
  return p;
}

std::optional<Program> Whiptail() {
  return MenuPeer("whiptail", {"--notags"}, false);  // it has no help lines
}

std::optional<Program> Less(const std::string& document) {
  std::optional<Program> p = Find("less");
  if (!p) return p;
  p->options.arguments = {document};
  p->options.environment = {"LESSHISTFILE=-"};  // no history file (the harness passes no LESS variables)
  p->firstScreen = "the first page of JDESK.DOC";
  // Past the first prompt (the file's name) to the one it keeps.
  p->parts[kDocument] = {true, {Untimed(Key::Down), Typed("g")}, Scroll(Typed("g"))};
  return p;
}

e2e::Options WithColours(const e2e::Options& options, bool truecolour) {
  e2e::Options o = options;
  o.environment.push_back(truecolour ? "COLORTERM=truecolor" : "COLORTERM");  // a bare name removes it
  return o;
}

}  // namespace bench
