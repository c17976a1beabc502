// Card screens: drawn from the library, the bar over them, the way back to
// the card menu, and a missing or damaged library.
#include <cstdint>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/pc.h"
#include "platform/printer.h"
#include "tests/unit/app_session.h"
#include "tools/slbtool/library_writer.h"

namespace {

using apptest::AppSession;
using apptest::Shows;
using apptest::ShowsFilesMissing;
using apptest::ShowsMainMenu;
using apptest::ShowsTrapMessage;
namespace t = pc::test;
namespace key = pc::test::key;
using support::Times;
using support::Type;
namespace fs = std::filesystem;

// A full screen of blanks in 0x17 with a label on row 10 in 0x1E.
slb::LibraryScreen CardScreen(const std::string& name, const std::string& label) {
  slb::LibraryScreen s;
  s.name = name;
  s.description = "test card";
  s.display = 1;
  s.cells.assign(2000, static_cast<std::uint16_t>(0x1700 | ' '));
  for (std::size_t i = 0; i < label.size(); ++i)
    s.cells[9 * 80 + 29 + i] = static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(label[i]));
  return s;
}

class CardScreenTest : public AppSession {
 protected:
  void WriteCards(const fs::path& dir) {
    slb::WriteLibrary((dir / "JDESK.SLB").string(), {CardScreen("GW232", "GW232 LAYOUT"),
                                                       CardScreen("GW232C", "GW232C LAYOUT"),
                                                       CardScreen("CXSER", "CX SERIAL LAYOUT")});
  }
  static bool ShowsCard(const std::string& label) { return Shows(10, 30, label) && t::AttrAt(10, 30) == 0x1E; }
  // The bar over row 1, no title chosen, hot letters lit.
  static bool ShowsBar() {
    return Shows(1, 4, "Return to Menu") && Shows(1, 21, "Glossary/Abbreviations Key") &&
           Shows(1, 50, "Print/Export") && Shows(1, 65, "Info Window") && t::AttrAt(1, 1) == 48 &&
           t::AttrAt(1, 4) == 15 + 48;
  }
};

// Main menu → serial sub menu → a card → Esc on the bar → the serial sub
// menu again → Esc → the main menu.
TEST_F(CardScreenTest, SerialCardRoundTrip) {
  WriteCards(work_);
  Type("s" + key::Enter);
  EXPECT_FALSE(Run(Screen::MainMenu));
  EXPECT_EQ(MenuContext, 4);
  EXPECT_EQ(LibraryName, "jdesk");
  EXPECT_TRUE(ShowsCard("GW232 LAYOUT"));
  EXPECT_TRUE(ShowsBar());

  t::Key(key::Esc);
  EXPECT_FALSE(Run(Screen::CardMenu));
  EXPECT_TRUE(Shows(8, 29, "SERIAL I/O CARDS SUB MENU "));

  t::Key(key::Esc);
  EXPECT_FALSE(Run(Screen::SerialMenu));
  EXPECT_TRUE(ShowsMainMenu());

  t::Key(key::Esc);
  EXPECT_TRUE(Run(Screen::MainMenu));
}

TEST_F(CardScreenTest, ReturnTitleGoesToTheMenuOfTheContext) {
  WriteCards(work_);
  const struct {
    int context;
    std::string keys;
    Screen next;
  } cases[] = {{1, "r", Screen::IdeMenu},
               {2, "R", Screen::MultiIoMenu},
               {3, key::Esc, Screen::FdcIdeMenu},
               {4, key::Alt('r'), Screen::SerialMenu},
               {5, key::Right + key::Enter, Screen::CableMenu},
               {6, "r", Screen::MainMenu},
               {7, Times(key::Left, 4) + key::Enter, Screen::LayoutStyleMenu},
               {8, "r", Screen::UserFileMenu}};
  for (const auto& c : cases) {
    Begin();
    MenuContext = c.context;
    CardScreenName = "gw232";
    Type(c.keys);
    EXPECT_EQ(ShowCard(), Screen::CardMenu) << c.context;
    EXPECT_EQ(CardScreenMenu(), c.next) << c.context;
  }
}

