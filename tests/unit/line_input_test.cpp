#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/pc.h"
#include "platform/test/test_backend.h"
#include "tests/unit/support/script.h"
#include "toolkit/input/line_input.h"

namespace {

using namespace pc::test;
using support::Type;

const std::string kAllowed =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890_~!@$&(){}-#`";
const std::string kFill8(8, static_cast<char>(176));

struct Field {
  std::string allowed = kAllowed;
  std::string text = std::string(8, ' ');
  int mouseOn = 0, mouseRow = 0, mouseCol = 0, exitKey = 0;
};

// The export file-name field: 8 positions at row 1, column 41, attribute 48.
void Edit(Field& f) { LineInput(f.allowed, f.text, f.mouseOn, f.mouseRow, f.mouseCol, 176, 1, 41, f.exitKey, 48); }

// Runs until the script ends, leaving the field open.
void EditOpen(Field& f) {
  EXPECT_THROW(Edit(f), ScriptEnd);
}

TEST(LineInput, EmptyFieldShowsFillCharactersWithTheCursorAtTheFirstPosition) {
  Reset();
  Field f;
  EditOpen(f);
  EXPECT_EQ(RowText(1, 41, 48), kFill8);
  EXPECT_EQ(AttrAt(1, 41), 48);
  EXPECT_EQ(AttrAt(1, 48), 48);
  int row = 0, col = 0;
  pc::GetCursorPosition(row, col);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 41);
  EXPECT_TRUE(pc::CursorVisible());
}

struct ExitCase {
  std::string key;
  int code;
};
std::ostream& operator<<(std::ostream& o, const ExitCase& c) { return o << c.code; }

class LineInputExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(LineInputExit, EndsTheFieldWithTheTypedTextPaddedToItsWidth) {
  Reset();
  Type("abc" + GetParam().key);
  Field f;
  Edit(f);
  EXPECT_EQ(f.text, "abc     ");
  EXPECT_EQ(f.exitKey, GetParam().code);
  EXPECT_EQ(RowText(1, 41, 48), "abc" + std::string(5, static_cast<char>(176)));
}

INSTANTIATE_TEST_SUITE_P(Keys, LineInputExit,
                         ::testing::Values(ExitCase{key::Enter, 13}, ExitCase{key::Tab, 9},
                                           ExitCase{key::Up, -72}, ExitCase{key::Down, -80}));

TEST(LineInput, ANinthCharacterIsIgnoredAndTheCursorHidden) {
  Reset();
  Keys("abcdefgh");
  Field f;
  EditOpen(f);
  EXPECT_FALSE(pc::CursorVisible());
  Reset();
  Type("abcdefghi" + key::Enter);
  Edit(f = Field{});
  EXPECT_EQ(f.text, "abcdefgh");
  EXPECT_EQ(BeepCount(), 0);
}

TEST(LineInput, EscReturnsTheTextOfEntryAndRedrawsIt) {
  Reset();
  Type("cd" + key::Esc);
  Field f;
  f.text = "ab      ";
  Edit(f);
  EXPECT_EQ(f.text, "ab      ");
  EXPECT_EQ(f.exitKey, 27);
  EXPECT_EQ(RowText(1, 41, 48), "ab" + std::string(6, static_cast<char>(176)));
}

TEST(LineInput, GivenTextStartsWithTheCursorAfterItsLastCharacter) {
  Reset();
  Type("c" + key::Enter);
  Field f;
  f.text = "ab      ";
  Edit(f);
  EXPECT_EQ(f.text, "abc     ");
}

TEST(LineInput, InsertFlagClearInsertsWithAnUnderlineCursorAndLosesTheLastCharacter) {
  Reset();
  Type(key::Home + "X");
  Field f;
  f.text = "abcdefgh";
  EditOpen(f);
  EXPECT_EQ(RowText(1, 41, 48), "Xabcdefg");
  int start = 0, end = 0;
  pc::GetCursorShape(start, end);
  EXPECT_EQ(start, 11);
  EXPECT_EQ(end, 12);
  int row = 0, col = 0;
  pc::GetCursorPosition(row, col);
  EXPECT_EQ(col, 42);
}

TEST(LineInput, InsertFlagSetOverwritesWithABlockCursor) {
  Reset();
  Key(key::Insert);  // the BIOS toggles its Insert flag
  Type(key::Home + "XY");
  Field f;
  f.text = "abcdefgh";
  EditOpen(f);
  EXPECT_EQ(RowText(1, 41, 48), "XYcdefgh");
  int start = 0, end = 0;
  pc::GetCursorShape(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 13);
  EXPECT_EQ(BeepCount(), 0);
}

