// The harness itself must see a terminal left in a bad state: a program
// killed outright cannot restore anything.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/e2e/support/pty_terminal.h"
#include "tests/e2e/support/temp_dir.h"

namespace {

TEST(Harness, SeesATerminalThatWasNotRestored) {
  e2e::TempDir dir;
  e2e::Options o = e2e::Jdesk();
  o.workingDirectory = dir.path.string();
  e2e::Terminal t(o);
  ASSERT_TRUE(t.WaitFor([&] { return t.AltScreen() && t.MouseMode() != 0; }, 10));
  t.Signal(SIGKILL);
  ASSERT_TRUE(t.WaitExit(10));
  EXPECT_TRUE(WIFSIGNALED(t.WaitStatus()));
  const std::string problems = t.RestoreProblems();
  for (const char* p : {"alternate screen", "mouse reports", "cursor", "echo off", "canonical input off"})
    EXPECT_NE(problems.find(p), std::string::npos) << p << " in: " << problems;
}

TEST(Harness, KeyHelpersSendWhatTerminalsSend) {
  EXPECT_EQ(e2e::keys::Alt('x'), "\x1bx");
  EXPECT_EQ(e2e::keys::MousePress(3, 12), "\x1b[<0;12;3M");
  EXPECT_EQ(e2e::keys::MouseRelease(3, 12, 2), "\x1b[<2;12;3m");
  EXPECT_EQ(e2e::keys::MouseMove(25, 80), "\x1b[<35;80;25M");
  EXPECT_EQ(e2e::keys::Wheel(3, 12, true), "\x1b[<64;12;3M");
  EXPECT_EQ(e2e::keys::Wheel(3, 12, false), "\x1b[<65;12;3M");
}

}  // namespace