TEST_F(CardScreenTest, GlossaryFromTheBarComesBackToTheBar) {
  WriteCards(work_);
  CardScreenName = "gw232";
  MenuContext = 4;
  ASSERT_EQ(ShowCard(), Screen::CardMenu);
  t::Keys("g");
  EXPECT_THROW(CardScreenMenu(), t::ScriptEnd);  // no glossary: the files-missing window
  EXPECT_TRUE(ShowsFilesMissing()) << apptest::Page();
  ASSERT_FALSE(t::Pauses().empty());
  EXPECT_DOUBLE_EQ(t::Pauses().back(), 0.15);

  Begin();
  ASSERT_EQ(ShowCard(), Screen::CardMenu);
  t::Keys("g ");  // the window closed by a key
  EXPECT_THROW(CardScreenMenu(), t::ScriptEnd);
  EXPECT_TRUE(ShowsBar());
  EXPECT_TRUE(ShowsCard("GW232 LAYOUT"));
}

TEST_F(CardScreenTest, GlossaryViewerOpensOverTheCardAndTheBarFollows) {
  WriteCards(work_);
  apptest::WriteBytes(data_ / "GLOSSARY.DOC", "IRQ  Interrupt Request Line\r\nDMA  Direct Memory Access\r\n");
  CardScreenName = "gw232";
  MenuContext = 2;
  ASSERT_EQ(ShowCard(), Screen::CardMenu);
  t::Key(key::Alt('g'));
  EXPECT_THROW(CardScreenMenu(), t::ScriptEnd);
  bool shown = false;
  for (int row = 4; row <= 22; ++row) shown = shown || t::RowText(row).find("Interrupt Request Line") != std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_EQ(t::CharAt(3, 1), 213);  // frame style 3
  EXPECT_EQ(t::AttrAt(3, 1), 31);

  t::Key(key::Esc);  // leaves the viewer
  t::Key(key::Esc);  // leaves the card
  EXPECT_EQ(CardScreenMenu(), Screen::MultiIoMenu);
}

TEST_F(CardScreenTest, PrintListOpensAfterAPauseAndEscBringsTheBarBack) {
  WriteCards(work_);
  CardScreenName = "gw232";
  MenuContext = 4;
  ASSERT_EQ(ShowCard(), Screen::CardMenu);
  t::Keys("p");
  EXPECT_THROW(CardScreenMenu(), t::ScriptEnd);
  ASSERT_EQ(t::Pauses().size(), 1u);
  EXPECT_DOUBLE_EQ(t::Pauses()[0], 0.15);
  EXPECT_TRUE(Shows(1, 50, "Print/Export"));
  EXPECT_EQ(t::AttrAt(1, 50), 14);  // the title stays chosen under its list
  bool listed = false;
  for (int row = 2; row <= 10; ++row) listed = listed || t::RowText(row).find("EXPORT AS ASCII FILE") != std::string::npos;
  EXPECT_TRUE(listed) << apptest::Page();

  // Esc, and the list's own return item, both give the bar back.
  for (const std::string& leave : {key::Esc, std::string("r")}) {
    Begin();
    ASSERT_EQ(ShowCard(), Screen::CardMenu);
    Type("p" + leave);
    EXPECT_THROW(CardScreenMenu(), t::ScriptEnd);
    EXPECT_TRUE(ShowsBar()) << apptest::Page();
    EXPECT_TRUE(ShowsCard("GW232 LAYOUT"));
  }
  t::Key(key::Esc);
  EXPECT_EQ(CardScreenMenu(), Screen::SerialMenu);
}

// Left in the print list moves to the glossary title and opens the
// glossary as if it had been chosen on the bar; Right opens the info window.
TEST_F(CardScreenTest, LeftAndRightInThePrintListActOnTheNeighbouringTitle) {
  WriteCards(work_);
  CardScreenName = "gw232";
  MenuContext = 2;
  ASSERT_EQ(ShowCard(), Screen::CardMenu);
  Type("p" + key::Left);
  EXPECT_THROW(CardScreenMenu(), t::ScriptEnd);
  EXPECT_TRUE(ShowsFilesMissing()) << apptest::Page();  // no glossary here
  EXPECT_EQ(t::Pauses(), (std::vector<double>{0.15, 0.15}));
  EXPECT_EQ(MenuCol, 21);
  EXPECT_EQ(BarChoice, 2);

  Begin();
  ASSERT_EQ(ShowCard(), Screen::CardMenu);
  Type("p" + key::Right);
  EXPECT_THROW(CardScreenMenu(), t::ScriptEnd);
  EXPECT_EQ(BarChoice, 4);
  EXPECT_NE(apptest::Page().find("COM1"), std::string::npos) << apptest::Page();

  Begin();
  ASSERT_EQ(ShowCard(), Screen::CardMenu);
  Type("p" + key::Right + key::Esc);  // closes the info window
  t::Key(key::Esc);  // leaves the card
  EXPECT_EQ(CardScreenMenu(), Screen::MultiIoMenu);
}

