// The info window over a card screen: its box and texts, moving it with the
// arrow keys, and the card screen as it was once it is closed.
#include <string>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/pc.h"
#include "tests/unit/app_session.h"
#include "tests/unit/support/script.h"
#include "toolkit/display/video.h"
#include "toolkit/input/mouse.h"

namespace {

using apptest::AppSession;
using apptest::Shows;
namespace t = pc::test;
namespace key = pc::test::key;
using support::Returns;
using support::Times;
using support::Type;

std::string Page() { return std::string(reinterpret_cast<const char*>(pc::TextPage()), 4000); }
std::string PageRow(const std::string& page, int r) { return page.substr(static_cast<std::size_t>((r - 1) * 160), 160); }

class InfoWindowTest : public AppSession {
 protected:
  void SetUp() override {
    AppSession::SetUp();
    // A card screen under the bar.
    for (int r = 2; r <= 25; ++r) {
      std::string row;
      for (int c = 1; c <= 80; ++c) row += static_cast<char>('a' + (r * 3 + c) % 26);
      QPrint(row, r, 1, 16 + r % 7);
    }
    QPrint(std::string(80, ' '), 1, 1, 48);
    QPrint("Return to Menu   Glossary/Abbreviations Key   Print/Export   Info Window", 1, 4, 48);
    card_ = Page();
  }
  // Runs the window with these keys; true when it closed by itself.
  static bool Open(const std::string& keys) {
    Type(keys);
    return Returns(InfoWindow);
  }
  std::string card_;
};

TEST_F(InfoWindowTest, BoxWithThePortAddresses) {
  EXPECT_FALSE(Open(""));
  const std::string title = " Use \x18\x19\x1D to Move Window ";
  EXPECT_EQ(t::RowText(5, 25, 54), "\xDA\xC4\xB4" + title + "\xC3\xC4\xBF");
  EXPECT_TRUE(Shows(6, 30, "COMMON PORT ADDRESSES"));
  EXPECT_TRUE(Shows(7, 28, "COM1 - 3F8  NORMALLY IRQ4"));
  EXPECT_TRUE(Shows(8, 28, "COM2 - 2F8  NORMALLY IRQ3"));
  EXPECT_TRUE(Shows(9, 28, "COM3 - 3E8  NORMALLY IRQ4"));
  EXPECT_TRUE(Shows(10, 28, "COM4 - 2E8  NORMALLY IRQ3"));
  EXPECT_TRUE(Shows(12, 31, "LPT1: 378  IRQ7"));
  EXPECT_TRUE(Shows(13, 31, "LPT2: 278  IRQ5"));
  EXPECT_EQ(t::RowText(15, 25, 54), "\xC0\xC4<< HIT ENTER/ESC TO EXIT >>\xD9");
  for (int r = 5; r <= 15; ++r)
    for (int c = 25; c <= 54; ++c) ASSERT_EQ(t::AttrAt(r, c), 31) << r << "," << c;
  EXPECT_EQ(t::RowText(11, 26, 53), std::string(28, ' '));
  // No shadow: the cells beside and below the box are the card screen's.
  const std::string page = Page();
  EXPECT_EQ(page.substr(CellOffset(6, 55), 4), card_.substr(CellOffset(6, 55), 4));
  EXPECT_EQ(PageRow(page, 16), PageRow(card_, 16));
  ASSERT_FALSE(t::Pauses().empty());
  EXPECT_DOUBLE_EQ(t::Pauses().back(), 0.5);  // before the texts appear
}

TEST_F(InfoWindowTest, ClosingPutsTheCardScreenBack) {
  for (const std::string& close : {key::Esc, key::Enter}) {
    const std::size_t pauses = t::Pauses().size();
    EXPECT_TRUE(Open(key::Down + key::Right + key::Right + close));
    EXPECT_EQ(Page(), card_);
    ASSERT_EQ(t::Pauses().size(), pauses + 2);
    EXPECT_DOUBLE_EQ(t::Pauses()[pauses], 0.5);
    EXPECT_DOUBLE_EQ(t::Pauses()[pauses + 1], 0.5);
  }
  EXPECT_FALSE(pc::MousePointerVisible());
}

TEST_F(InfoWindowTest, MovedOverTheBarAndBackLeavesTheBarIntact) {
  EXPECT_FALSE(Open(Times(key::Up, 6) + Times(key::Down, 4)));  // still open, back at row 5
  const std::string page = Page();
  EXPECT_EQ(PageRow(page, 1), PageRow(card_, 1));
  for (int r = 2; r <= 4; ++r) EXPECT_EQ(PageRow(page, r), PageRow(card_, r)) << r;
  EXPECT_EQ(t::CharAt(5, 25), 0xDA);
}

TEST_F(InfoWindowTest, HoldingDownStopsWithTheBottomBorderOnRow25) {
  EXPECT_FALSE(Open(Times(key::Down, 20)));
  EXPECT_EQ(t::RowText(25, 25, 54), "\xC0\xC4<< HIT ENTER/ESC TO EXIT >>\xD9");
  EXPECT_EQ(t::CharAt(15, 25), 0xDA);
  const std::string page = Page();
  for (int r = 1; r <= 14; ++r) EXPECT_EQ(PageRow(page, r), PageRow(card_, r)) << r;
}

TEST_F(InfoWindowTest, HoldingRightStopsWithTheRightBorderOnColumn80) {
  EXPECT_FALSE(Open(Times(key::Right, 40)));
  EXPECT_EQ(t::CharAt(5, 51), 0xDA);
  EXPECT_EQ(t::CharAt(5, 80), 0xBF);
  EXPECT_EQ(t::CharAt(15, 80), 0xD9);
  const std::string page = Page();
  for (int r = 5; r <= 15; ++r)
    EXPECT_EQ(page.substr(CellOffset(r, 1), 100), card_.substr(CellOffset(r, 1), 100)) << r;
}

TEST_F(InfoWindowTest, OtherKeysAreIgnored) {
  EXPECT_FALSE(Open(""));
  const std::string still = Page();
  EXPECT_FALSE(Open("x " + key::F1 + key::PgDn + key::Home + "q"));
  EXPECT_EQ(Page(), still);
}

}  // namespace
