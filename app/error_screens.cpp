// The two message windows of the program: files missing from the current
// directory, and the error trap for a failed printer or file operation.
#include <array>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "platform/printer.h"
#include "toolkit/input/text_window.h"

namespace {

// The blank lines are a single blank: an empty line would end the list.
constexpr std::array<std::string_view, 9> kMissingLines = {
    "***** ERROR - FILES MISSING or FILE ",
    "NOT FOUND IN CURRENT DIRECTORY *****",
    " ",
    "In order to fully run JUMPERDESK",
    "there are several files which need to",
    "be in the current directory.",
    "These are the files required for JUMPERDESK.",
    "GLOSSARY.DOC, JDESK.SLB & JDESK.DOC",
    " ",
};

struct ErrorMessage {
  int number;
  std::string_view text;
};

// The errors the program knows; after any of them it carries on with the
// main menu. Any other number ends the program after its message.
constexpr std::array<ErrorMessage, 11> kErrorMessages = {{
    {7, "Out of memory"},
    {14, "Out of memory"},
    {25, "PRINTER NOT READY"},
    {27, "PRINTER NOT READY"},
    {53, "FILE NOT FOUND"},
    {57, "DEVICE I/O ERROR - MAKE SURE PRINTER IS ON AND READY"},
    {61, "Out of disk space"},
    {67, "Out of disk space"},
    {68, "DEVICE NOT PRESENT"},
    {71, "DISK DRIVE NOT READY"},
    {72, "Disk media error"},
}};

// A message window centred on the screen, every line centred in it.
void MessageWindow(const TextTable& lines) {
  int top = 0, left = 0;
  TextWindow(lines, "", 0, MousePresent, 3, top, left, 0, 116, 1, 1);
}

// A number as the language's STR$ gives it: a leading blank for the sign.
std::string NumberText(int n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

}  // namespace

void ShowFilesMissing() {
  for (std::size_t i = 0; i < kMissingLines.size(); ++i) MissingLines[i + 1] = std::string(kMissingLines[i]);
  MessageWindow(MissingLines);
}

Screen ErrorTrap(int number) {
  ErrorNumber = number;
  bool listed = false;
  std::string message;
  for (const ErrorMessage& m : kErrorMessages) {
    if (m.number != ErrorNumber) continue;
    listed = true;
    message = std::string(m.text);
    break;
  }
  if (!listed) message = "A type" + NumberText(ErrorNumber) + " Error has just occurred";
  ErrorLines[1] = message;
  MessageWindow(ErrorLines);

  pc::CloseAllFiles();
  pc::PrinterCloseAll();
  pc::ShowCursor(false);  // a prompt of the abandoned request may have shown it
  ErrorNumber = 0;

  if (listed) return Screen::MainMenu;
  pc::SetColour(7, 0);
  pc::ClearScreen();
  return Screen::End;
}
