// Start-up: the fixed tables, the text page, the mouse, the colour scheme
// from the display adapter, and the opening notice.
#include <array>
#include <string_view>

#include "app/card_catalogue.h"
#include "app/globals.h"
#include "app/screens.h"
#include "app/tables.h"
#include "platform/console.h"
#include "platform/pc.h"
#include "toolkit/display/video.h"
#include "toolkit/input/frames.h"
#include "toolkit/input/mouse.h"
#include "toolkit/input/text_window.h"

namespace {

// The opening notice; the leading and trailing blanks belong to the lines.
constexpr std::array<std::string_view, 8> kTitleLines = {
    "                           JUMPERDESK ",
    "               I/O Card Information and Jumper Settings ",
    " ",
    " The information in this guide is NOT guaranteed to be 100%",
    " correct or complete.  If certain details on a card are not",
    " shown the cause may be incomplete information from the source.",
    " If you have more info on a card or new card info see JDESK.DOC.",
    "             ***** Press any key to Continue *****   ",
};

// The layout-search menu: six styles with separators between them; the
// last two styles and the return item have no help line.
constexpr std::string_view kStyleHelp = "Pick the Layout Which Best Matches Unknown Card";
struct StyleRow {
  std::string_view item;
  std::string_view help;
};
constexpr std::array<StyleRow, 13> kStyleItems = {{
    {"@1ST CARD LAYOUT STYLE", kStyleHelp},
    {"_", ""},
    {"@2ND CARD LAYOUT STYLE", kStyleHelp},
    {"_", ""},
    {"@3RD CARD LAYOUT STYLE", kStyleHelp},
    {"_", ""},
    {"@4TH CARD LAYOUT STYLE", kStyleHelp},
    {"_", ""},
    {"@5TH CARD LAYOUT STYLE", ""},
    {"_", ""},
    {"@6TH CARD LAYOUT STYLE", ""},
    {"_", ""},
    {"@RETURN TO MAIN MENU", ""},
}};

// The print/export list under the bar's third title.
constexpr std::array<std::string_view, 7> kPrintItems = {
    "PRINT TO LPT@1: AS IBM GRAPHICS FILE", "PRINT TO LPT@2: AS IBM GRAPHICS FILE",
    "@PRINT TO LPT1: AS ASCII FILE",        "PRINT TO @LPT2: AS ASCII FILE",
    "EXPORT AS @IBM GRAPHICS FILE",         "EXPORT AS @ASCII FILE",
    "@RETURN TO PULLDOWN MENU",
};

// Colour scheme: colour display, monochrome display.
struct ColourScheme {
  int screenFg, screenBg, bottomLineAttr, hintLineAttr;
};
constexpr ColourScheme kColourScheme = {7, 9, 63, 31};
constexpr ColourScheme kMonoScheme = {7, 0, 127, 112};

// Text mode again, in the mode the display is in (80 or 40 columns, colour
// or monochrome); a graphics mode gives way to colour text.
void TextMode() {
  int mode = 0, columns = 0;
  pc::BiosGetVideoMode(mode, columns);
  if (mode != 7 && (mode < 0 || mode > 3)) mode = columns < 80 ? 1 : 3;
  pc::BiosSetVideoMode(mode);
}

}  // namespace

void FillSearchAndPrintTables() {
  for (std::size_t i = 0; i < kStyleItems.size(); ++i) {
    StyleItems[i + 1] = std::string(kStyleItems[i].item);
    StyleHelp[i + 1] = std::string(kStyleItems[i].help);
  }
  for (std::size_t i = 0; i < kPrintItems.size(); ++i) PrintItems[i + 1] = std::string(kPrintItems[i]);
}

void StartUp() {
  FillMainMenuTables();
  FillSearchAndPrintTables();
  FillCatalogueTables();
  FillBarTitles();

  // Every direct access to the page goes through the segment this picks
  // from the BIOS data area (B000h behind a monochrome CRT controller).
  (void)TextPageSegment();

  HelpColour1 = 14;
  HelpColour2 = 79;

  MousePresent = MouseReset() != 0 ? 1 : 0;
  MousePresentAtStart = MousePresent;

  int adapter = 0, mono = 0;
  GetVideoAdapter(adapter, mono);
  MonoDisplay = mono != 0 ? 1 : 0;
  const ColourScheme& scheme = MonoDisplay ? kMonoScheme : kColourScheme;
  ScreenFg = scheme.screenFg;
  ScreenBg = scheme.screenBg;
  BottomLineAttr = scheme.bottomLineAttr;
  HintLineAttr = scheme.hintLineAttr;

  TextMode();
  pc::SetColour(ScreenFg, ScreenBg);
  pc::ClearScreen();

  for (std::size_t i = 0; i < kTitleLines.size(); ++i) TitleLines[i + 1] = std::string(kTitleLines[i]);
  int top = 0, left = 0;
  TextWindow(TitleLines, "", 0, MousePresent, 1, top, left, 0, 116, 1, 1);
}
