// jdesk's menus in a pseudo-terminal: the main menu as a user sees it, its
// keys and mouse, a card screen and the way back, and a missing or damaged
// card library.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/support/jdesk_steps.h"
#include "tests/e2e/support/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
namespace keys = e2e::keys;
using e2e::BarOn;
using e2e::CardBarShown;
using e2e::CardLibrary;
using e2e::MainMenuShown;
using e2e::SerialMenuShown;
using e2e::ShowsText;
using e2e::Terminal;
using e2e::ToMainMenu;
using e2e::WriteBytes;

constexpr double kTimeout = 10;

class AppMenus : public ::testing::Test {
 protected:
  fs::path work() const { return scratch_.work(); }
  e2e::Options Options() const { return scratch_.Jdesk(); }
  // The jdesk binary copied into a directory of its own, away from the data
  // the build stages beside it.
  e2e::Options CopiedOptions() const {
    const fs::path bin = scratch_.dir.path / "bin";
    fs::create_directories(bin);
    fs::copy_file(JDESK_EXECUTABLE, bin / "jdesk", fs::copy_options::overwrite_existing);
    return scratch_.In((bin / "jdesk").string());
  }
  static bool MissingFilesShown(Terminal& t) {
    return t.WaitForText(9, 22, "***** ERROR - FILES MISSING or FILE", kTimeout) &&
           t.Text(8, 16, 1) == "┌" && t.Text(18, 63, 1) == "┘" && t.Text(8, 15, 1) != "┌";
  }

  e2e::Scratch scratch_;
};

