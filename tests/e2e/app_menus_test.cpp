// jdesk's menus in a pseudo-terminal: the main menu as a user sees it, its
// keys and mouse, a card screen and the way back, and a missing or damaged
// card library.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/support/jdesk_steps.h"
#include "tests/e2e/support/pty_terminal.h"
#include "tests/e2e/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace keys = e2e::keys;
using e2e::CardLibrary;
using e2e::Terminal;
using e2e::WriteBytes;

constexpr double kTimeout = 10;

class AppMenus : public ::testing::Test {
 protected:
  AppMenus() {
    fs::create_directories(work());
    fs::create_directories(data());
  }
  fs::path work() const { return dir_.path / "work"; }
  fs::path data() const { return dir_.path / "data"; }  // no installed data

  e2e::Options Options() const {
    e2e::Options o = e2e::Jdesk();
    o.workingDirectory = work().string();
    o.environment = {"JDESK_DATA_DIR=" + data().string()};
    return o;
  }
  // The jdesk binary copied into a directory of its own, away from the data
  // the build stages beside it.
  e2e::Options CopiedOptions() const {
    const fs::path bin = dir_.path / "bin";
    fs::create_directories(bin);
    fs::copy_file(JDESK_EXECUTABLE, bin / "jdesk", fs::copy_options::overwrite_existing);
    e2e::Options o = Options();
    o.executable = (bin / "jdesk").string();
    return o;
  }

  // Past the opening notice to the main menu. The pointer, which starts in
  // the middle of the screen, is moved out of the way of the centred card
  // lists, whose bar follows it.
  static void ToMainMenu(Terminal& t) {
    ASSERT_TRUE(t.WaitForText(9, 35, "JUMPERDESK", kTimeout)) << t.Dump();
    t.Settle();
    t.Send(" ");
    ASSERT_TRUE(MainMenuShown(t)) << t.Dump();
    t.Send(keys::MouseMove(24, 1));
    t.Settle();
  }
  static bool MainMenuShown(Terminal& t) {
    return t.WaitForText(2, 18, "JUMPERDESK MAIN MENU ", kTimeout) && t.WaitForText(17, 4, "QUIT", kTimeout);
  }
  // The highlight bar (yellow on black) on the item of that row.
  static bool BarOn(Terminal& t, int row) {
    return t.WaitFor([&] { return t.Foreground(row, 5) == 14 && t.Background(row, 5) == 0; }, kTimeout);
  }
  static bool MissingFilesShown(Terminal& t) {
    return t.WaitForText(9, 22, "***** ERROR - FILES MISSING or FILE", kTimeout) &&
           t.Text(8, 16, 1) == "┌" && t.Text(18, 63, 1) == "┘" && t.Text(8, 15, 1) != "┌";
  }

  e2e::TempDir dir_;
};

TEST_F(AppMenus, MainMenuShowsItsTextsInTheirColours) {
  Terminal t(Options());
  ToMainMenu(t);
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
  ToMainMenu(t);
  for (int i = 0; i < 8; ++i) t.Send(keys::Down);
  ASSERT_TRUE(BarOn(t, 13)) << t.Dump();  // the glossary item
  t.Send(keys::Down);
  EXPECT_TRUE(BarOn(t, 15)) << t.Dump();  // past the separator on row 14
  EXPECT_EQ(t.Background(14, 10), 3);
  t.Send(keys::Home);
  ASSERT_TRUE(BarOn(t, 5));
  t.Send(keys::Up);
  EXPECT_TRUE(BarOn(t, 17)) << t.Dump();  // QUIT
  t.Send(keys::Enter);
  ASSERT_TRUE(t.WaitExit(kTimeout)) << t.Dump();
  EXPECT_EQ(WEXITSTATUS(t.WaitStatus()), 0);
}

TEST_F(AppMenus, HotKeysWorkInEitherCase) {
  Terminal t(Options());
  ToMainMenu(t);
  for (const char* k : {"s", "S"}) {
    t.Send(k);
    EXPECT_TRUE(t.WaitForText(8, 29, "SERIAL I/O CARDS SUB MENU ", kTimeout)) << k << "\n" << t.Dump();
    t.Send(keys::Esc);
    ASSERT_TRUE(MainMenuShown(t)) << t.Dump();
  }
  for (const char* k : {"m", "C"}) {
    t.Send(k);
    EXPECT_TRUE(t.WaitFor([&] { return t.RowText(25).find("ESC=EXIT") != std::string::npos; }, kTimeout)) << k;
    EXPECT_TRUE(t.WaitFor([&] { return t.Dump().find("SUB MENU") != std::string::npos; }, kTimeout)) << k;
    t.Send(keys::Esc);
    ASSERT_TRUE(MainMenuShown(t)) << t.Dump();
  }
  t.Send("q");
  ASSERT_TRUE(t.WaitExit(kTimeout)) << t.Dump();
}

