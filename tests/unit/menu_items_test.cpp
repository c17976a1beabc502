#include "toolkit/input/menu_items.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/cp437.h"
#include "platform/test/test_backend.h"

namespace {

TEST(HelpFileName, RemovesAtAndBlanksCapitalisesAndKeepsEightCharacters) {
  struct Case {
    std::string item, name;
  } cases[] = {
      {"@GLOSSARY OF TERMS/KEY TO ABBREVATIONS", "GLOSSARY.HLP"},
      {"@QUIT", "QUIT.HLP"},
      {"CARD @LAYOUT SEARCH FOR IDE MULTI I/O CARDS...", "CARDLAYO.HLP"},
      {"gw232c miniserial card ", "GW232CMI.HLP"},
      {"  A B  ", "AB.HLP"},
  };
  for (const auto& k : cases) EXPECT_EQ(HelpFileName(k.item), k.name) << k.item;
}

TEST(HelpFilePath, IsInTheProgramsOwnDirectory) {
  pc::test::Reset();
  pc::test::SetProgramPath("/opt/jdesk/bin/jdesk");
  EXPECT_EQ(HelpFilePath("@QUIT"), "/opt/jdesk/bin/QUIT.HLP");
  pc::test::SetProgramPath("jdesk");
  EXPECT_EQ(HelpFilePath("@QUIT"), "QUIT.HLP");
}

TEST(HelpFilePath, FallsBackToTheInstalledDataButNeverTheCurrentDirectory) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("jdesk-help-path-" + std::to_string(::getpid()));
  fs::create_directories(root / "bin");
  fs::create_directories(root / "share" / "jdesk");
  fs::create_directories(root / "work");
  std::ofstream(root / "share" / "jdesk" / "QUIT.HLP") << "x";
  std::ofstream(root / "work" / "GLOSSARY.HLP") << "x";
  const fs::path before = fs::current_path();
  fs::current_path(root / "work");
  pc::test::Reset();
  const std::string bin = (root / "bin").string() + "/";
  pc::test::SetProgramPath(bin + "jdesk");
  EXPECT_EQ(HelpFilePath("@QUIT"), bin + "../share/jdesk/QUIT.HLP");
  EXPECT_EQ(HelpFilePath("@GLOSSARY OF TERMS"), bin + "GLOSSARY.HLP");  // not the one in the current directory
  std::ofstream(root / "bin" / "QUIT.HLP") << "x";
  EXPECT_EQ(HelpFilePath("@QUIT"), bin + "QUIT.HLP");  // the program's own directory comes first
  fs::current_path(before);
  fs::remove_all(root);
}

TEST(ItemTexts, AtMarksTheHotLetterAndIsNeverShown) {
  struct Case {
    std::string item, shown, result;
    char hot;
    int index;
  } cases[] = {
      {"@QUIT", "QUIT", "QUIT", 'Q', 0},
      {"B@Saved Files (*.BSV)", "BSaved Files (*.BSV)", "BSaved Files (*.BSV)", 'S', 1},
      {"  @return  ", "  return  ", "return  ", 'R', 2},
      {"E-MAIL @ HOME@", "E-MAIL  HOME", "E-MAIL  HOME", ' ', 7},
      {"NONE", "NONE", "NONE", '\0', -1},
      {"END@", "END", "END", '\0', -1},
      {"@1ST", "1ST", "1ST", '1', 0},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(ItemText(k.item), k.shown) << k.item;
    EXPECT_EQ(ResultText(k.item), k.result) << k.item;
    EXPECT_EQ(HotLetter(k.item), k.hot) << k.item;
    EXPECT_EQ(HotLetterIndex(k.item), k.index) << k.item;
  }
}

TEST(LetterKeys, OnlyLettersAreHotKeys) {
  EXPECT_EQ(LetterKey('q'), 'Q');
  EXPECT_EQ(LetterKey('Z'), 'Z');
  EXPECT_EQ(LetterKey('1'), '\0');
  EXPECT_EQ(LetterKey('@'), '\0');
  EXPECT_EQ(LetterKey(-16), '\0');
  EXPECT_EQ(LetterKey(0x84), '\0');  // ä is no hot key
  const TextTable items = {"", "@1ST", "_", "@ALPHA", "@AGAIN", ""};
  EXPECT_EQ(FindHotItem(items, 4, 'A'), 3);
  EXPECT_EQ(FindHotItem(items, 4, '1'), 1);
  EXPECT_EQ(FindHotItem(items, 4, 'B'), 0);
  EXPECT_EQ(FindHotItem(items, 4, '\0'), 0);
}

TEST(Separators, AnyItemHoldingAnUnderscore) {
  EXPECT_TRUE(IsSeparator("_"));
  EXPECT_TRUE(IsSeparator("A_B"));
  EXPECT_FALSE(IsSeparator("-"));
}

TEST(ScrollThumb, GoesOnTheTrackRowOfTheCurrentItem) {
  // 12 rows (track offsets 1 to 10), step 2 as for 25 items.
  struct Case {
    int current, offset;
  } cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {18, 9}, {19, 9}, {20, 10}, {25, 10}};
  for (const auto& k : cases) EXPECT_EQ(ScrollThumbOffset(k.current, 12, 2), k.offset) << k.current;
  // Step 1 (12 to 19 items): the thumb row is the current item's number.
  EXPECT_EQ(ScrollThumbOffset(1, 12, 1), 1);
  EXPECT_EQ(ScrollThumbOffset(9, 12, 1), 9);
  EXPECT_EQ(ScrollThumbOffset(15, 12, 1), 10);
  // The smallest window has one track row.
  EXPECT_EQ(ScrollThumbOffset(7, 3, 7), 1);
}

TEST(HelpLine, CentredAndCutToSixty) {
  pc::test::Reset();
  ShowHelpLine("ABCD", 48);
  EXPECT_EQ(pc::test::RowText(25, 10, 69), std::string(28, ' ') + "ABCD" + std::string(28, ' '));
  ShowHelpLine(std::string(59, 'y'), 48);
  EXPECT_EQ(pc::test::RowText(25, 10, 69), std::string(59, 'y') + " ");
  ShowHelpLine(std::string(61, 'z'), 31);
  EXPECT_EQ(pc::test::RowText(25, 10, 69), std::string(60, 'z'));
  EXPECT_EQ(pc::test::CharAt(25, 70), 0);
  EXPECT_EQ(pc::test::AttrAt(25, 69), 31);
  ClearHelpLine(48);
  EXPECT_EQ(pc::test::RowText(25, 10, 69), std::string(60, ' '));
}

}  // namespace
