#include "bench/program/peers.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

std::string FirstLine(const std::string& command) {
  std::string line;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    std::array<char, 256> buffer{};
    if (std::fgets(buffer.data(), buffer.size(), p) != nullptr) line = buffer.data();
    ::pclose(p);
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// jdesk's main menu, item by item with its help line; the separator row
// becomes an item drawn as a line, since a dialog menu has no separators.
constexpr std::array<std::array<const char*, 2>, 13> kMainMenu = {{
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
}};

}  // namespace

Peer FindPeer(const std::string& program) {
  Peer peer{program, e2e::OnPath(program), ""};
  if (peer.path.empty() && ::geteuid() == 0 && !e2e::OnPath("apt-get").empty()) {
    std::fprintf(stderr, "%s is missing: installing the Debian package %s\n", program.c_str(), program.c_str());
    const std::string install = "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq " + program + " >/dev/null";
    if (std::system(install.c_str()) != 0)
      (void)std::system(("DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null && " + install).c_str());
    peer.path = e2e::OnPath(program);
  }
  if (peer.path.empty()) {
    std::fprintf(stderr, "%s is not installed (apt-get install %s as root): its figures are skipped\n",
                 program.c_str(), program.c_str());
    return peer;
  }
  peer.version = FirstLine(peer.path + " --version 2>&1");
  if (peer.version.rfind("Version: ", 0) == 0) peer.version = program + " " + peer.version.substr(9);  // dialog's
  return peer;
}

namespace {
int programCpu = -1;
}  // namespace

void RunProgramsOn(int cpu) { programCpu = cpu; }

e2e::Options JdeskOptions(const std::string& dataDir) {
  e2e::Options o;
  o.cpu = programCpu;
  o.executable = JDESK_EXECUTABLE;
  o.workingDirectory = dataDir;
  return o;
}

e2e::Options DialogMenuOptions(const Peer& dialog) {
  e2e::Options o;
  o.cpu = programCpu;
  o.executable = dialog.path;
  o.arguments = {"--no-tags", "--item-help", "--title", " JUMPERDESK MAIN MENU ", "--menu", "", "20", "60", "13"};
  int tag = 1;
  for (const auto& [item, help] : kMainMenu) {
    o.arguments.push_back(std::to_string(tag++));
    o.arguments.push_back(item);
    o.arguments.push_back(help);
  }
  o.environment = {"DIALOGRC=/dev/null"};  // the built-in colours, whatever the user's setup
  return o;
}

e2e::Options LessOptions(const Peer& less, const std::string& document) {
  e2e::Options o;
  o.cpu = programCpu;
  o.executable = less.path;
  o.arguments = {document};
  o.environment = {"LESSHISTFILE=-", "LESS", "LESSOPEN", "LESSCLOSE", "LESSKEY"};  // plain less, no history file
  return o;
}

}  // namespace bench