TEST_F(CardScreenTest, InfoWindowRestoresTheCardAndTheBarFollows) {
  WriteCards(work_);
  CardScreenName = "gw232c";
  MenuContext = 1;
  ASSERT_EQ(ShowCard(), Screen::CardMenu);
  Type("i" + key::Esc);
  EXPECT_THROW(CardScreenMenu(), t::ScriptEnd);
  EXPECT_TRUE(ShowsBar()) << apptest::Page();
  EXPECT_TRUE(ShowsCard("GW232C LAYOUT"));
  EXPECT_EQ(apptest::Page().find("COM1"), std::string::npos);
}

// A printer fault during a printout abandons the card screen and its bar:
// the message, then the main menu.
TEST_F(CardScreenTest, PrinterFaultFromTheBarLeadsToTheMainMenu) {
  WriteCards(work_);
  Type("s" + key::Enter + "ppn");
  faults_.Printer(pc::FaultPoint::Write, pc::err::kOutOfPaper);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ShowsTrapMessage("PRINTER NOT READY")) << apptest::Page();

  Begin();
  Type("s" + key::Enter + "ppn ");
  faults_.Printer(pc::FaultPoint::Write, pc::err::kOutOfPaper);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ShowsMainMenu()) << apptest::Page();
  EXPECT_EQ(pc::PrinterOpenCount(), 0);
  EXPECT_EQ(pc::OpenFileCount(), 0);
}

TEST_F(CardScreenTest, MissingLibraryShowsTheFilesMissingWindowThenTheMainMenu) {
  Type("s" + key::Enter);
  EXPECT_FALSE(Run(Screen::MainMenu));
  EXPECT_TRUE(ShowsFilesMissing());
  EXPECT_EQ(t::AttrAt(8, 16), 116);
  EXPECT_EQ(t::AttrAt(1, 1), 0x17);  // the cleared card screen behind it

  t::Keys(" ");
  EXPECT_FALSE(Run(Screen::ShowCard));
  EXPECT_TRUE(ShowsMainMenu());
  EXPECT_FALSE(fs::exists(work_ / "JDESK.SLB"));  // nothing is left behind
}

TEST_F(CardScreenTest, LibraryIsFoundInTheInstalledDataDirectory) {
  WriteCards(data_);
  CardScreenName = "cxser";
  EXPECT_EQ(ShowCard(), Screen::CardMenu);
  EXPECT_TRUE(ShowsCard("CX SERIAL LAYOUT"));
}

// A library that declares a screen but holds no index, and one without the
// screen asked for: both are reported as corrupt.
TEST_F(CardScreenTest, DamagedLibraryShowsTheCorruptMessageUntilAKey) {
  for (int damage = 0; damage < 2; ++damage) {
    Begin();
    if (damage == 0) apptest::WriteBytes(work_ / "JDESK.SLB", std::string("\x08\x00", 2) + std::string(35, '\0'));
    if (damage == 1) slb::WriteLibrary((work_ / "JDESK.SLB").string(), {CardScreen("OTHER", "OTHER")});
    CardScreenName = "gw232";
    EXPECT_THROW(ShowCard(), t::ScriptEnd) << damage;
    const std::string message = "Sorry, an error occurred - Card Library File is Corrupt - Returning to Menu...";
    EXPECT_EQ(t::RowText(1), message + std::string(80 - message.size(), ' '));
    EXPECT_EQ(t::AttrAt(1, 1), 0x17);
    EXPECT_EQ(t::RowText(2), std::string(80, ' '));
    t::Keys("x");
    EXPECT_EQ(ShowCard(), Screen::MainMenu) << damage;
    EXPECT_FALSE(pc::KeyWaiting());
  }
}

}  // namespace
