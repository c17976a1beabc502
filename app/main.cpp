// jdesk: a full-screen reference guide to PC expansion cards and their cables.
//
// The command line is read before the terminal is touched: --help and
// --version print to standard output and end the program; any other
// argument is a usage error. Plain `jdesk` starts the program.
#include <cstdio>
#include <string>

#include "app/screens.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "platform/printer.h"

#ifndef JDESK_VERSION
#define JDESK_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage = "usage: jdesk [--help | --version]";

// What a port prints to, as --help says it.
std::string PrinterPlace(int lpt) {
  const std::string target = pc::PrinterTarget(lpt);
  if (target == "|lp") return "the lp command (the default printer)";
  return target[0] == '|' ? "the command " + target.substr(1) : target;
}

// Text from outside (an argument, a directory name) as a user can read it
// back: printable ASCII only, so that no byte of it acts on the terminal.
std::string Printable(const std::string& text) {
  std::string shown;
  for (const char c : text) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
  return shown;
}

void PrintHelp() {
  const std::string programDir = Printable(pc::ProgramDirectory());
  std::string places = "  the current directory\n";
  if (!programDir.empty()) places += "  " + programDir + "\n  " + programDir + "../share/jdesk/\n";
  if (const std::string installed = Printable(pc::InstalledDataDirectory()); !installed.empty())
    places += "  " + installed + "\n";
  std::printf(
      "%s\n"
      "\n"
      "jdesk is a full-screen reference guide to PC expansion cards and their\n"
      "jumpers: IDE and floppy multi I/O cards, serial cards, serial/parallel/game\n"
      "cards, and the cables that connect them. Started without arguments it fills\n"
      "the terminal (at least 80x25); Esc in the main menu ends it.\n"
      "\n"
      "Keys: arrows, Home, End, PgUp and PgDn move the highlight, Enter or the\n"
      "highlighted letter chooses, Esc goes back, F1 shows help on the item,\n"
      "Alt+letter opens a title of a card screen's bar. The mouse works too.\n"
      "\n"
      "  -h, --help  show this text and exit\n"
      "  --version   show the version and exit\n"
      "\n"
      "The card library JDESK.SLB, JDESK.DOC and GLOSSARY.DOC are looked up in\n"
      "%s"
      "in that order; the help files (*.HLP) in the same places but the first.\n"
      "Screen files you add (*.BIN, *.BSV) and exports stay in the current directory.\n"
      "\n"
      "LPT1 prints to %s,\nLPT2 to %s.\n"
      "\n"
      "Environment: JDESK_LPT1, JDESK_LPT2 (printer targets: a device, a file or\n"
      "|command; without them /dev/lp0 and /dev/lp1, or lp where those are not\n"
      "there), JDESK_DATA_DIR (another data directory), NO_COLOR (monochrome),\n"
      "COLORTERM=truecolor (the exact PC palette). See jdesk(1).\n",
      kUsage, places.c_str(), PrinterPlace(1).c_str(), PrinterPlace(2).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string first = argv[1];
    const bool help = first == "--help" || first == "-h";
    if (argc == 2 && (help || first == "--version")) {
      if (help) PrintHelp();
      else std::printf("jdesk %s\n", JDESK_VERSION);
      if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
      std::fputs("jdesk: cannot write to standard output\n", stderr);
      return 1;
    }
    for (int i = 1; i < argc; ++i) {
      const std::string argument = argv[i];
      if (argument == "--help" || argument == "-h" || argument == "--version") continue;
      std::fprintf(stderr, "jdesk: unknown argument \"%s\"; %s\n", Printable(argument).c_str(), kUsage);
      return 2;
    }
    std::fprintf(stderr, "jdesk: one argument at most; %s\n", kUsage);
    return 2;
  }
  pc::backend::Start();
  StartUp();
  pc::ExitProgram(RunProgram());
}
