// Printing as a user sees it: the screen says what is being done while a
// slow printer keeps jdesk waiting, and a machine without a parallel port
// prints through the system's lp command.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/support/jdesk_steps.h"
#include "tests/e2e/support/pty_terminal.h"
#include "tests/e2e/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace keys = e2e::keys;
using e2e::Terminal;

constexpr double kTimeout = 10;

std::uintmax_t SizeOf(const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

bool FileReaches(const fs::path& path, std::uintmax_t size) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<int>(kTimeout));
  while (std::chrono::steady_clock::now() < end) {
    if (SizeOf(path) >= size) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class Printing : public ::testing::Test {
 protected:
  fs::path printed() const { return dir_.path / "printed"; }
  e2e::Options Options(const std::string& lpt1) const {
    e2e::Options o = e2e::Jdesk();
    o.workingDirectory = dir_.path.string();
    o.environment = {lpt1};
    return o;
  }
  // A card screen with the pull-down bar over it: the first IDE card.
  static void ToCardScreen(Terminal& t) {
    ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();
    t.Send("i");
    ASSERT_TRUE(t.WaitForText(4, 25, "IDE MULTI I/O CARDS SUB MENU ", kTimeout)) << t.Dump();
    t.Send(keys::Enter);
    ASSERT_TRUE(t.WaitForText(1, 65, "Info Window", kTimeout)) << t.Dump();
  }
  // Print/Export, the first item (LPT1, IBM graphics), no form feed.
  static void PrintToLpt1(Terminal& t) {
    t.Send("p");
    ASSERT_TRUE(t.WaitFor([&] { return t.Dump().find("PRINT TO LPT1: AS IBM GRAPHICS FILE") != std::string::npos; },
                          kTimeout))
        << t.Dump();
    t.Send(keys::Enter);
    ASSERT_TRUE(t.WaitForText(1, 1, "Do you want a form feed sent to the printer?", kTimeout)) << t.Dump();
    t.Send("n");
  }
  e2e::TempDir dir_;
};

// The printer command takes two seconds before it reads anything.
TEST_F(Printing, WhileASlowPrinterPrintsTheScreenSaysSo) {
  Terminal t(Options("JDESK_LPT1=|sleep 2; cat > '" + printed().string() + "'"));
  ToCardScreen(t);
  PrintToLpt1(t);
  EXPECT_TRUE(t.WaitForText(1, 1, "Printing...", 1.5)) << "the question is still up while it prints\n" << t.Dump();
  EXPECT_FALSE(t.CursorVisible()) << "the question's block cursor is still up";
  EXPECT_EQ(SizeOf(printed()), 0u) << "the printer command was meant to be still asleep";
  ASSERT_TRUE(FileReaches(printed(), 24 * 83));
  EXPECT_TRUE(t.WaitForText(1, 4, "Return to Menu", kTimeout)) << t.Dump();
}

TEST_F(Printing, WhileTheDocumentationPrintsTheMainMenuIsShownWithoutItsList) {
  Terminal t(Options("JDESK_LPT1=|sleep 2; cat > '" + printed().string() + "'"));
  ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();
  t.Send("p");  // "PRINT JUMPERDESK DOCUMENTATION TO LPT1:"
  EXPECT_TRUE(t.WaitFor([&] { return t.Text(17, 4, 4) != "QUIT"; }, 1.5)) << "the list is still drawn\n" << t.Dump();
  EXPECT_EQ(t.Text(2, 18, 21), "JUMPERDESK MAIN MENU ");
  EXPECT_EQ(SizeOf(printed()), 0u) << "the printer command was meant to be still asleep";
  ASSERT_TRUE(FileReaches(printed(), 1000));
  EXPECT_TRUE(e2e::MainMenuShown(t, kTimeout)) << t.Dump();
}

// Without JDESK_LPT1 and without /dev/lp0, LPT1 is the default printer of
// the system's lp command; --help says so.
TEST_F(Printing, WithoutAParallelPortLpPrints) {
  if (fs::exists("/dev/lp0")) GTEST_SKIP() << "this machine has a parallel port";
  const fs::path bin = dir_.path / "bin";
  fs::create_directories(bin);
  e2e::WriteBytes(bin / "lp", "#!/bin/sh\nexec /bin/cat > '" + printed().string() + "'\n");
  fs::permissions(bin / "lp", fs::perms::owner_all);
  e2e::Options o = Options("JDESK_LPT1");
  o.environment.push_back("PATH=" + bin.string());

  o.arguments = {"--help"};
  const e2e::PipedResult help = e2e::RunWithoutTerminal(o);
  EXPECT_NE(help.out.find("LPT1 prints to the lp command (the default printer)"), std::string::npos) << help.out;
  o.environment.back() = "PATH=" + (dir_.path / "nothing").string();
  const e2e::PipedResult without = e2e::RunWithoutTerminal(o);
  EXPECT_NE(without.out.find("LPT1 prints to /dev/lp0"), std::string::npos) << without.out;

  o.arguments.clear();
  o.environment.back() = "PATH=" + bin.string();
  Terminal t(o);
  ToCardScreen(t);
  PrintToLpt1(t);
  EXPECT_TRUE(FileReaches(printed(), 24 * 83)) << t.Dump();
  EXPECT_TRUE(t.WaitForText(1, 4, "Return to Menu", kTimeout)) << t.Dump();
}

}  // namespace
