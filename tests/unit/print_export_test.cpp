// Print and export of a card screen: what reaches the printer channel and
// the export file, byte for byte, the prompts on row 1, and the failures
// that end in the error trap.
#include <filesystem>
#include <string>

#include "app/globals.h"
#include "app/print_export.h"
#include "app/screens.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "platform/printer.h"
#include "tests/unit/app_session.h"
#include "tests/unit/support/script.h"
#include "toolkit/display/video.h"

namespace {

using apptest::AppSession;
using apptest::ReadBytes;
using apptest::Shows;
using apptest::ShowsMainMenu;
using apptest::ShowsTrapMessage;
using apptest::WriteBytes;
namespace t = pc::test;
namespace key = pc::test::key;
namespace fs = std::filesystem;
using support::Returns;
using support::Type;

// A card screen: row r is a run of letters starting at 'A' + r, with a few
// cells of interest placed by the tests; row 1 holds the bar.
std::string RowPattern(int r) {
  std::string s;
  for (int c = 1; c <= 80; ++c) s += static_cast<char>('A' + (r + c) % 26);
  return s;
}

class PrintExportTest : public AppSession {
 protected:
  void SetUp() override {
    AppSession::SetUp();
    pc::SetColour(7, 1);
    pc::ClearScreen();
    QPrint("   Return to Menu   Glossary/Abbreviations Key   Print/Export   Info Window", 1, 1, 48);
    for (int r = 2; r <= 25; ++r) QPrint(RowPattern(r), r, 1, 23);
    lpt1_ = root_ / "lpt1.out";
  }
  // Runs the list and the request it picks; true when it came back by itself.
  static bool Request(const std::string& keys) {
    Type(keys);
    return Returns(PrintExport);
  }
  static std::string Screen(int r, int c1 = 1, int c2 = 80) { return t::RowText(r, c1, c2); }
  // What the channel sends for rows 2-25 of 80 printable characters each.
  static std::string PrintedRows() {
    std::string s;
    for (int r = 2; r <= 25; ++r) s += Screen(r) + "\r\n\r";
    return s;
  }
  static void ExpectRequestOver() {
    EXPECT_TRUE(AsciiMode.empty());
    EXPECT_TRUE(CaptureBuffer.empty());
    EXPECT_EQ(MousePresent, MousePresentAtStart);
    EXPECT_EQ(pc::OpenFileCount(), 0);
    EXPECT_EQ(pc::PrinterOpenCount(), 0);
  }
  fs::path lpt1_;
};

// The list's items 1 and 2 have digits as hot letters, which are no hot
// keys: they are reached with the arrows.
const std::string kLpt1Ibm = "\r";
const std::string kLpt2Ibm = std::string("\0P", 2) + "\r";  // Down, Enter

TEST_F(PrintExportTest, IbmGraphicsPrintSendsEveryRowWithTheChannelsLineEnds) {
  QPrint(std::string(1, '\x18') + "\xC9\xCD\xBB\xB0", 5, 10, 23);  // ↑╔═╗░
  const std::string row5 = Screen(5);
  ASSERT_TRUE(Request(kLpt1Ibm + "n"));
  std::string expected = PrintedRows();
  std::string row5Printed = row5;
  row5Printed[9] = '^';  // the up arrow is printed as "^"; graphics stay
  expected.replace(3 * 83, 80, row5Printed);
  EXPECT_EQ(ReadBytes(lpt1_), expected);
  ExpectRequestOver();
}

TEST_F(PrintExportTest, FormFeedUnlessTheAnswerIsN) {
  struct Case {
    std::string answer;
    bool formFeed;
  };
  const Case cases[] = {{"n", false}, {"N", false}, {"y", true}, {key::Enter, true}, {"x", true}, {key::F1, true}};
  for (const Case& c : cases) {
    fs::remove(lpt1_);
    ASSERT_TRUE(Request(kLpt1Ibm + c.answer)) << c.answer;
    EXPECT_EQ(ReadBytes(lpt1_), PrintedRows() + (c.formFeed ? "\x0c\r\n" : "")) << c.answer;
  }
}

TEST_F(PrintExportTest, QuestionTakesExactlyOneKeyAndPrintingCoversIt) {
  ASSERT_FALSE(Request(kLpt1Ibm)) << "the question waits for a key";
  const std::string question = "Do you want a form feed sent to the printer? Y/N (Enter=Y)   ";
  EXPECT_TRUE(Shows(1, 1, question));
  int row = 0, col = 0, start = 0, end = 0;
  pc::GetCursorPosition(row, col);
  pc::GetCursorShape(start, end);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, static_cast<int>(question.size()) + 1);
  EXPECT_TRUE(pc::CursorVisible());
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 7);
  pc::CloseAllFiles();

  // LPT1: "Printing..." padded to 72; the next key stays for whoever reads next.
  ASSERT_TRUE(Request(kLpt1Ibm + "nZ"));
  EXPECT_EQ(Screen(1, 1, 72), "Printing..." + std::string(61, ' '));
  EXPECT_FALSE(pc::CursorVisible());
  EXPECT_EQ(pc::ReadKey(), "Z");

  faults_.PrinterTarget(2, (root_ / "lpt2.out").string());
  QPrint(std::string(80, '#'), 1, 1, 48);
  ASSERT_TRUE(Request(kLpt2Ibm + "n"));
  EXPECT_EQ(Screen(1, 1, 72), "Printing..." + std::string(60, ' ') + "#");
  EXPECT_EQ(ReadBytes(root_ / "lpt2.out"), PrintedRows());
}