TEST_F(AppMenus, MainMenuShowsItsTextsInTheirColours) {
  Terminal t(Options());
  ASSERT_TRUE(ToMainMenu(t, kTimeout)) << t.Dump();
  t.Settle();
  EXPECT_EQ(t.Text(4, 59, 20), "Released December 95");
  EXPECT_EQ(t.Text(1, 57, 24), " ┌────────────────────┐ ");
  EXPECT_EQ(t.Text(5, 57, 24), " └────────────────────┘ ");
  EXPECT_EQ(t.Text(24, 1, 80), " Use Arrow Keys, Hotkeys or Mouse to Choose                          ESC = EXIT ");
  const char* items[] = {"IDE MULTI I/O CARDS...",
                         "MULTI I/O CARDS w/o IDE or FDC...",
                         "FDC AND IDE ONLY CARDS...",
                         "SERIAL I/O CARDS...",
                         "CABLE AND CONNECTOR INFO...",
                         "CARD LAYOUT SEARCH FOR IDE MULTI I/O CARDS...",
                         "DISPLAY USER ADDED/SUPPLEMENTAL CARD FILE",
                         "BASIC INTRUCTIONS AND TIPS FOR CARD INSTALLATIONS",
                         "GLOSSARY OF TERMS/KEY TO ABBREVATIONS"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(t.Text(5 + i, 4, static_cast<int>(std::string(items[i]).size())), items[i]);
  EXPECT_EQ(t.Text(14, 2, 53), "├" + [] {
    std::string s;
    for (int i = 0; i < 51; ++i) s += "─";
    return s;
  }() + "┤");
  EXPECT_EQ(t.Text(15, 4, 29), "READ JUMPERDESK DOCUMENTATION");
  EXPECT_EQ(t.Text(16, 4, 39), "PRINT JUMPERDESK DOCUMENTATION TO LPT1:");
  EXPECT_NE(t.RowText(25).find("Go To IDE Multi I/O Sub Menu for Detailed Card Info"), std::string::npos);

  // Title bright white on cyan, boxes black on cyan, the hint bright white on
  // blue, the bar yellow on black, hot letters bright white.
  EXPECT_EQ(t.Foreground(2, 20), 15);
  EXPECT_EQ(t.Background(2, 20), 3);
  EXPECT_EQ(t.Foreground(1, 2), 0);
  EXPECT_EQ(t.Background(1, 2), 3);
  EXPECT_EQ(t.Foreground(24, 10), 15);
  EXPECT_EQ(t.Background(24, 10), 1);
  EXPECT_EQ(t.Foreground(5, 5), 14);
  EXPECT_EQ(t.Background(5, 5), 0);
  EXPECT_EQ(t.Foreground(6, 4), 15);  // M of MULTI
  EXPECT_EQ(t.Background(6, 4), 3);
  EXPECT_EQ(t.Foreground(6, 5), 0);
  EXPECT_EQ(t.Foreground(5, 79), 11);  // the release box's bright side
  EXPECT_EQ(t.Foreground(4, 60), 15);
  EXPECT_EQ(t.Background(12, 70), 1);  // the screen behind, blue
}

TEST_F(AppMenus, ArrowKeysSkipTheSeparatorAndWrap) {
  Terminal t(Options());
  ASSERT_TRUE(ToMainMenu(t, kTimeout)) << t.Dump();
  for (int i = 0; i < 8; ++i) t.Send(keys::Down);
  ASSERT_TRUE(BarOn(t, 13, kTimeout)) << t.Dump();  // the glossary item
  t.Send(keys::Down);
  EXPECT_TRUE(BarOn(t, 15, kTimeout)) << t.Dump();  // past the separator on row 14
  EXPECT_EQ(t.Background(14, 10), 3);
  t.Send(keys::Home);
  ASSERT_TRUE(BarOn(t, 5, kTimeout));
  t.Send(keys::Up);
  EXPECT_TRUE(BarOn(t, 17, kTimeout)) << t.Dump();  // QUIT
  t.Send(keys::Enter);
  ASSERT_TRUE(t.WaitExit(kTimeout)) << t.Dump();
  EXPECT_EQ(WEXITSTATUS(t.WaitStatus()), 0);
}

TEST_F(AppMenus, HotKeysWorkInEitherCase) {
  Terminal t(Options());
  ASSERT_TRUE(ToMainMenu(t, kTimeout)) << t.Dump();
  for (const char* k : {"s", "S"}) {
    t.Send(k);
    EXPECT_TRUE(SerialMenuShown(t, kTimeout)) << k << "\n" << t.Dump();
    t.Send(keys::Esc);
    ASSERT_TRUE(MainMenuShown(t, kTimeout)) << t.Dump();
  }
  for (const char* k : {"m", "C"}) {
    t.Send(k);
    EXPECT_TRUE(t.WaitFor([&] { return t.RowText(25).find("ESC=EXIT") != std::string::npos; }, kTimeout)) << k;
    EXPECT_TRUE(ShowsText(t, "SUB MENU", kTimeout)) << k;
    t.Send(keys::Esc);
    ASSERT_TRUE(MainMenuShown(t, kTimeout)) << t.Dump();
  }
  t.Send("q");
  ASSERT_TRUE(t.WaitExit(kTimeout)) << t.Dump();
}

TEST_F(AppMenus, EscEndsTheProgramAtOnce) {
  Terminal t(Options());
  ASSERT_TRUE(ToMainMenu(t, kTimeout)) << t.Dump();
  t.Settle();
  t.Send(keys::Esc);
  ASSERT_TRUE(t.WaitExit(kTimeout)) << t.Dump();
  ASSERT_TRUE(WIFEXITED(t.WaitStatus()));
  EXPECT_EQ(WEXITSTATUS(t.WaitStatus()), 0);
  EXPECT_EQ(t.RestoreProblems(), "");
}

// Holding the button down on an item moves the bar there; a click on the
// item under the bar chooses it.
TEST_F(AppMenus, TheMouseMovesTheBarAndChooses) {
  Terminal t(Options());
  ASSERT_TRUE(ToMainMenu(t, kTimeout)) << t.Dump();
  t.Settle();
  t.Send(keys::MousePress(8, 12));
  ASSERT_TRUE(BarOn(t, 8, kTimeout)) << t.Dump();
  t.Send(keys::MouseRelease(8, 12));
  t.Settle();
  t.Send(keys::MousePress(8, 12) + keys::MouseRelease(8, 12));
  EXPECT_TRUE(SerialMenuShown(t, kTimeout)) << t.Dump();
}

TEST_F(AppMenus, F1ShowsTheHelpFileOfTheCurrentItem) {
  e2e::Options o = CopiedOptions();
  WriteBytes(fs::path(o.executable).parent_path() / "IDEMULTI.HLP", "Help for the IDE multi I/O cards\r\n");
  Terminal t(o);
  ASSERT_TRUE(ToMainMenu(t, kTimeout)) << t.Dump();
  t.Send(keys::F1);
  EXPECT_TRUE(ShowsText(t, "Help for the IDE multi I/O cards", kTimeout)) << t.Dump();
  t.Send(keys::Esc);
  EXPECT_TRUE(t.WaitFor([&] { return t.Dump().find("Help for the IDE") == std::string::npos; }, kTimeout))
      << t.Dump();
  EXPECT_TRUE(BarOn(t, 5, kTimeout)) << t.Dump();
  EXPECT_EQ(t.Text(13, 4, 30), "GLOSSARY OF TERMS/KEY TO ABBRE");
}

TEST_F(AppMenus, FromTheMainMenuToASerialCardAndBack) {
  WriteBytes(work() / "JDESK.SLB", CardLibrary({{"GW232", "GW232 TEST LAYOUT"}, {"RS232C", "RS232C TEST LAYOUT"}}));
  Terminal t(Options());
  ASSERT_TRUE(ToMainMenu(t, kTimeout)) << t.Dump();
  t.Send("s");
  ASSERT_TRUE(SerialMenuShown(t, kTimeout)) << t.Dump();
  t.Send(keys::Down);
  t.Send(keys::Down);
  t.Send(keys::Enter);
  ASSERT_TRUE(t.WaitForText(10, 30, "RS232C TEST LAYOUT", kTimeout)) << t.Dump();
  ASSERT_TRUE(CardBarShown(t, kTimeout)) << t.Dump();
  EXPECT_EQ(t.Text(1, 21, 26), "Glossary/Abbreviations Key");
  EXPECT_EQ(t.Text(1, 50, 12), "Print/Export");
  EXPECT_EQ(t.Text(1, 65, 11), "Info Window");
  EXPECT_EQ(t.Foreground(10, 30), 14);
  EXPECT_EQ(t.Background(10, 30), 1);
  t.Send(keys::Esc);
  ASSERT_TRUE(SerialMenuShown(t, kTimeout)) << t.Dump();
  t.Send(keys::Esc);
  ASSERT_TRUE(MainMenuShown(t, kTimeout)) << t.Dump();
}

TEST_F(AppMenus, AMissingLibraryShowsTheFilesMissingWindowThenTheMainMenu) {
  Terminal t(CopiedOptions());
  ASSERT_TRUE(ToMainMenu(t, kTimeout)) << t.Dump();
  t.Send("s");
  ASSERT_TRUE(SerialMenuShown(t, kTimeout)) << t.Dump();
  t.Send(keys::Enter);
  ASSERT_TRUE(MissingFilesShown(t)) << t.Dump();
  EXPECT_EQ(t.Text(16, 22, 35), "GLOSSARY.DOC, JDESK.SLB & JDESK.DOC");
  EXPECT_EQ(t.Foreground(8, 16), 4);
  EXPECT_EQ(t.Background(8, 16), 7);
  t.Send(" ");
  EXPECT_TRUE(MainMenuShown(t, kTimeout)) << t.Dump();
  EXPECT_FALSE(fs::exists(work() / "JDESK.SLB"));
}

TEST_F(AppMenus, ADamagedLibraryShowsTheCorruptLibraryMessage) {
  WriteBytes(work() / "JDESK.SLB", std::string("\x08\x00", 2) + std::string(35, '\0'));
  Terminal t(Options());
  ASSERT_TRUE(ToMainMenu(t, kTimeout)) << t.Dump();
  t.Send("s");
  ASSERT_TRUE(SerialMenuShown(t, kTimeout)) << t.Dump();
  t.Send(keys::Enter);
  ASSERT_TRUE(t.WaitForText(1, 1, "Sorry, an error occurred - Card Library File is Corrupt - Returning to Menu...",
                            kTimeout))
      << t.Dump();
  EXPECT_EQ(t.Foreground(1, 1), 7);
  EXPECT_EQ(t.Background(1, 1), 1);
  t.Send("x");
  EXPECT_TRUE(MainMenuShown(t, kTimeout)) << t.Dump();
}

}  // namespace
