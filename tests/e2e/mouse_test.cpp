// The mouse in a pseudo-terminal as users hold it: every click counts,
// however long the button stays down; the wheel moves as the arrow keys do;
// and where the terminal cannot report the mouse, jdesk does without it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/support/jdesk_steps.h"
#include "tests/e2e/support/pty_terminal.h"
#include "tests/e2e/support/temp_dir.h"

namespace {

namespace keys = e2e::keys;
using e2e::Terminal;

constexpr double kTimeout = 10;

class Mouse : public ::testing::Test {
 protected:
  e2e::Options Options() const {
    e2e::Options o = e2e::Jdesk();
    o.workingDirectory = dir_.path.string();
    return o;
  }
  e2e::TempDir dir_;
};

TEST_F(Mouse, EveryClickHeldFromTenToFourHundredMillisecondsIsTaken) {
  Terminal t(Options());
  ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();
  std::string lost;
  for (int hold = 10; hold <= 400; hold += 10) {
    ASSERT_TRUE(e2e::BarOn(t, 5, kTimeout)) << t.Dump();
    t.Send(keys::MousePress(5, 12));
    t.Pump(hold / 1000.0);
    t.Send(keys::MouseRelease(5, 12));
    if (!e2e::ShowsText(t, "SUB MENU", 2)) {
      lost += " " + std::to_string(hold);
      continue;
    }
    t.Send(keys::MouseMove(24, 1));
    t.Send(keys::Esc);
    ASSERT_TRUE(t.WaitFor([&] { return t.Dump().find("SUB MENU") == std::string::npos; }, kTimeout)) << t.Dump();
    ASSERT_TRUE(e2e::MainMenuShown(t, kTimeout)) << t.Dump();
  }
  EXPECT_EQ(lost, "") << "clicks held this many ms did nothing";
}

}  // namespace