TEST_F(PrintExportTest, CodesBelow32ShiftTheChannelsBreak) {
  // Row 24 holds two codes below 32: its 80th counted character is the
  // second of row 25, so the channel's CR LF falls inside row 25.
  QPrint("\x01\x02", 24, 40, 23);
  const std::string row24 = Screen(24), row25 = Screen(25);
  ASSERT_TRUE(Request(kLpt1Ibm + "y"));
  std::string expected;
  for (int r = 2; r <= 23; ++r) expected += Screen(r) + "\r\n\r";
  expected += row24 + "\r" + row25.substr(0, 2) + "\r\n" + row25.substr(2) + "\r" + "\x0c\r\n";
  EXPECT_EQ(ReadBytes(lpt1_), expected);
}

TEST_F(PrintExportTest, AsciiPrintMapsTheLineDrawingCharacters) {
  struct Mapping {
    unsigned char code;
    char plain;
  };
  const Mapping table[] = {
      {205, '='}, {209, '+'}, {199, '+'}, {182, '+'}, {207, '+'}, {200, '+'}, {188, '+'}, {187, '+'},
      {201, '+'}, {186, '|'}, {185, '+'}, {204, '+'}, {203, '='}, {202, '+'}, {217, '+'}, {218, '+'},
      {191, '+'}, {192, '+'}, {179, '|'}, {196, '-'}, {249, '.'}, {180, '+'}, {193, '+'}, {194, '+'},
      {197, '+'}, {195, '+'}, {220, '*'}, {254, '_'}, {219, '*'}, {248, '.'},
  };
  std::string codes, plain;
  for (const Mapping& m : table) {
    codes += static_cast<char>(m.code);
    plain += m.plain;
  }
  // Unlisted codes above 127 stay; codes below 128 are never mapped except 24.
  codes += "\xB0\xB1\xB2\x80\xFF\x18+=";
  plain += "\xB0\xB1\xB2\x80\xFF^+=";
  QPrint(codes, 10, 1, 23);
  std::string row10 = Screen(10);
  row10.replace(0, plain.size(), plain);

  ASSERT_TRUE(Request("P" + std::string("n")));  // "@PRINT TO LPT1: AS ASCII FILE"
  std::string expected = PrintedRows();
  expected.replace(8 * 83, 80, row10);
  EXPECT_EQ(ReadBytes(lpt1_), expected);
  ExpectRequestOver();

  // An IBM graphics print after it prints the graphics again.
  fs::remove(lpt1_);
  ASSERT_TRUE(Request(kLpt1Ibm + "n"));
  std::string graphics = Screen(10);
  graphics[static_cast<std::size_t>(codes.size()) - 3] = '^';
  expected = PrintedRows();
  expected.replace(8 * 83, 80, graphics);
  EXPECT_EQ(ReadBytes(lpt1_), expected);
}

TEST_F(PrintExportTest, AsciiCharacterKeepsEverythingUnlisted) {
  int mapped = 0;
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<unsigned char>(c);
    if (AsciiCharacter(code) != code) {
      ++mapped;
      EXPECT_GT(c, 127) << c;
      EXPECT_LT(AsciiCharacter(code), 128) << c;
    }
  }
  EXPECT_EQ(mapped, 30);
  EXPECT_EQ(AsciiCharacter(203), '=');
  EXPECT_EQ(AsciiCharacter(202), '+');
  EXPECT_EQ(AsciiCharacter(176), 176);
}

