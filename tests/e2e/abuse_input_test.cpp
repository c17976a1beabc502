// jdesk's input under abuse: mouse reports split across reads and in
// floods never leak out as keys, and a lone Esc is Esc within the Esc delay,
// also inside tmux.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/support/jdesk_steps.h"
#include "tests/e2e/support/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
namespace keys = e2e::keys;
using e2e::Terminal;

constexpr double kTimeout = 10;

// An X10 mouse report (terminals without SGR encoding): button, column
// and row each + 32.
std::string X10(int button, int row, int column) {
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}

// Every kind of report: motion, left and right clicks at (row, column), the
// wheel (down, then up: it turns as the arrow keys, and back), X10 reports;
// then the pointer back at row 24, column 1.
std::string AllReports(int row, int column) {
  return keys::MouseMove(row - 1, column + 3) + keys::MousePress(row, column) + keys::MouseRelease(row, column) +
         keys::MousePress(row, column, 2) + keys::MouseRelease(row, column, 2) + keys::Wheel(row, column, false) +
         keys::Wheel(row, column, true) + X10(0, row, column) + X10(3, row, column) + keys::MouseMove(24, 1);
}

// 1000 motion reports over the whole screen with clicks and wheel turns
// (as many down as up, a down first) among them, the clicks in rows firstClickRow..firstClickRow+3; then the
// pointer back at row 24, column 1.
std::string Flood(int firstClickRow) {
  std::string s;
  for (int i = 0; i < 1000; ++i) {
    s += keys::MouseMove(1 + i % 25, 1 + (i * 7) % 80);
    const int row = firstClickRow + i % 4, column = 10 + i % 60;
    if (i % 50 == 25) s += keys::MousePress(row, column) + keys::MouseRelease(row, column);
    if (i % 100 == 75) s += keys::MousePress(row, column, 2) + keys::MouseRelease(row, column, 2);
    if (i % 100 == 10) s += keys::Wheel(row, column, i % 200 == 110);  // down first, then up
  }
  return s + keys::MouseMove(24, 1);
}

// Byte by byte: a pause after each byte, a long one in the middle of a
// report; only the introducer follows an Esc at once, as from any terminal
// (an Esc alone for longer than the Esc delay is the Esc key).
void SendSplit(Terminal& t, const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    t.Send(bytes.substr(i, 1));
    if (bytes[i] == '\x1b') continue;
    t.Pump(i == 6 ? 0.3 : 0.002);
  }
}

class AbuseInput : public ::testing::Test {
 protected:
  fs::path work() const { return scratch_.work(); }
  fs::path data() const { return scratch_.data(); }
  e2e::Options Options() const { return scratch_.Jdesk(); }
  // The glossary in the viewer: lines "GLOSSARY LINE 01" … "60", the first at
  // row 4, column 3.
  void ToGlossary(Terminal& t) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "GLOSSARY LINE " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
    e2e::WriteBytes(work() / "GLOSSARY.DOC", text);
    ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();
    t.Send("g");
    ASSERT_TRUE(t.WaitForText(4, 3, "GLOSSARY LINE 01", kTimeout)) << t.Dump();
    t.Settle();
  }

  e2e::Scratch scratch_;
};

struct Delivery {
  const char* name;
  bool split;  // byte by byte, else a flood in one write
};
constexpr Delivery kDeliveries[] = {{"split", true}, {"flood", false}};

// In the main menu any leaked byte shows: 'M' and 'm' are hot keys, Esc
// ends the program and every other key beeps.
TEST_F(AbuseInput, MouseReportsInTheMainMenuNeverActAsKeys) {
  for (const Delivery& d : kDeliveries) {
    Terminal t(Options());
    ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << d.name << "\n" << t.Dump();
    const std::vector<e2e::Cell> page = t.Cells();
    // Clicks only below the menu's mouse window (rows 4-18), where they do
    // nothing.
    if (d.split) SendSplit(t, AllReports(21, 70));
    else t.Send(Flood(19));
    t.Settle(0.3, 20);
    EXPECT_EQ(t.Bells(), 0) << d.name;
    ASSERT_TRUE(e2e::ShowsScreen(t, page, kTimeout))
        << d.name << ": " << e2e::ScreenDifference(page, t.Cells(), 80) << "\n" << t.Dump();
    ASSERT_FALSE(t.Exited()) << d.name;
    t.Send(keys::Down);
    EXPECT_TRUE(e2e::BarOn(t, 6, kTimeout)) << d.name << ": the next key is read as it is\n" << t.Dump();
  }
}

