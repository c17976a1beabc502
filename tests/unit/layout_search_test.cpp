// The layout search: its screen over the picture, the six style lists
// written into IdeCards, and the way from a style list to a card screen and
// back.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/card_catalogue.h"
#include "app/globals.h"
#include "app/layout_image.h"
#include "app/screens.h"
#include "platform/pc.h"
#include "tests/unit/app_session.h"
#include "tests/unit/support/script.h"
#include "tools/slbtool/library_writer.h"
#include "toolkit/display/video.h"

namespace {

using apptest::AppSession;
using apptest::Shows;
using apptest::ShowsMainMenu;
namespace t = pc::test;
namespace key = pc::test::key;
using support::Choose;
using support::Returns;
using support::Type;

struct StyleCase {
  int style;
  std::vector<std::string> cards;
  int mouseTop, mouseBottom, mouseLeft, mouseRight;
};

const std::vector<StyleCase> kStyleCases = {
    {1,
     {"E315C SUPER IDE I/O CARD (PRIME 2 CHIP)", "FSIO-GSI IDE MULTI I/O CARD", "PRIME 2C MKIII SUPER IDE",
      "PT-604A SUPER IDE I/O CARD (Prime 2 Chip)", "SUPER IDE CONTROLLER CARD (82C862 Chip)"},
     9, 16, 17, 63},
    {2,
     {"KW-556B (KOUWELL) IDE MULTI I/O", "M5105 IDE MULTI I/O (ACER CHIP)", "MIO-400KF REV F. INPUT/OUTPUT BOARD",
      "SUPER IDE I/O CARD (ACER CHIPSET)"},
     9, 16, 21, 61},
    {3, {"PT-606 SUPER IDE I/O CARD", "UN-1061 IDE I/O CARD"}, 10, 15, 24, 58},
    {4,
     {"AB-740G IDE MULTI I/O CARD", "AT-420GW IDE MULTI I/O CARD", "PTI-227B IDE MULTI I/O",
      "SAI2S18A IDE MULTI I/O CARD", "W83757F IDE MULTI I/O"},
     9, 17, 22, 58},
    {5, {"CA9312 IDE MULTI I/O PLUS"}, 10, 15, 22, 58},
    {6,
     {"CA9342 IDE/FDC + AT MULTI I/O CARD", "CA9342K IDE/FDC + AT MULTI I/O CARD", "FUJIKAMA IDE CARD",
      "IODE-3292U IDE MULTI I/O CARD", "JBGPRIME 2 IDE MULTI I/O CARD", "MIO-16 IDE MULTI I/O CARD",
      "SUPER PC I/O 1 IDE MULTI I/O CARD"},
     9, 17, 20, 60},
};

// A card screen for the library: blanks with a label on row 10.
slb::LibraryScreen CardScreen(const std::string& name) {
  slb::LibraryScreen s;
  s.name = name;
  s.cells.assign(2000, static_cast<std::uint16_t>(0x1700 | ' '));
  const std::string label = name + " DRAWING";
  for (std::size_t i = 0; i < label.size(); ++i)
    s.cells[9 * 80 + 29 + i] = static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(label[i]));
  return s;
}

bool PageHas(const std::string& text) {
  for (int r = 1; r <= 25; ++r)
    if (t::RowText(r).find(text) != std::string::npos) return true;
  return false;
}

// The style menu's bar skips its separators: Choose(s) picks style s.
class LayoutSearchTest : public AppSession {};