// The export file: rows 2-25, columns 1-79, each ending in CR LF.
std::string ExportedRows(int mapRow = 0, const std::string& mapped = "") {
  std::string s;
  for (int r = 2; r <= 25; ++r) {
    std::string row = t::RowText(r, 1, 79);
    if (r == mapRow) row.replace(0, mapped.size(), mapped);
    s += row + "\r\n";
  }
  return s;
}

TEST_F(PrintExportTest, ExportWritesRows2To25Columns1To79) {
  QPrint("\x18\xC4\xB3\xDB", 7, 1, 23);    // ↑─│█
  QPrint("\x18", 9, 80, 23);               // column 80 is not exported
  ASSERT_TRUE(Request("I" + std::string("card1") + key::Enter));  // "EXPORT AS @IBM GRAPHICS FILE"
  const std::string ibm = ReadBytes(work_ / "card1");
  EXPECT_EQ(ibm.size(), 1944u);
  EXPECT_EQ(ibm, ExportedRows());  // code 24 and the graphics stay
  EXPECT_EQ(ibm.substr(5 * 81, 4), "\x18\xC4\xB3\xDB");
  ExpectRequestOver();

  ASSERT_TRUE(Request("A" + std::string("card2") + key::Enter));  // "EXPORT AS @ASCII FILE"
  const std::string ascii = ReadBytes(work_ / "card2");
  EXPECT_EQ(ascii.size(), 1944u);
  EXPECT_EQ(ascii, ExportedRows(7, "^-|*"));
  ExpectRequestOver();
}

TEST_F(PrintExportTest, FileNamePrompt) {
  ASSERT_FALSE(Request("I")) << "the prompt waits for a name";
  const std::string prompt = " Please Enter a File Name (max 8 char):";
  std::string shown = prompt + std::string(80 - prompt.size() - 9, ' ') + "ESC=EXIT ";
  shown.replace(40, 8, std::string(8, '\xB0'));  // the empty field over the blanks
  EXPECT_EQ(Screen(1), shown);
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(t::AttrAt(1, c), 48) << c;
  pc::CloseAllFiles();
}

TEST_F(PrintExportTest, EscAtThePromptWritesNothing) {
  ASSERT_TRUE(Request("I" + std::string("abc") + key::Esc));
  EXPECT_TRUE(pc::DirectorySearch("*").empty());
  EXPECT_FALSE(pc::CursorVisible());
  ExpectRequestOver();
}

TEST_F(PrintExportTest, UntouchedFieldAsksAgainAndADotCannotBeTyped) {
  ASSERT_TRUE(Request("A" + key::Enter + key::Enter + "a.b" + key::Enter));
  EXPECT_EQ(pc::DirectorySearch("*"), std::vector<std::string>{"ab"});
  EXPECT_EQ(ReadBytes(work_ / "ab").size(), 1944u);
}

TEST_F(PrintExportTest, AllowedCharactersAndEightAtMost) {
  ASSERT_TRUE(Request("A" + std::string("_~!@$&(){}-#`") + key::Enter));
  EXPECT_TRUE(fs::exists(work_ / "_~!@$&()"));
  ASSERT_TRUE(Request("A" + std::string("/x*y?z\\w") + key::Enter));  // none of these can be typed
  EXPECT_TRUE(fs::exists(work_ / "xyzw"));
}

TEST_F(PrintExportTest, ExportReplacesAFileOfTheSameNameInAnyCase) {
  WriteBytes(work_ / "CARD", "old");
  ASSERT_TRUE(Request("I" + std::string("card") + key::Enter));
  EXPECT_EQ(pc::DirectorySearch("*"), std::vector<std::string>{"CARD"});
  EXPECT_EQ(ReadBytes(work_ / "CARD"), ExportedRows());
}

TEST_F(PrintExportTest, MouseWorksAgainAfterAnExport) {
  ASSERT_EQ(MousePresentAtStart, 1);
  ASSERT_TRUE(Request("I" + std::string("m") + key::Enter));
  EXPECT_EQ(MousePresent, 1);
}

TEST_F(PrintExportTest, ReturnItemAndEscDoNothing) {
  ASSERT_TRUE(Request("R"));
  ASSERT_TRUE(Request(key::Esc));
  EXPECT_EQ(MenuCol, 0);
  EXPECT_FALSE(fs::exists(lpt1_));
  EXPECT_TRUE(pc::DirectorySearch("*").empty());
  ExpectRequestOver();
}

TEST_F(PrintExportTest, LeftOrRightHandsOverToTheNeighbouringTitle) {
  MenuCol = 50;
  BarChoice = 3;
  ASSERT_TRUE(Request(key::Right));
  EXPECT_TRUE(MenuChoice.empty());
  EXPECT_NE(MenuCol, 0);
  EXPECT_EQ(BarChoice, 4);
  EXPECT_FALSE(fs::exists(lpt1_));
}