TEST_F(AppMenus, EscEndsTheProgramAtOnce) {
  Terminal t(Options());
  ToMainMenu(t);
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
  ToMainMenu(t);
  t.Settle();
  t.Send(keys::MousePress(8, 12));
  ASSERT_TRUE(BarOn(t, 8)) << t.Dump();
  t.Send(keys::MouseRelease(8, 12));
  t.Settle();
  t.Send(keys::MousePress(8, 12) + keys::MouseRelease(8, 12));
  EXPECT_TRUE(t.WaitForText(8, 29, "SERIAL I/O CARDS SUB MENU ", kTimeout)) << t.Dump();
}

TEST_F(AppMenus, F1ShowsTheHelpFileOfTheCurrentItem) {
  e2e::Options o = CopiedOptions();
  WriteBytes(fs::path(o.executable).parent_path() / "IDEMULTI.HLP", "Help for the IDE multi I/O cards\r\n");
  Terminal t(o);
  ToMainMenu(t);
  t.Send(keys::F1);
  EXPECT_TRUE(t.WaitFor([&] { return t.Dump().find("Help for the IDE multi I/O cards") != std::string::npos; },
                        kTimeout))
      << t.Dump();
  t.Send(keys::Esc);
  EXPECT_TRUE(t.WaitFor([&] { return t.Dump().find("Help for the IDE") == std::string::npos; }, kTimeout))
      << t.Dump();
  EXPECT_TRUE(BarOn(t, 5)) << t.Dump();
  EXPECT_EQ(t.Text(13, 4, 30), "GLOSSARY OF TERMS/KEY TO ABBRE");
}

TEST_F(AppMenus, FromTheMainMenuToASerialCardAndBack) {
  WriteBytes(work() / "JDESK.SLB", CardLibrary({{"GW232", "GW232 TEST LAYOUT"}, {"RS232C", "RS232C TEST LAYOUT"}}));
  Terminal t(Options());
  ToMainMenu(t);
  t.Send("s");
  ASSERT_TRUE(t.WaitForText(8, 29, "SERIAL I/O CARDS SUB MENU ", kTimeout)) << t.Dump();
  t.Send(keys::Down);
  t.Send(keys::Down);
  t.Send(keys::Enter);
  ASSERT_TRUE(t.WaitForText(10, 30, "RS232C TEST LAYOUT", kTimeout)) << t.Dump();
  ASSERT_TRUE(t.WaitForText(1, 4, "Return to Menu", kTimeout)) << t.Dump();
  EXPECT_EQ(t.Text(1, 21, 26), "Glossary/Abbreviations Key");
  EXPECT_EQ(t.Text(1, 50, 12), "Print/Export");
  EXPECT_EQ(t.Text(1, 65, 11), "Info Window");
  EXPECT_EQ(t.Foreground(10, 30), 14);
  EXPECT_EQ(t.Background(10, 30), 1);
  t.Send(keys::Esc);
  ASSERT_TRUE(t.WaitForText(8, 29, "SERIAL I/O CARDS SUB MENU ", kTimeout)) << t.Dump();
  t.Send(keys::Esc);
  ASSERT_TRUE(MainMenuShown(t)) << t.Dump();
}

TEST_F(AppMenus, AMissingLibraryShowsTheFilesMissingWindowThenTheMainMenu) {
  Terminal t(CopiedOptions());
  ToMainMenu(t);
  t.Send("s");
  ASSERT_TRUE(t.WaitForText(8, 29, "SERIAL I/O CARDS SUB MENU ", kTimeout)) << t.Dump();
  t.Send(keys::Enter);
  ASSERT_TRUE(MissingFilesShown(t)) << t.Dump();
  EXPECT_EQ(t.Text(16, 22, 35), "GLOSSARY.DOC, JDESK.SLB & JDESK.DOC");
  EXPECT_EQ(t.Foreground(8, 16), 4);
  EXPECT_EQ(t.Background(8, 16), 7);
  t.Send(" ");
  EXPECT_TRUE(MainMenuShown(t)) << t.Dump();
  EXPECT_FALSE(fs::exists(work() / "JDESK.SLB"));
}

TEST_F(AppMenus, ADamagedLibraryShowsTheCorruptLibraryMessage) {
  WriteBytes(work() / "JDESK.SLB", std::string("\x08\x00", 2) + std::string(35, '\0'));
  Terminal t(Options());
  ToMainMenu(t);
  t.Send("s");
  ASSERT_TRUE(t.WaitForText(8, 29, "SERIAL I/O CARDS SUB MENU ", kTimeout)) << t.Dump();
  t.Send(keys::Enter);
  ASSERT_TRUE(t.WaitForText(1, 1, "Sorry, an error occurred - Card Library File is Corrupt - Returning to Menu...",
                            kTimeout))
      << t.Dump();
  EXPECT_EQ(t.Foreground(1, 1), 7);
  EXPECT_EQ(t.Background(1, 1), 1);
  t.Send("x");
  EXPECT_TRUE(MainMenuShown(t)) << t.Dump();
}

}  // namespace
