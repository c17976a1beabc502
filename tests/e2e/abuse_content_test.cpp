// File names and documents full of escape sequences and control bytes:
// they reach the screen as glyphs, never as commands to the terminal. Each
// hostile screen is compared, cell by cell, with the same screen where the
// hostile bytes are plain '_'.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "tests/e2e/support/jdesk_steps.h"
#include "tests/e2e/support/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
namespace keys = e2e::keys;
using namespace std::string_literals;
using e2e::Terminal;

constexpr double kTimeout = 10;

// What a terminal would do with the sequences if they reached it raw.
constexpr std::string_view kNeverSent[] = {"\x1b]", "\x1b" "c", "\x0e", "\x1b(", "\x1b[?47", "\x1b[?5h", "\x1b[4h"};

// The terminal's state besides the cells.
struct Modes {
  bool altScreen, cursorVisible, reverse;
  int mouse, titles, bells;
  bool operator==(const Modes&) const = default;
};
Modes ModesOf(const Terminal& t) {
  return {t.AltScreen(), t.CursorVisible(), t.ReverseScreen(), t.MouseMode(), t.TitleChanges(), t.Bells()};
}

void ExpectNothingRawSent(const Terminal& t, const std::string& what) {
  for (std::string_view s : kNeverSent)
    EXPECT_EQ(t.Output().find(s), std::string::npos) << what << ": sent raw: " << testing::PrintToString(std::string(s));
}

class AbuseContent : public ::testing::Test {
 protected:
  AbuseContent() {
    for (int run = 0; run < 4; ++run) fs::create_directories(work(run));
  }
  // A working directory for each run.
  fs::path work(int run) const { return scratch_.dir.path / ("work" + std::to_string(run)); }
  e2e::Options Options(int run) const {
    e2e::Options o = scratch_.Jdesk();
    o.workingDirectory = work(run).string();
    return o;
  }
  e2e::Scratch scratch_;
};

struct Name {
  std::string hostile;    // the file's name
  std::string shown;      // as the picker shows it (UTF-8)
  std::string reference;  // the same name with '_' for each hostile character
};

// The picker shows control bytes as '?', as ls does; bytes that are no
// UTF-8 as their CP437 glyphs; UTF-8 as the CP437 character it stands for.
const Name kNames[] = {
    {"A\x1b[2J.BIN", "A?[2J.BIN", "A_[2J.BIN"},
    {"B\x1b]0;x\x07.BIN", "B?]0;x?.BIN", "B_]0;x_.BIN"},
    {"C\x1b" "c.BIN", "C?c.BIN", "C_c.BIN"},
    {"D\x9b" "2J.BIN", "D¢2J.BIN", "D_2J.BIN"},
    {"E\x1b[?47l.BIN", "E?[?47l.BIN", "E_[?47l.BIN"},
    {"F\x0e\x1b(0q.BIN", "F?" "?(0q.BIN", "F__(0q.BIN"},
    {"G\r\n.BIN", "G??.BIN", "G__.BIN"},
    {"H←.BIN", "H←.BIN", "H_.BIN"},
    {"I\x1b[?5h.BIN", "I?[?5h.BIN", "I_[?5h.BIN"},
    {"J\x1b[?1000l.BIN", "J?[?1000l.B~", "J_[?1000l.BIN"},
    {"K\x7f\x08.BIN", "K??.BIN", "K__.BIN"},
};

// The screen the first file holds: its label is full of sequences.
const std::string kLabel = "\x1b[2J\x1b]0;T\x07\x1b" "c\x0e\x9b" "5h";

TEST_F(AbuseContent, FileNamesWithEscapeSequencesAreShownAsCharacters) {
  struct Run {
    std::vector<e2e::Cell> picker;
    Modes modes;
  };
  Run runs[2];
  for (int run = 0; run < 2; ++run) {
    const bool hostile = run == 0;
    for (const Name& n : kNames)
      e2e::WriteBytes(work(run) / (hostile ? n.hostile : n.reference), e2e::ScreenImage(kLabel));
    Terminal t(Options(run));
    ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << t.Dump();
    ASSERT_TRUE(e2e::ToUserFiles(t, 'b', "", kTimeout)) << t.Dump();
    t.Settle();
    runs[run] = {t.Cells(), ModesOf(t)};
    if (!hostile) continue;
    for (const Name& n : kNames) EXPECT_NE(t.Dump().find(n.shown), std::string::npos) << n.shown << "\n" << t.Dump();
    ExpectNothingRawSent(t, "the picker");

    // The first name, opened: its screen shows the label's bytes as glyphs
    // and everything else as the file holds it.
    t.Send(keys::Enter);
    ASSERT_TRUE(e2e::CardBarShown(t, kTimeout)) << t.Dump();
    std::string glyphs;
    for (char c : kLabel) cp437::AppendUtf8(glyphs, cp437::kToUnicode[static_cast<unsigned char>(c)]);
    ASSERT_TRUE(t.WaitForText(10, 30, glyphs, kTimeout)) << t.Dump();
    t.Settle();
    for (int r = 2; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        if (r == 24 && c == 1) continue;  // the mouse pointer
        const bool label = r == 10 && c >= 30 && c < 30 + static_cast<int>(kLabel.size());
        if (label) {
          EXPECT_EQ(t.Foreground(r, c), 14) << r << "," << c;
        } else {
          EXPECT_EQ(t.CharAt(r, c), U' ') << r << "," << c;
        }
        EXPECT_EQ(t.Background(r, c), 1) << r << "," << c;
      }
    EXPECT_EQ(ModesOf(t), runs[0].modes) << "nothing changed the terminal's modes";
    ExpectNothingRawSent(t, "the screen file");
  }
  EXPECT_EQ(runs[0].modes, runs[1].modes);
  EXPECT_EQ(runs[0].modes.titles, 0);
  EXPECT_EQ(runs[0].modes.bells, 0);
  // Cell by cell the same as with tame names, but for the hostile characters.
  int differences = 0, expected = 0;
  for (const Name& n : kNames)
    for (char c : std::string(n.reference).substr(0, 12)) expected += c == '_';
  for (std::size_t i = 0; i < runs[0].picker.size(); ++i) {
    const e2e::Cell& shown = runs[0].picker[i];
    const e2e::Cell& tame = runs[1].picker[i];
    if (e2e::LooksSame(shown, tame)) continue;
    ++differences;
    e2e::Cell same = shown;
    same.ch = tame.ch;
    EXPECT_TRUE(tame.ch == U'_' && (shown.ch == U'?' || shown.ch == U'¢' || shown.ch == U'←') && e2e::LooksSame(same, tame))
        << "cell " << i / 80 + 1 << "," << i % 80 + 1 << "\n"
        << e2e::ScreenDifference(runs[1].picker, runs[0].picker, 80);
  }
  EXPECT_EQ(differences, expected);
}