TEST_F(PrintExportTest, FailedExportLeavesTheEarlierFileAndNoPartialFile) {
  WriteBytes(work_ / "card", "earlier");
  faults_.File(pc::FaultPoint::Write, pc::err::kDiskFull);
  try {
    Request("I" + std::string("card") + key::Enter);
    FAIL() << "the error reaches the trap";
  } catch (const pc::DosError& e) {
    EXPECT_EQ(e.number, pc::err::kDiskFull);
  }
  EXPECT_EQ(ReadBytes(work_ / "card"), "earlier");
  EXPECT_EQ(pc::DirectorySearch("*"), std::vector<std::string>{"card"});
  for (const auto& entry : fs::directory_iterator(work_)) EXPECT_EQ(entry.path().filename(), "card");
  ExpectRequestOver();
}

// Through the card bar and the dispatch loop: the error window, then the
// main menu (or the end of the program for an unlisted number).
class PrintErrorTest : public PrintExportTest {
 protected:
  // P on the bar opens the list; then the request's keys.
  static void Bar(const std::string& keys) { Type("P" + keys); }
};

TEST_F(PrintErrorTest, MissingPrinterIsDeviceNotPresent) {
  faults_.PrinterTarget(1, (root_ / "no-such-dir" / "lpt").string());
  Bar(kLpt1Ibm + "n");
  EXPECT_FALSE(Run(Screen::CardMenu));
  EXPECT_TRUE(ShowsTrapMessage("DEVICE NOT PRESENT"));
  ExpectRequestOver();
}

TEST_F(PrintErrorTest, OutOfPaperIsPrinterNotReadyThenTheMainMenu) {
  faults_.Printer(pc::FaultPoint::Write, pc::err::kOutOfPaper);
  Bar(kLpt1Ibm + "n" + " ");
  EXPECT_FALSE(Run(Screen::CardMenu));
  EXPECT_TRUE(ShowsMainMenu());
  EXPECT_FALSE(fs::exists(lpt1_) && !ReadBytes(lpt1_).empty()) << "nothing was printed";
  ExpectRequestOver();
}

TEST_F(PrintErrorTest, OutOfPaperWindow) {
  faults_.Printer(pc::FaultPoint::Write, pc::err::kOutOfPaper);
  Bar(kLpt1Ibm + "n");
  EXPECT_FALSE(Run(Screen::CardMenu));
  EXPECT_TRUE(ShowsTrapMessage("PRINTER NOT READY"));
}

TEST_F(PrintErrorTest, TimeOutEndsTheProgramAfterItsMessage) {
  faults_.Printer(pc::FaultPoint::Write, pc::err::kDeviceTimeout);
  Bar(kLpt1Ibm + "n");
  EXPECT_FALSE(Run(Screen::CardMenu));
  EXPECT_TRUE(ShowsTrapMessage("A type 24 Error has just occurred"));
}

TEST_F(PrintErrorTest, TimeOutMessageIsFollowedByTheProgramEnd) {
  faults_.Printer(pc::FaultPoint::Write, pc::err::kDeviceTimeout);
  Bar(kLpt1Ibm + "n" + " ");
  EXPECT_TRUE(Run(Screen::CardMenu));
  EXPECT_EQ(pc::PrinterOpenCount(), 0);
}

TEST_F(PrintErrorTest, PrinterTargetOnAFullDiskIsOutOfDiskSpace) {
  faults_.PrinterTarget(1, "/dev/full");
  Bar(kLpt1Ibm + "n");
  EXPECT_FALSE(Run(Screen::CardMenu));
  EXPECT_TRUE(ShowsTrapMessage("Out of disk space"));

  Begin();
  Bar(kLpt1Ibm + "n" + " ");  // the window closed: the trap closes the channel
  EXPECT_FALSE(Run(Screen::CardMenu));
  EXPECT_TRUE(ShowsMainMenu());
  ExpectRequestOver();
}

TEST_F(PrintErrorTest, ExportToAFullDiskIsOutOfDiskSpace) {
  WriteBytes(work_ / "card", "earlier");
  faults_.File(pc::FaultPoint::Write, pc::err::kDiskFull);
  Bar("I" + std::string("card") + key::Enter);
  EXPECT_FALSE(Run(Screen::CardMenu));
  EXPECT_TRUE(ShowsTrapMessage("Out of disk space"));
  EXPECT_EQ(ReadBytes(work_ / "card"), "earlier");
  ExpectRequestOver();
}

}  // namespace
