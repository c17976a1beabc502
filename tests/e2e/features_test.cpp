// jdesk's features in a pseudo-terminal: user screen files listed, shown and
// left again, a card of the layout search and the way back, and a card
// screen printed and exported to the targets a user names.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/support/jdesk_steps.h"
#include "tests/e2e/support/pty_terminal.h"
#include "tests/e2e/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace keys = e2e::keys;
using e2e::CardLibrary;
using e2e::ScreenImage;
using e2e::Terminal;
using e2e::WriteBytes;

constexpr double kTimeout = 10;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutWord(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

class Features : public ::testing::Test {
 protected:
  Features() {
    fs::create_directories(work());
    fs::create_directories(data());
  }
  fs::path work() const { return dir_.path / "work"; }
  fs::path data() const { return dir_.path / "data"; }
  fs::path lpt1() const { return dir_.path / "lpt1.out"; }
  fs::path lpt2() const { return dir_.path / "lpt2.out"; }

  e2e::Options Options() const {
    e2e::Options o = e2e::Jdesk();
    o.workingDirectory = work().string();
    o.environment = {"JDESK_DATA_DIR=" + data().string(), "JDESK_LPT1=" + lpt1().string(),
                     "JDESK_LPT2=|cat > '" + lpt2().string() + "'"};
    return o;
  }

  // Past the opening notice to the main menu, the pointer out of the way.
  static void ToMainMenu(Terminal& t) {
    ASSERT_TRUE(t.WaitForText(9, 35, "JUMPERDESK", kTimeout)) << t.Dump();
    t.Settle();
    t.Send(" ");
    ASSERT_TRUE(t.WaitForText(2, 18, "JUMPERDESK MAIN MENU ", kTimeout)) << t.Dump();
    t.Send(keys::MouseMove(24, 1));
    t.Settle();
  }
  static bool UserFileMenuShown(Terminal& t) { return t.WaitForText(8, 29, "DISPLAY USER ADDED FILES ", kTimeout); }
  // From the main menu to the listing of the *.BIN files, with card.bin in it.
  static void ListBinaryFiles(Terminal& t) {
    t.Send("d");
    ASSERT_TRUE(UserFileMenuShown(t)) << t.Dump();
    t.Send("b");
    ASSERT_TRUE(Shows(t, "card.bin")) << t.Dump();
  }
  static bool BarShown(Terminal& t) {
    return t.WaitForText(1, 4, "Return to Menu", kTimeout) && t.WaitForText(1, 65, "Info Window", kTimeout);
  }
  static bool Shows(Terminal& t, const std::string& text) {
    return t.WaitFor([&] { return t.Dump().find(text) != std::string::npos; }, kTimeout);
  }
  // Waits until the file holds `size` bytes.
  static bool FileReaches(const fs::path& path, std::uintmax_t size) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kTimeout);
    while (std::chrono::steady_clock::now() < end) {
      std::error_code ec;
      if (fs::exists(path, ec) && fs::file_size(path, ec) >= size) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  e2e::TempDir dir_;
};

TEST_F(Features, UserScreenFilesAreListedShownAndLeftToTheirMenu) {
  WriteBytes(work() / "card.bin", ScreenImage("USER BIN SCREEN"));
  std::string bsv = "\xFD";
  PutWord(bsv, 0xB800);
  PutWord(bsv, 0);
  PutWord(bsv, 4000);
  WriteBytes(work() / "Saved.BSV", bsv + ScreenImage("USER BSV SCREEN"));

  Terminal t(Options());
  ToMainMenu(t);
  t.Send("d");
  ASSERT_TRUE(UserFileMenuShown(t)) << t.Dump();
  t.Send("b");
  ASSERT_TRUE(Shows(t, "Listing of Files in the current directory")) << t.Dump();
  ASSERT_TRUE(Shows(t, "card.bin")) << t.Dump();
  EXPECT_EQ(t.Dump().find("Saved.BSV"), std::string::npos);
  t.Send(keys::Enter);
  ASSERT_TRUE(t.WaitForText(10, 30, "USER BIN SCREEN", kTimeout)) << t.Dump();
  ASSERT_TRUE(BarShown(t)) << t.Dump();
  EXPECT_EQ(t.Foreground(10, 30), 14);
  EXPECT_EQ(t.Background(10, 30), 1);
  t.Send("r");  // "Return to Menu"
  ASSERT_TRUE(UserFileMenuShown(t)) << t.Dump();

  t.Send("s");
  ASSERT_TRUE(Shows(t, "Saved.BSV")) << t.Dump();
  t.Send(keys::Enter);
  ASSERT_TRUE(t.WaitForText(10, 30, "USER BSV SCREEN", kTimeout)) << t.Dump();
  ASSERT_TRUE(BarShown(t)) << t.Dump();
  t.Send(keys::Esc);
  ASSERT_TRUE(UserFileMenuShown(t)) << t.Dump();
  t.Send(keys::Esc);
  ASSERT_TRUE(t.WaitForText(2, 18, "JUMPERDESK MAIN MENU ", kTimeout)) << t.Dump();
}

TEST_F(Features, BadMemoryImageIsReportedAndTheProgramGoesOn) {
  WriteBytes(work() / "bad.bsv", std::string("\x00\x00\xB8\x00\x00\x04\x00" "abcd", 11));
  Terminal t(Options());
  ToMainMenu(t);
  t.Send("d");
  ASSERT_TRUE(UserFileMenuShown(t)) << t.Dump();
  t.Send("s");
  ASSERT_TRUE(Shows(t, "bad.bsv")) << t.Dump();
  t.Send(keys::Enter);
  ASSERT_TRUE(Shows(t, "A type 54 Error has just occurred")) << t.Dump();
  t.Send(" ");
  ASSERT_TRUE(t.WaitForText(2, 18, "JUMPERDESK MAIN MENU ", kTimeout)) << t.Dump();
  EXPECT_FALSE(t.Exited());
}

// A listed file swapped for a link to the terminal is no file: jdesk says
// so, and the keys typed after it are still the user's, not the image.
TEST_F(Features, AUserFileSwappedForALinkToTheTerminalIsNotRead) {
  WriteBytes(work() / "card.bin", ScreenImage("USER BIN SCREEN"));
  Terminal t(Options());
  ToMainMenu(t);
  ListBinaryFiles(t);
  fs::remove(work() / "card.bin");
  fs::create_symlink("/dev/tty", work() / "card.bin");
  t.Send(keys::Enter);
  ASSERT_TRUE(Shows(t, "FILE NOT FOUND")) << t.Dump();
  t.Send(" ");
  EXPECT_TRUE(t.WaitForText(2, 18, "JUMPERDESK MAIN MENU ", kTimeout)) << t.Dump();
}

TEST_F(Features, StyleListCardReturnsToItsListAndEscToTheSearch) {
  WriteBytes(work() / "JDESK.SLB", CardLibrary({{"E315C", "E315C TEST LAYOUT"}, {"CA9312", "CA9312 TEST LAYOUT"}}));
  Terminal t(Options());
  ToMainMenu(t);
  t.Send("l");
  ASSERT_TRUE(t.WaitForText(2, 24, "CARD LAYOUT SEARCH SUB MENU", kTimeout)) << t.Dump();
  ASSERT_TRUE(t.WaitForText(6, 4, "1ST CARD LAYOUT STYLE", kTimeout)) << t.Dump();
  EXPECT_EQ(t.Text(3, 61, 3), "***");  // the picture around the menu
  EXPECT_EQ(t.Background(3, 61), 5);
  for (int i = 0; i < 4; ++i) t.Send(keys::Down);
  t.Send(keys::Enter);  // the 5th style: one card
  ASSERT_TRUE(t.WaitForText(4, 20, "IDE MULTI I/O CARDS BY LAYOUT - STYLE #5", kTimeout)) << t.Dump();
  ASSERT_TRUE(Shows(t, "CA9312 IDE MULTI I/O PLUS")) << t.Dump();
  t.Send(keys::Enter);
  ASSERT_TRUE(t.WaitForText(10, 30, "CA9312 TEST LAYOUT", kTimeout)) << t.Dump();
  ASSERT_TRUE(BarShown(t)) << t.Dump();
  t.Send(keys::Esc);
  ASSERT_TRUE(t.WaitForText(4, 20, "IDE MULTI I/O CARDS BY LAYOUT - STYLE #5", kTimeout)) << t.Dump();
  ASSERT_TRUE(Shows(t, "CA9312 IDE MULTI I/O PLUS")) << t.Dump();
  t.Send(keys::Esc);
  ASSERT_TRUE(t.WaitForText(2, 24, "CARD LAYOUT SEARCH SUB MENU", kTimeout)) << t.Dump();
  t.Send(keys::Esc);
  ASSERT_TRUE(t.WaitForText(2, 18, "JUMPERDESK MAIN MENU ", kTimeout)) << t.Dump();
  // The IDE list holds all its cards again.
  t.Send("i");
  ASSERT_TRUE(t.WaitForText(4, 25, "IDE MULTI I/O CARDS SUB MENU ", kTimeout)) << t.Dump();
  EXPECT_TRUE(Shows(t, "AB-740G IDE MULTI I/O CARD")) << t.Dump();
}

TEST_F(Features, CardScreenIsPrintedAndExported) {
  WriteBytes(work() / "card.bin", ScreenImage("PRINTED \x18 SCREEN"));
  Terminal t(Options());
  ToMainMenu(t);
  ListBinaryFiles(t);
  t.Send(keys::Enter);
  ASSERT_TRUE(t.WaitForText(10, 30, "PRINTED", kTimeout)) << t.Dump();
  ASSERT_TRUE(BarShown(t)) << t.Dump();

  // LPT1 (a file), IBM graphics, no form feed.
  t.Send("p");
  ASSERT_TRUE(Shows(t, "PRINT TO LPT1: AS IBM GRAPHICS FILE")) << t.Dump();
  t.Send(keys::Enter);
  ASSERT_TRUE(t.WaitForText(1, 1, "Do you want a form feed sent to the printer? Y/N (Enter=Y)", kTimeout)) << t.Dump();
  t.Send("n");
  ASSERT_TRUE(FileReaches(lpt1(), 24 * 83));
  ASSERT_TRUE(BarShown(t)) << t.Dump();
  std::string expected;
  for (int r = 2; r <= 25; ++r) {
    std::string row(80, ' ');
    if (r == 10) row.replace(29, 16, "PRINTED ^ SCREEN");
    expected += row + "\r\n\r";
  }
  EXPECT_EQ(ReadBytes(lpt1()), expected);

  // LPT2 (a command), ASCII, with a form feed.
  t.Send("p");
  ASSERT_TRUE(Shows(t, "PRINT TO LPT2: AS ASCII FILE")) << t.Dump();
  t.Send("l");
  ASSERT_TRUE(t.WaitForText(1, 1, "Do you want a form feed", kTimeout)) << t.Dump();
  t.Send(keys::Enter);
  ASSERT_TRUE(FileReaches(lpt2(), 24 * 83 + 3));
  ASSERT_TRUE(BarShown(t)) << t.Dump();
  EXPECT_EQ(ReadBytes(lpt2()), expected + "\x0c\r\n");

  // Export in IBM graphics: 24 rows of 79 characters and CR LF.
  t.Send("p");
  ASSERT_TRUE(Shows(t, "EXPORT AS IBM GRAPHICS FILE")) << t.Dump();
  t.Send("i");
  ASSERT_TRUE(t.WaitForText(1, 1, " Please Enter a File Name (max 8 char):", kTimeout)) << t.Dump();
  t.Send("myCard");
  t.Send(keys::Enter);
  ASSERT_TRUE(FileReaches(work() / "myCard", 1944));
  ASSERT_TRUE(BarShown(t)) << t.Dump();
  const std::string exported = ReadBytes(work() / "myCard");
  ASSERT_EQ(exported.size(), 1944u);
  EXPECT_EQ(exported.substr(8 * 81 + 29, 16), "PRINTED \x18 SCREEN");
  EXPECT_EQ(exported.substr(79, 2), "\r\n");

  t.Send(keys::Esc);
  ASSERT_TRUE(UserFileMenuShown(t)) << t.Dump();
}

TEST_F(Features, MissingPrinterIsReportedAndLeadsToTheMainMenu) {
  WriteBytes(work() / "card.bin", ScreenImage("NO PRINTER"));
  e2e::Options o = Options();
  o.environment[1] = "JDESK_LPT1=" + (dir_.path / "no-such-dir" / "lpt").string();
  Terminal t(o);
  ToMainMenu(t);
  ListBinaryFiles(t);
  t.Send(keys::Enter);
  ASSERT_TRUE(BarShown(t)) << t.Dump();
  t.Send("p");
  ASSERT_TRUE(Shows(t, "PRINT TO LPT1: AS IBM GRAPHICS FILE")) << t.Dump();
  t.Send("p");  // "@PRINT TO LPT1: AS ASCII FILE"
  ASSERT_TRUE(t.WaitForText(1, 1, "Do you want a form feed", kTimeout)) << t.Dump();
  t.Send("y");
  ASSERT_TRUE(Shows(t, "DEVICE NOT PRESENT")) << t.Dump();
  t.Send(" ");
  ASSERT_TRUE(t.WaitForText(2, 18, "JUMPERDESK MAIN MENU ", kTimeout)) << t.Dump();
}

}  // namespace
