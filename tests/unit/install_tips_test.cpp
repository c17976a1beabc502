// The installation tips and the serial-cable caution: their texts, exactly,
// and the window each is shown in.
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/pc.h"
#include "tests/unit/app_session.h"
#include "tests/unit/support/script.h"

namespace {

using apptest::AppSession;
namespace t = pc::test;
using support::Returns;

const std::vector<std::string> kTips = {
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

const std::vector<std::string> kCaution = {
    "CAUTION:",
    "Please note that all serial card connector cables are NOT the same.",
    "From my own experience I have found that there are two distinct types.",
    "I have outlined them both in this section so you can use a continuity",
    "tester to test to see which type you have.  You can't usually damage",
    "anything by using the incorrect type however nothing will work right.",
    "Who knows how many cards may have been thought to be defective when",
    "really the problem was just a wrong combination of card and cable.",
};

struct Window {
  void (*show)();
  const TextTable* table;
  const std::vector<std::string>* lines;
  int top, left, bottom, right;
};

class InstallTipsTest : public AppSession {
 protected:
  const Window windows_[2] = {{InstallTips, &TipLines, &kTips, 2, 2, 23, 78},
                              {CableCaution, &CautionLines, &kCaution, 8, 4, 17, 77}};
};

TEST_F(InstallTipsTest, TablesHoldTheLinesExactly) {
  for (const Window& w : windows_) {
    EXPECT_FALSE(Returns(w.show));
    ASSERT_EQ(CountItems(*w.table), static_cast<int>(w.lines->size()));
    for (std::size_t i = 0; i < w.lines->size(); ++i) EXPECT_EQ((*w.table)[i + 1], (*w.lines)[i]) << i + 1;
  }
}

TEST_F(InstallTipsTest, CentredBoxOnAClearedScreen) {
  for (const Window& w : windows_) {
    EXPECT_FALSE(Returns(w.show));
    EXPECT_EQ(t::CharAt(w.top, w.left), 0xDA);
    EXPECT_EQ(t::CharAt(w.top, w.right), 0xBF);
    EXPECT_EQ(t::CharAt(w.bottom, w.left), 0xC0);
    EXPECT_EQ(t::CharAt(w.bottom, w.right), 0xD9);
    EXPECT_EQ(t::AttrAt(w.top, w.left), 116);
    const int inner = w.right - w.left - 1;
    for (std::size_t k = 0; k < w.lines->size(); ++k) {
      const int row = w.top + 1 + static_cast<int>(k);
      std::string shown = " " + (*w.lines)[k];
      shown.resize(static_cast<std::size_t>(inner), ' ');
      EXPECT_EQ(t::RowText(row, w.left + 1, w.right - 1), shown) << row;
      EXPECT_EQ(t::AttrAt(row, w.left + 2), 0x70) << row;  // black on light grey
    }
    // No shadow: the cleared screen shows right of and below the box.
    const int screen = t::AttrAt(1, 1);
    EXPECT_EQ(t::AttrAt(w.top + 1, w.right + 1), screen);
    EXPECT_EQ(t::AttrAt(w.bottom + 1, w.left + 2), screen);
    EXPECT_EQ(t::RowText(1), std::string(80, ' '));
  }
}

TEST_F(InstallTipsTest, AnyKeyOrAClickOutsideCloses) {
  for (const Window& w : windows_) {
    t::Keys("q");
    EXPECT_TRUE(Returns(w.show));
    EXPECT_EQ(t::RowText(w.top), std::string(80, ' '));
    t::Click(25, 80);
    EXPECT_TRUE(Returns(w.show));
    EXPECT_EQ(t::RowText(w.top + 1), std::string(80, ' '));
  }
}

}  // namespace
