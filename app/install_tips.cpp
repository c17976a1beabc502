// The installation tips (a main-menu item) and the serial-cable caution (the
// first item of the cable sub menu): one text window each on a cleared screen.
#include <array>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/console.h"
#include "toolkit/input/text_window.h"

namespace {

// Trailing blanks belong to the lines; blank lines are blanks, since an
// empty line would end the list.
constexpr std::array<std::string_view, 20> kTipLines = {
    "BEFORE INSTALLING",
    "  ",
    "1. Take note of the cables and ports on the back of your computer - Label",
    "the ports and cables that connect together so you can reassemble your PC.",
    "2. Run a system information utility like MSD (from DOS 6.0 or Windows)",
    "or one of the other sysinfo utilities (from PCTools or Norton Utilities)",
    "and print out your current CMOS, I/O port configurations, IRQ settings,",
    "and drive setup parameters - often installing a card will result in lost",
    "settings.",
    "3. Ensure all applications that may be using the new ports you are",
    "installing will support the addresses you choose - older DOS software ",
    "programs and mice will often only work on COM1 or COM2 with standard",
    "IRQ settings.",
    " ",
    "INSTALLING ",
    "  ",
    "1. Ensure that power is off to the PC and all connected peripherals. ",
    "Remove case and any cables and cards that are to be replaced.",
    "  ",
    "2. Install the card and then test all software for proper operation. ",
};

constexpr std::array<std::string_view, 8> kCautionLines = {
    "CAUTION:",
    "Please note that all serial card connector cables are NOT the same.",
    "From my own experience I have found that there are two distinct types.",
    "I have outlined them both in this section so you can use a continuity",
    "tester to test to see which type you have.  You can't usually damage",
    "anything by using the incorrect type however nothing will work right.",
    "Who knows how many cards may have been thought to be defective when",
    "really the problem was just a wrong combination of card and cable.",
};

template <std::size_t N>
void Fill(TextTable& table, const std::array<std::string_view, N>& lines) {
  for (std::size_t i = 0; i < N; ++i) table[i + 1] = std::string(lines[i]);
}

// Centred on a cleared screen, lines left-aligned, red frame on light grey,
// no shadow; closes on a key or a click.
void ShowLines(const TextTable& lines) {
  pc::SetColour(ScreenFg, ScreenBg);
  pc::ClearScreen();
  int top = 0, left = 0;
  TextWindow(lines, "", 0, MousePresent, 1, top, left, 0, 116, 0, 1);
}

}  // namespace

void InstallTips() {
  Fill(TipLines, kTipLines);
  ShowLines(TipLines);
}

void CableCaution() {
  Fill(CautionLines, kCautionLines);
  ShowLines(CautionLines);
}