TEST_F(LayoutSearchTest, MenuOverThePicture) {
  ASSERT_FALSE(Returns(LayoutSearch));
  const std::string image = AssembleLayoutImage();
  // The picture shows wherever the title box and its shadow, the style menu
  // and the two bottom rows leave it.
  for (int r = 4; r <= 23; ++r)
    for (int c = r == 4 ? 55 : 30; c <= 80; ++c) {
      const std::size_t cell = static_cast<std::size_t>(((r - 1) * 80 + c - 1) * 2);
      ASSERT_EQ(t::CharAt(r, c), static_cast<unsigned char>(image[cell])) << r << "," << c;
      ASSERT_EQ(t::AttrAt(r, c), static_cast<unsigned char>(image[cell + 1])) << r << "," << c;
    }
  EXPECT_EQ(t::CharAt(4, 30), static_cast<unsigned char>(image[CellOffset(4, 30)]));  // in the shadow
  EXPECT_EQ(t::AttrAt(4, 30), 7);
  EXPECT_TRUE(LayoutImage.empty());
  EXPECT_EQ(t::CharAt(1, 22), 0xDA);
  EXPECT_EQ(t::CharAt(3, 52), 0xD9);
  EXPECT_TRUE(Shows(2, 24, "CARD LAYOUT SEARCH SUB MENU"));
  EXPECT_EQ(t::AttrAt(2, 24), 63);
  EXPECT_TRUE(Shows(24, 1, " Use Arrow Keys, Hotkeys or Mouse to Choose                          ESC = EXIT "));
  EXPECT_EQ(t::AttrAt(24, 1), HintLineAttr);
  EXPECT_EQ(t::AttrAt(25, 1), BottomLineAttr);
  // The list box hangs from row 5, column 2; the styles on the rows where
  // the leader lines end.
  EXPECT_EQ(t::CharAt(5, 2), 0xDA);
  const char* styles[] = {"1ST", "2ND", "3RD", "4TH", "5TH", "6TH"};
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Shows(6 + 2 * i, 4, std::string(styles[i]) + " CARD LAYOUT STYLE")) << i;
  EXPECT_TRUE(Shows(18, 4, "RETURN TO MAIN MENU"));
  EXPECT_EQ(MouseTop, 5);
  EXPECT_EQ(MouseBottom, 20);
  EXPECT_EQ(MouseLeft, 2);
  EXPECT_EQ(MouseRight, 26);
}

TEST_F(LayoutSearchTest, EachStyleWritesItsListIntoIdeCards) {
  std::set<std::string> all;
  for (const StyleCase& c : kStyleCases) {
    RestoreIdeCards();
    const std::string after = IdeCards[c.cards.size() + 3];
    Type(Choose(c.style));
    ASSERT_EQ(LayoutSearch(), Screen::LayoutStyleMenu) << c.style;
    EXPECT_EQ(LayoutStyle, c.style);
    for (std::size_t i = 0; i < c.cards.size(); ++i) {
      EXPECT_EQ(IdeCards[i + 1], c.cards[i]) << c.style;
      EXPECT_FALSE(IdeCardScreen(c.cards[i]).empty()) << c.cards[i];
      EXPECT_TRUE(all.insert(c.cards[i]).second) << c.cards[i];
    }
    EXPECT_EQ(IdeCards[c.cards.size() + 1], std::string(kReturnItem));
    EXPECT_EQ(IdeCards[c.cards.size() + 2], "");
    EXPECT_EQ(IdeCards[c.cards.size() + 3], after) << "the rest of IdeCards stays";
  }
  EXPECT_EQ(all.size(), 24u);
}

TEST_F(LayoutSearchTest, StyleListScreen) {
  for (const StyleCase& c : kStyleCases) {
    Type(Choose(c.style));
    ASSERT_EQ(LayoutSearch(), Screen::LayoutStyleMenu);
    const std::size_t pauses = t::Pauses().size();
    ASSERT_FALSE(Returns(LayoutStyleMenu));
    EXPECT_EQ(MenuContext, 7);
    ASSERT_GT(t::Pauses().size(), pauses);
    EXPECT_DOUBLE_EQ(t::Pauses()[pauses], 0.25);
    EXPECT_TRUE(Shows(4, 20, "IDE MULTI I/O CARDS BY LAYOUT - STYLE #" + std::to_string(c.style)));
    EXPECT_EQ(t::AttrAt(4, 20), 63);
    EXPECT_EQ(t::CharAt(3, 17), 0xDA);
    EXPECT_EQ(t::CharAt(5, 64), 0xD9);
    EXPECT_TRUE(Shows(25, 1, " Use Arrow Keys, Page Up, Page Down, or Mouse to Select                ESC=EXIT "));
    EXPECT_EQ(t::AttrAt(25, 1), 63);
    EXPECT_EQ(MouseTop, c.mouseTop);
    EXPECT_EQ(MouseBottom, c.mouseBottom);
    EXPECT_EQ(MouseLeft, c.mouseLeft);
    EXPECT_EQ(MouseRight, c.mouseRight);
    for (const std::string& card : c.cards) EXPECT_TRUE(PageHas(card)) << card;
    EXPECT_TRUE(PageHas("RETURN TO PREVIOUS MENU"));
  }
}

