#include "app/print_export.h"

#include <array>
#include <string_view>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "platform/printer.h"
#include "toolkit/display/video.h"
#include "toolkit/input/drop_down_menu.h"
#include "toolkit/input/frames.h"
#include "toolkit/input/line_input.h"

std::string AsciiMode;
std::string CaptureBuffer;

namespace {

struct Request {
  std::string_view item;  // as the list returns it
  int printer;            // LPT 1 or 2; 0 = export to a file
  bool ascii;
};
constexpr std::array<Request, 6> kRequests = {{
    {"PRINT TO LPT1: AS IBM GRAPHICS FILE", 1, false},
    {"PRINT TO LPT1: AS ASCII FILE", 1, true},
    {"PRINT TO LPT2: AS IBM GRAPHICS FILE", 2, false},
    {"PRINT TO LPT2: AS ASCII FILE", 2, true},
    {"EXPORT AS IBM GRAPHICS FILE", 0, false},
    {"EXPORT AS ASCII FILE", 0, true},
}};

struct Replacement {
  unsigned char code;
  char plain;
};
// 203 becomes "=" while its sisters 202 and 209 become "+".
constexpr std::array<Replacement, 30> kAsciiTable = {{
    {205, '='}, {209, '+'}, {199, '+'}, {182, '+'}, {207, '+'}, {200, '+'}, {188, '+'}, {187, '+'},
    {201, '+'}, {186, '|'}, {185, '+'}, {204, '+'}, {203, '='}, {202, '+'}, {217, '+'}, {218, '+'},
    {191, '+'}, {192, '+'}, {179, '|'}, {196, '-'}, {249, '.'}, {180, '+'}, {193, '+'}, {194, '+'},
    {197, '+'}, {195, '+'}, {220, '*'}, {254, '_'}, {219, '*'}, {248, '.'},
}};

constexpr unsigned char kUpArrow = 24;

constexpr std::string_view kFormFeedQuestion = "Do you want a form feed sent to the printer? Y/N (Enter=Y)   ";
constexpr std::string_view kPrinting = "Printing...";
constexpr std::string_view kSaving = "Saving info to file...";
constexpr std::string_view kNamePrompt = " Please Enter a File Name (max 8 char):";
constexpr std::string_view kNamePromptEnd = "ESC=EXIT ";
constexpr std::string_view kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890_~!@$&(){}-#`";
constexpr int kNameLength = 8;
constexpr int kFillCharacter = 176;  // ░
constexpr int kPromptAttr = 48;
constexpr const char* kFormFeed = "\x0c\r\n";  // the form feed and the statement's line end

std::string Padded(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

void BlockCursorAt(int row, int column) {
  pc::Locate(row, column);
  pc::SetCursorShape(0, 7);
  pc::ShowCursor(true);
}

void HideCursorAtHome() {
  pc::Locate(1, 1);
  pc::ShowCursor(false);
}

// The form-feed question on row 1: exactly one key; only N (n) says no.
bool AskFormFeed() {
  BlockCursorAt(1, 1);
  pc::PrintText(std::string(kFormFeedQuestion));
  const std::string key = pc::ReadKey();
  const bool no = key.size() == 1 && (key[0] == 'N' || key[0] == 'n');
  HideCursorAtHome();
  return !no;
}

void PrintCardScreen(int lpt) {
  const bool formFeed = AskFormFeed();
  pc::PrintText(Padded(kPrinting, lpt == 2 ? 71 : 72));
  CaptureCardScreen(false);
  const int printer = pc::PrinterOpen(lpt);
  pc::PrinterWrite(printer, CaptureBuffer);
  if (formFeed) pc::PrinterWrite(printer, kFormFeed);
  pc::PrinterClose(printer);
}

// Asks for a name until one is given; false for Esc. The mouse is off
// while the field is open.
bool AskFileName(std::string& name) {
  const std::string prompt = std::string(kNamePrompt) +
                             std::string(80 - kNamePrompt.size() - kNamePromptEnd.size(), ' ') +
                             std::string(kNamePromptEnd);
  for (;;) {
    BlockCursorAt(1, 1);
    QPrint(prompt, 1, 1, kPromptAttr);
    MousePresent = 0;
    std::string text(kNameLength, ' ');
    int mouseRow = 0, mouseCol = 0, exitKey = 0;
    LineInput(std::string(kNameCharacters), text, 0, mouseRow, mouseCol, kFillCharacter, 1, 41, exitKey,
              kPromptAttr);
    MousePresent = MousePresentAtStart;
    if (exitKey == 27) return false;
    const auto last = text.find_last_not_of(' ');
    if (last == std::string::npos) continue;  // nothing typed: ask again
    name = text.substr(0, last + 1);
    return true;
  }
}

// The new file takes the old one's place only once it is complete: a
// failed write leaves an earlier file of that name as it was.
void WriteExportFile(const std::string& name) {
  const int file = pc::OpenFile(name, pc::FileMode::Replace);
  try {
    pc::WriteFile(file, CaptureBuffer.data(), static_cast<std::uint32_t>(CaptureBuffer.size()));
    pc::CloseFile(file);
  } catch (...) {
    pc::CloseAllFiles();  // discards the unfinished file
    throw;
  }
}

void ExportCardScreen() {
  HideCursorAtHome();
  pc::PrintLine(Padded(kSaving, 80));
  CaptureCardScreen(true);
  std::string name;
  if (AskFileName(name)) WriteExportFile(name);
  HideCursorAtHome();
}

void EndRequest() {
  CaptureBuffer.clear();
  AsciiMode.clear();
  MousePresent = MousePresentAtStart;
}

}  // namespace

unsigned char AsciiCharacter(unsigned char Code) {
  for (const Replacement& r : kAsciiTable)
    if (r.code == Code) return static_cast<unsigned char>(r.plain);
  return Code;
}

void CaptureCardScreen(bool Exporting) {
  const std::uint16_t segment = TextPageSegment();
  const int lastColumn = Exporting ? 79 : 80;
  const bool ascii = AsciiMode == "Y";
  std::string line;
  for (int r = 2; r <= pc::kRows; ++r) {
    line.clear();
    for (int c = 1; c <= lastColumn; ++c) {
      auto ch = pc::PeekVideo(segment, CellOffset(r, c));
      if (ascii && ch > 127) ch = AsciiCharacter(ch);
      if (ch == kUpArrow && (ascii || !Exporting)) ch = '^';
      line += static_cast<char>(ch);
    }
    CaptureBuffer += line;
    CaptureBuffer += Exporting ? "\r\n" : "\r";
  }
}

void PrintExport() {
  MouseTop = 2;
  MouseBottom = 11;
  MouseLeft = 39;
  MouseRight = 77;
  const int listRow = 1;
  PullDownList(PrintItems, PrintHelp, MenuChoice, BarImage, MousePresent, 15, HelpColour1, HelpColour2, 14,
               listRow, MenuCol, BarChoice, 48, 1, 1);
  // "" : Esc, or the list was left for a neighbouring title (MenuCol set);
  // "RETURN TO PULLDOWN MENU": nothing to do.
  for (const Request& request : kRequests) {
    if (MenuChoice != request.item) continue;
    CaptureBuffer.clear();
    AsciiMode = request.ascii ? "Y" : "";
    try {
      if (request.printer != 0) {
        PrintCardScreen(request.printer);
      } else {
        ExportCardScreen();
      }
    } catch (...) {
      EndRequest();  // the error trap takes over with the error's number
      throw;
    }
    EndRequest();
    return;
  }
}