// In the viewer a leaked '[', 'M' or digit beeps, an arrow would scroll and
// Esc would close it.
TEST_F(AbuseInput, MouseReportsInTheViewerNeverActAsKeys) {
  for (const Delivery& d : kDeliveries) {
    Terminal t(Options());
    ToGlossary(t);
    if (HasFatalFailure()) return;
    const std::vector<e2e::Cell> page = t.Cells();
    const int bells = t.Bells();
    // Clicks inside the text, away from the frame and its buttons.
    if (d.split) SendSplit(t, AllReports(10, 40));
    else t.Send(Flood(8));
    t.Settle(0.3, 20);
    EXPECT_EQ(t.Bells(), bells) << d.name;
    ASSERT_TRUE(e2e::ShowsScreen(t, page, kTimeout))
        << d.name << ": " << e2e::ScreenDifference(page, t.Cells(), 80) << "\n" << t.Dump();
    t.Send(keys::Down);
    EXPECT_TRUE(t.WaitForText(4, 3, "GLOSSARY LINE 02", kTimeout)) << d.name << "\n" << t.Dump();
  }
}

// From writing Esc in the serial cards' sub menu to the main menu on the
// screen: the Esc delay, the redraw and the way through the terminal.
std::vector<double> EscLatencies(Terminal& t, int rounds) {
  std::vector<double> ms;
  for (int round = 0; round < rounds; ++round) {
    t.Send("s");
    if (!e2e::SerialMenuShown(t, kTimeout)) {
      ADD_FAILURE() << "no sub menu\n" << t.Dump();
      return {};
    }
    t.Settle();
    t.Send(keys::Esc);
    const double seconds = t.TimeUntil(
        [&] {
          return t.Text(8, 29, 26) != "SERIAL I/O CARDS SUB MENU " && t.Text(2, 18, 21) == "JUMPERDESK MAIN MENU " &&
                 t.Text(17, 4, 4) == "QUIT";
        },
        kTimeout);
    if (seconds < 0) {
      ADD_FAILURE() << "Esc did not lead back to the main menu\n" << t.Dump();
      return {};
    }
    ms.push_back(seconds * 1000);
    t.Settle();
  }
  return ms;
}

// Median, minimum and maximum into the test's record and on the output.
double Report(const char* where, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  std::ostringstream line;
  line << "Esc latency " << where << ": median " << median << " ms, min " << ms.front() << " ms, max " << ms.back()
       << " ms over " << ms.size() << " rounds";
  std::printf("%s\n", line.str().c_str());
  ::testing::Test::RecordProperty(std::string("esc_latency_ms_") + where, static_cast<int>(median + 0.5));
  return median;
}

// The Esc delay is 50 ms; with the redraw the main menu must be back well
// within 100 ms.
TEST_F(AbuseInput, ALoneEscIsEscWithinTheEscDelay) {
  Terminal t(Options());
  ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();
  const std::vector<double> ms = EscLatencies(t, 7);
  ASSERT_FALSE(ms.empty());
  EXPECT_LT(Report("direct", ms), 100);
}

// jdesk in a tmux session inside the terminal. tmux holds a lone Esc for its
// own escape-time (500 ms by default) before passing it on; users of jdesk
// set `set -sg escape-time 10` in their tmux.conf, as done here.
TEST_F(AbuseInput, ALoneEscIsEscWithinTheEscDelayInsideTmux) {
  const std::string tmux = e2e::OnPath("tmux");
  if (tmux.empty()) GTEST_SKIP() << "tmux is not installed";
  const std::string sockets = scratch_.dir.path.string();
  e2e::Options o = Options();
  o.executable = tmux;
  o.arguments = {"-f", "/dev/null", "-L", "jdesk-abuse", "new-session", "-x", "80", "-y", "25",
                 "-c", work().string(), "-e", "JDESK_DATA_DIR=" + data().string(),
                 "'" + std::string(JDESK_EXECUTABLE) + "'", ";", "set-option", "-g", "status", "off", ";",
                 "set-option", "-sg", "escape-time", "10"};
  o.environment = {"TMUX_TMPDIR=" + sockets};
  {
    Terminal t(o);
    ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();
    const std::vector<double> ms = EscLatencies(t, 7);
    if (!ms.empty()) {
      EXPECT_LT(Report("in_tmux", ms), 100);
    }
    t.Send(keys::Esc);  // ends jdesk, and with it the session
    EXPECT_TRUE(t.WaitExit(kTimeout)) << t.Dump();
  }
  const std::string kill = "TMUX_TMPDIR='" + sockets + "' '" + tmux + "' -L jdesk-abuse kill-server >/dev/null 2>&1";
  [[maybe_unused]] const int ignored = std::system(kill.c_str());
}

}  // namespace