// A document with sequences that would clear the screen, set the title,
// reset the terminal, leave the full-screen mode, turn the mouse off, switch
// character sets, reverse the screen; C1 controls and every C0 control but
// the line ends.
const std::string kHostileDocument =
    "Clear \x1b[2J and home \x1b[H here\r\n"
    "Title \x1b]0;pwned\x07 and icon \x1b]1;x\x1b\\ set\r\n"
    "Reset \x1b" "c and the main screen \x1b[?1049l back\r\n"
    "Mouse \x1b[?1000l\x1b[?1003l off, cursor \x1b[?25h on\r\n"
    "Shift out \x0e q \x0f and DEC \x1b(0 lqk \x1b(B\r\n"
    "C1 \x9b" "2J and \x9d" "0;t\x9c and \x84\xff\r\n"
    "Bell \x07 backspace \x08 delete \x7f nul \x00 lf \n lone \x1a sub \x1b\r\n"
    "Reverse \x1b[?5h screen, insert \x1b[4h mode\r\n"
    "Tab\tafter\r\n"s;

bool Hostile(std::string_view text, std::size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  const bool lineEnd = b == '\r' || (b == '\n' && i > 0 && text[i - 1] == '\r');
  return !lineEnd && b != '\t' && (b < 32 || b >= 127);
}

std::string Tame(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (Hostile(text, i)) out[i] = '_';
  return out;
}

TEST_F(AbuseContent, DocumentBytesAreShownAsTheirGlyphs) {
  struct Document {
    const char* name;
    const char* file;
    const char* key;
  };
  for (const Document& d : {Document{"glossary", "GLOSSARY.DOC", "g"}, Document{"documentation", "JDESK.DOC", "r"}}) {
    std::vector<e2e::Cell> screens[2];
    Modes modes[2];
    for (int run = 0; run < 2; ++run) {
      const bool hostile = run == 0;
      const int dir = run + (d.key[0] == 'r' ? 2 : 0);
      e2e::WriteBytes(work(dir) / d.file, hostile ? kHostileDocument : Tame(kHostileDocument));
      Terminal t(Options(dir));
      ASSERT_TRUE(e2e::ToMainMenu(t, kTimeout)) << d.name << "\n" << t.Dump();
      t.Send(d.key);
      ASSERT_TRUE(t.WaitForText(4, 3, "Clear ", kTimeout)) << d.name << "\n" << t.Dump();
      ASSERT_TRUE(t.WaitForText(12, 3, "Tab after", kTimeout)) << d.name << "\n" << t.Dump();
      t.Settle();
      screens[run] = t.Cells();
      modes[run] = ModesOf(t);
      if (hostile) ExpectNothingRawSent(t, d.name);
      t.Send(keys::Esc);  // the viewer closes on the first key: no sequence swallowed it
      EXPECT_TRUE(e2e::MainMenuShown(t, kTimeout)) << d.name << "\n" << t.Dump();
    }
    EXPECT_EQ(modes[0], modes[1]) << d.name;
    EXPECT_EQ(modes[0].titles, 0) << d.name;
    EXPECT_EQ(modes[0].bells, 0) << d.name;
    EXPECT_TRUE(modes[0].altScreen) << d.name;
    EXPECT_NE(modes[0].mouse, 0) << d.name;
    // The text starts at row 4, column 3, one byte a cell.
    std::vector<e2e::Cell> expected = screens[1];
    int row = 4, column = 3;
    for (std::size_t i = 0; i < kHostileDocument.size(); ++i) {
      const char c = kHostileDocument[i];
      if (c == '\r') continue;
      if (c == '\n' && kHostileDocument[i - 1] == '\r') {
        ++row;
        column = 3;
        continue;
      }
      if (Hostile(kHostileDocument, i))
        expected[static_cast<std::size_t>((row - 1) * 80 + column - 1)].ch =
            cp437::kToUnicode[static_cast<unsigned char>(c)];
      ++column;
    }
    EXPECT_EQ(e2e::ScreenDifference(expected, screens[0], 80), "") << d.name;
  }
}

}  // namespace