TEST(LineInput, DrawOnlyModeShowsTheFieldAndReadsNoKey) {
  Reset();
  Keys("z");
  Field f;
  f.text = "ab      ";
  f.exitKey = 255;
  Edit(f);
  EXPECT_EQ(RowText(1, 41, 48), "ab" + std::string(6, static_cast<char>(176)));
  EXPECT_EQ(f.text, "ab      ");
  EXPECT_EQ(f.exitKey, 255);
  EXPECT_EQ(pc::ReadKey(), "z");
}

TEST(LineInput, CharactersOutsideTheAllowedSetAreIgnoredSilentlyAndFunctionKeysBeep) {
  Reset();
  Type("a.b" + key::F1 + key::Enter);
  Field f;
  Edit(f);
  EXPECT_EQ(f.text, "ab      ");
  EXPECT_EQ(BeepCount(), 1);
}

struct CaseRule {
  char rule;
  std::string typed, result;
};
std::ostream& operator<<(std::ostream& o, const CaseRule& c) { return o << static_cast<int>(c.rule); }

class LineInputCase : public ::testing::TestWithParam<CaseRule> {};

TEST_P(LineInputCase, FirstAllowedCharacterSetsTheCaseOfTypedLetters) {
  Reset();
  Type(GetParam().typed + key::Enter);
  Field f;
  f.allowed = std::string(1, GetParam().rule) + kAllowed;
  Edit(f);
  EXPECT_EQ(f.text, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Rules, LineInputCase,
                         ::testing::Values(CaseRule{24, "aBc1", "ABC1    "}, CaseRule{25, "aBc1", "abc1    "},
                                           CaseRule{'x', "aBc1", "aBc1    "}));

TEST(LineInput, BackspaceAndDeleteCloseTheGapWithFillAtTheEnd) {
  Reset();
  Type("abcd" + key::Left + key::Left + key::Backspace);  // removes b, cursor on c
  Key(key::Delete);     // removes c
  Field f;
  EditOpen(f);
  EXPECT_EQ(RowText(1, 41, 48), "ad" + std::string(6, static_cast<char>(176)));
  int row = 0, col = 0;
  pc::GetCursorPosition(row, col);
  EXPECT_EQ(col, 42);
}

TEST(LineInput, BackspaceAtTheStartAndDeletePastTheEndDoNothing) {
  Reset();
  Type(key::Backspace + "abcdefgh" + key::Delete + key::Enter);
  Field f;
  Edit(f);
  EXPECT_EQ(f.text, "abcdefgh");
  EXPECT_EQ(BeepCount(), 0);
}

TEST(LineInput, CursorMovesStayWithinTheTypedText) {
  Reset();
  Type("ab" + key::Home);
  for (int i = 0; i < 5; ++i) Key(key::Right);  // stops just after "b"
  Type("X" + key::Home + key::Left);  // stays at the first position
  Type("Y" + key::End + "Z" + key::Enter);
  Field f;
  Edit(f);
  EXPECT_EQ(f.text, "YabXZ   ");
}

TEST(LineInput, LeadingBlanksAreRemovedOnExit) {
  Reset();
  Key(key::Enter);
  Field f;
  f.text = "  ab    ";
  Edit(f);
  EXPECT_EQ(f.text, "ab      ");
}

TEST(LineInput, TypedBlanksAreKeptInsideTheText) {
  Reset();
  Type("a b " + key::Enter);
  Field f;
  f.allowed = kAllowed + " ";
  Edit(f);
  EXPECT_EQ(f.text, "a b     ");
}

TEST(LineInput, ALeftClickEndsTheFieldAtThePointer) {
  Reset();
  Keys("ab");
  Wait(0.1);
  Click(7, 33);
  Field f;
  f.mouseOn = 1;
  Edit(f);
  EXPECT_EQ(f.exitKey, -255);
  EXPECT_EQ(f.mouseRow, 7);
  EXPECT_EQ(f.mouseCol, 33);
  EXPECT_EQ(f.text, "ab      ");
}

TEST(LineInput, WithTheMouseOffAClickIsIgnored) {
  Reset();
  Click(7, 33);
  Wait(0.1);
  Type("a" + key::Enter);
  Field f;
  Edit(f);
  EXPECT_EQ(f.exitKey, 13);
  EXPECT_EQ(f.text, "a       ");
}

}  // namespace
