// Printing as a user sees it: the screen says what is being done while a
// slow printer keeps jdesk waiting, and a machine without a parallel port
// prints through the system's lp command.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/support/jdesk_steps.h"
#include "tests/e2e/support/pty_terminal.h"
#include "tests/e2e/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::Terminal;

constexpr double kTimeout = 10;

std::uintmax_t SizeOf(const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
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
  // The first IDE card printed to LPT1 (IBM graphics), no form feed.
  static void PrintFirstIdeCard(Terminal& t) {
    ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();
    ASSERT_TRUE(e2e::ToFirstIdeCard(t, kTimeout)) << t.Dump();
    ASSERT_TRUE(e2e::ToFormFeedQuestion(t, kTimeout)) << t.Dump();
    t.Send("n");
  }
  e2e::TempDir dir_;
};

// The printer command takes two seconds before it reads anything.
TEST_F(Printing, WhileASlowPrinterPrintsTheScreenSaysSo) {
  Terminal t(Options("JDESK_LPT1=|sleep 2; cat > '" + printed().string() + "'"));
  PrintFirstIdeCard(t);
  EXPECT_TRUE(t.WaitForText(1, 1, "Printing...", 1.5)) << "the question is still up while it prints\n" << t.Dump();
  EXPECT_FALSE(t.CursorVisible()) << "the question's block cursor is still up";
  EXPECT_EQ(SizeOf(printed()), 0u) << "the printer command was meant to be still asleep";
  ASSERT_TRUE(e2e::FileReaches(printed(), 24 * 83, kTimeout));
  EXPECT_TRUE(e2e::CardBarShown(t, kTimeout)) << t.Dump();
}

TEST_F(Printing, WhileTheDocumentationPrintsTheMainMenuIsShownWithoutItsList) {
  Terminal t(Options("JDESK_LPT1=|sleep 2; cat > '" + printed().string() + "'"));
  ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();
  t.Send("p");  // "PRINT JUMPERDESK DOCUMENTATION TO LPT1:"
  EXPECT_TRUE(t.WaitFor([&] { return t.Text(17, 4, 4) != "QUIT"; }, 1.5)) << "the list is still drawn\n" << t.Dump();
  EXPECT_EQ(t.Text(2, 18, 21), "JUMPERDESK MAIN MENU ");
  EXPECT_EQ(SizeOf(printed()), 0u) << "the printer command was meant to be still asleep";
  ASSERT_TRUE(e2e::FileReaches(printed(), 1000, kTimeout));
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
  PrintFirstIdeCard(t);
  EXPECT_TRUE(e2e::FileReaches(printed(), 24 * 83, kTimeout)) << t.Dump();
  EXPECT_TRUE(e2e::CardBarShown(t, kTimeout)) << t.Dump();
}

}  // namespace