TEST_F(LayoutSearchTest, EscAndReturnItemLeaveTheSearch) {
  t::Key(key::Esc);
  EXPECT_EQ(LayoutSearch(), Screen::MainMenu);
  t::Keys("r");
  EXPECT_EQ(LayoutSearch(), Screen::MainMenu);
  t::Keys("1");  // digits are no hot keys: nothing happens, Esc then leaves
  t::Key(key::Esc);
  EXPECT_EQ(LayoutSearch(), Screen::MainMenu);
}

TEST_F(LayoutSearchTest, LeavingAStyleListRestoresIdeCards) {
  for (const std::string& leave : {key::Esc, std::string("r")}) {
    Type(Choose(5));
    ASSERT_EQ(LayoutSearch(), Screen::LayoutStyleMenu);
    EXPECT_EQ(CountItems(IdeCards), 2);
    t::Key(leave);
    EXPECT_EQ(LayoutStyleMenu(), Screen::LayoutSearch);
    EXPECT_EQ(CountItems(IdeCards), 25);
    EXPECT_EQ(IdeCards[1], "AT-420GW IDE MULTI I/O CARD");
  }
}

TEST_F(LayoutSearchTest, CardOfAStyleListOpensItsScreen) {
  Type(Choose(4));
  ASSERT_EQ(LayoutSearch(), Screen::LayoutStyleMenu);
  Type(key::Down + key::Enter);  // "AT-420GW IDE MULTI I/O CARD"
  EXPECT_EQ(LayoutStyleMenu(), Screen::ShowCard);
  EXPECT_EQ(CardScreenName, "AT420GW");
  EXPECT_EQ(IdeCards[2], "AT-420GW IDE MULTI I/O CARD");  // the list stays for the way back
}

// Through the dispatch loop: a card screen of a style list returns to that
// list, and Esc there to the layout search.
TEST_F(LayoutSearchTest, CardScreenReturnsToItsStyleListAndEscToTheSearch) {
  slb::WriteLibrary((work_ / "JDESK.SLB").string(), {CardScreen("E315C"), CardScreen("FSIO-GSI")});
  Type(Choose(1));
  Type(key::Down + key::Enter);  // FSIO-GSI
  EXPECT_FALSE(Run(Screen::LayoutSearch));
  EXPECT_TRUE(Shows(10, 30, "FSIO-GSI DRAWING"));
  EXPECT_TRUE(Shows(1, 4, "Return to Menu"));

  Begin();
  Type(Choose(1));
  Type(key::Down + key::Enter);  // FSIO-GSI
  t::Key(key::Esc);    // leaves the card screen
  EXPECT_FALSE(Run(Screen::LayoutSearch));
  EXPECT_EQ(MenuContext, 7);
  EXPECT_TRUE(Shows(4, 20, "IDE MULTI I/O CARDS BY LAYOUT - STYLE #1"));
  EXPECT_TRUE(PageHas("FSIO-GSI IDE MULTI I/O CARD"));
  EXPECT_EQ(IdeCards[2], "FSIO-GSI IDE MULTI I/O CARD");

  Begin();
  Type(Choose(1));
  t::Key(key::Enter);  // E315C
  t::Keys("r");        // "Return to Menu" on the bar
  t::Key(key::Esc);    // leaves the style list
  EXPECT_FALSE(Run(Screen::LayoutSearch));
  EXPECT_TRUE(Shows(2, 24, "CARD LAYOUT SEARCH SUB MENU"));
  EXPECT_EQ(CountItems(IdeCards), 25);

  Begin();
  Type(Choose(1));
  t::Key(key::Esc);  // style list
  t::Key(key::Esc);  // layout search
  t::Key(key::Esc);  // main menu: the program ends
  EXPECT_TRUE(Run(Screen::LayoutSearch));
}

// A card screen that cannot be shown leads to the main menu, and the IDE
// list is whole again there.
TEST_F(LayoutSearchTest, MissingLibraryFromAStyleListLeadsToTheMainMenu) {
  Type(Choose(3));
  t::Key(key::Enter);  // PT-606: no library in this directory
  t::Keys(" ");        // closes the files-missing window
  EXPECT_FALSE(Run(Screen::LayoutSearch));
  EXPECT_TRUE(ShowsMainMenu());
  EXPECT_EQ(CountItems(IdeCards), 25);
}

}  // namespace
