// The user-file menu: listing *.BIN and *.BSV files, showing the chosen one
// like a card screen, and every way a file can fail to load.
#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/screens.h"
#include "app/user_screen_files.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "tests/unit/app_session.h"
#include "tests/unit/support/script.h"

namespace {

using apptest::AppSession;
using apptest::Shows;
using apptest::ShowsMainMenu;
using apptest::WriteBytes;
namespace t = pc::test;
namespace key = pc::test::key;
using support::Returns;
using support::Type;

// A screen image whose every cell differs from its neighbours.
std::string Image(int seed) {
  std::string s(4000, '\0');
  for (int i = 0; i < 2000; ++i) {
    s[static_cast<std::size_t>(2 * i)] = static_cast<char>('A' + (i + seed) % 26);
    s[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>(16 + (i + seed) % 100);
  }
  return s;
}

// A memory image: marker, segment, offset, length, then the data.
std::string MemoryImage(int marker, int segment, int offset, int length, const std::string& data) {
  std::string s;
  s += static_cast<char>(marker);
  for (int w : {segment, offset, length}) {
    s += static_cast<char>(w & 0xFF);
    s += static_cast<char>((w >> 8) & 0xFF);
  }
  return s + data;
}

std::string Page() { return std::string(reinterpret_cast<const char*>(pc::TextPage()), 4000); }

bool PageHas(const std::string& text) {
  for (int r = 1; r <= 25; ++r)
    if (t::RowText(r).find(text) != std::string::npos) return true;
  return false;
}

class UserFilesTest : public AppSession {};

TEST_F(UserFilesTest, MenuScreen) {
  MenuContext = 3;
  EXPECT_FALSE(Returns(UserFileMenu));
  EXPECT_EQ(MenuContext, 8);
  EXPECT_TRUE(Shows(25, 1, " Use Arrow Keys, Page Up, Page Down, Hotkeys or Mouse to Select        ESC=EXIT "));
  EXPECT_EQ(t::AttrAt(25, 1), 63);
  EXPECT_EQ(t::CharAt(7, 13), 0xDA);
  EXPECT_EQ(t::CharAt(9, 68), 0xD9);
  EXPECT_TRUE(Shows(8, 29, "DISPLAY USER ADDED FILES "));
  EXPECT_EQ(t::AttrAt(8, 29), 63);
  EXPECT_EQ(MouseTop, 9);
  EXPECT_EQ(MouseBottom, 15);
  EXPECT_EQ(MouseLeft, 13);
  EXPECT_EQ(MouseRight, 72);
  EXPECT_TRUE(PageHas("Binary Files (*.BIN)"));
  EXPECT_TRUE(PageHas("BSaved Files (*.BSV)"));
}

TEST_F(UserFilesTest, EscAndTheReturnItemLeadToTheMainMenu) {
  t::Key(key::Esc);
  EXPECT_EQ(UserFileMenu(), Screen::MainMenu);
  t::Keys("r");
  EXPECT_EQ(UserFileMenu(), Screen::MainMenu);
  Type("b" + key::Esc);  // in the picker
  EXPECT_EQ(UserFileMenu(), Screen::MainMenu);
}

TEST_F(UserFilesTest, ListingOfTheChosenKind) {
  WriteBytes(work_ / "b.bin", Image(1));
  WriteBytes(work_ / "A.BIN", Image(2));
  WriteBytes(work_ / "c.bsv", "x");
  WriteBytes(work_ / ".hidden.bin", "x");
  std::filesystem::create_directory(work_ / "dir.bin");
  t::Keys("B");
  EXPECT_FALSE(Returns(UserFileMenu));
  EXPECT_TRUE(Shows(25, 1, " Choose the card file name you wish to view                            ESC=EXIT "));
  EXPECT_TRUE(PageHas("Listing of Files in the current directory"));
  EXPECT_TRUE(PageHas("A.BIN"));

  // Esc in the picker gives the names back without the picker's tag column.
  Type("B" + key::Esc);
  EXPECT_EQ(UserFileMenu(), Screen::MainMenu);
  EXPECT_EQ(UserFiles[1], "A.BIN");
  EXPECT_EQ(UserFiles[2], "b.bin");
  EXPECT_EQ(UserFiles[3], "");

  Type("S" + key::Esc);
  EXPECT_EQ(UserFileMenu(), Screen::MainMenu);
  EXPECT_EQ(UserFiles[1], "c.bsv");
  EXPECT_EQ(UserFiles[2], "");
  EXPECT_EQ(UserFiles[3], "") << "an earlier, longer listing lies behind the end";
}

TEST_F(UserFilesTest, NoMatchingFileGivesAnEmptyList) {
  WriteBytes(work_ / "card.bin", "x");
  Type("S" + key::Enter);
  EXPECT_EQ(UserFileMenu(), Screen::MainMenu);
  EXPECT_EQ(UserFiles[1], "");
  EXPECT_EQ(UserFileName, "");
}

TEST_F(UserFilesTest, ListingStopsAt500Names) {
  for (int i = 0; i < 505; ++i) WriteBytes(work_ / ("f" + std::to_string(1000 + i) + ".bin"), "x");
  Type("B" + key::Esc);
  EXPECT_EQ(UserFileMenu(), Screen::MainMenu);
  EXPECT_EQ(CountItems(UserFiles), 500);
  EXPECT_EQ(UserFiles[1], "f1000.bin");
  EXPECT_EQ(UserFiles[500], "f1499.bin");
}

TEST_F(UserFilesTest, LeftOverEntriesOfAnEarlierListingLieBehindTheEnd) {
  for (const char* n : {"a.bin", "b.bin", "c.bin", "d.bin"}) WriteBytes(work_ / n, "x");
  Type("B" + key::Esc);
  EXPECT_EQ(UserFileMenu(), Screen::MainMenu);
  for (const char* n : {"a.bin", "b.bin", "c.bin"}) std::filesystem::remove(work_ / n);
  Type("B" + key::Esc);
  EXPECT_EQ(UserFileMenu(), Screen::MainMenu);
  EXPECT_EQ(UserFiles[1], "d.bin");
  EXPECT_EQ(UserFiles[2], "");
  EXPECT_EQ(UserFiles[3], "c.bin");
  EXPECT_EQ(CountItems(UserFiles), 1);
}

TEST_F(UserFilesTest, BinaryFileIsShownWithTheBarToFollow) {
  WriteBytes(work_ / "card.bin", Image(3));
  Type("B" + key::Enter);
  EXPECT_EQ(UserFileMenu(), Screen::CardMenu);
  EXPECT_EQ(UserFileName, "card.bin");
  EXPECT_EQ(UserScreen, Image(3));
  EXPECT_EQ(Page(), Image(3));
  EXPECT_EQ(pc::OpenFileCount(), 0);
}

TEST_F(UserFilesTest, BinaryFileLengths) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string shown;
  };
  const std::string image = Image(4);
  const Case cases[] = {
      {"longer: its first 4000 bytes", image + "tail", image},
      {"shorter: the missing cells are blank", image.substr(0, 100), image.substr(0, 100) + std::string(3900, '\0')},
      {"empty", "", std::string(4000, '\0')},
  };
  for (const Case& c : cases) {
    WriteBytes(work_ / "x.bin", c.bytes);
    EXPECT_EQ(ReadBinaryScreen("X.BIN"), c.shown) << c.what;
  }
}

TEST_F(UserFilesTest, MemoryImageGoesToItsOffset) {
  struct Case {
    const char* what;
    int segment, offset, length;
    std::size_t dataBytes;
    std::size_t at, written;  // where it lands, how many bytes
  };
  const Case cases[] = {
      {"the whole screen", 0xB800, 0, 4000, 4000, 0, 4000},
      {"saved with another segment", 0xA000, 0, 4000, 4000, 0, 4000},
      {"two rows", 0xB800, 160, 320, 320, 160, 320},
      {"a length past the page is cut there", 0xB800, 3990, 4000, 4000, 3990, 10},
      {"an offset past the page writes nothing", 0xB800, 4000, 10, 10, 0, 0},
      {"the largest offset and length", 0xB800, 0xFFFF, 0xFFFF, 100, 0, 0},
      {"the largest length", 0xB800, 0, 0xFFFF, 5000, 0, 4000},
      {"a file shorter than its length", 0xB800, 800, 100, 50, 800, 50},
  };
  for (const Case& c : cases) {
    const std::string before = Image(5);
    pc::WriteVideo(pc::kColourSegment, 0, before.data(), 4000);
    const std::string data = Image(6) + Image(7);
    WriteBytes(work_ / "s.bsv", MemoryImage(0xFD, c.segment, c.offset, c.length, data.substr(0, c.dataBytes)));
    LoadMemoryImage("s.bsv", pc::kColourSegment);
    std::string expected = before;
    expected.replace(c.at, c.written, data.substr(0, c.written));
    EXPECT_EQ(Page(), expected) << c.what;
    EXPECT_EQ(pc::OpenFileCount(), 0) << c.what;
  }
}

TEST_F(UserFilesTest, MemoryImageWithoutItsMarkerIsBadFileMode) {
  for (const std::string& bytes : {MemoryImage(0xFE, 0xB800, 0, 4, "abcd"), std::string("\xFD\x00\xB8", 3),
                                   std::string()}) {
    WriteBytes(work_ / "bad.bsv", bytes);
    const std::string before = Page();
    try {
      LoadMemoryImage("bad.bsv", pc::kColourSegment);
      ADD_FAILURE() << "loaded";
    } catch (const pc::DosError& e) {
      EXPECT_EQ(e.number, pc::err::kBadFileMode);
    }
    EXPECT_EQ(Page(), before);
    EXPECT_EQ(pc::OpenFileCount(), 0);
  }
}

TEST_F(UserFilesTest, MemoryImageIsShownWithTheBarToFollow) {
  const std::string image = Image(8);
  WriteBytes(work_ / "card.bsv", MemoryImage(0xFD, 0xB000, 0, 4000, image));
  Type("S" + key::Enter);
  EXPECT_EQ(UserFileMenu(), Screen::CardMenu);
  EXPECT_EQ(Page(), image);
}

// Through the dispatch loop: the error's window, then the main menu; a user
// file never ends the program.
using UserFileErrorTest = UserFilesTest;

TEST_F(UserFileErrorTest, BadMarkerShowsItsErrorThenTheMainMenu) {
  WriteBytes(work_ / "bad.bsv", MemoryImage(0x00, 0xB800, 0, 4, "abcd"));
  Type("S" + key::Enter);
  EXPECT_FALSE(Run(Screen::UserFileMenu));
  EXPECT_TRUE(PageHas("A type 54 Error has just occurred"));

  Begin();
  Type("S" + key::Enter + " ");
  EXPECT_FALSE(Run(Screen::UserFileMenu));
  EXPECT_TRUE(ShowsMainMenu());
  EXPECT_EQ(pc::OpenFileCount(), 0);
}

TEST_F(UserFileErrorTest, FileThatCannotBeReadShowsItsErrorThenTheMainMenu) {
  struct Case {
    pc::FaultPoint point;
    int error;
    const char* message;
  };
  const Case cases[] = {
      {pc::FaultPoint::Open, pc::err::kFileNotFound, "FILE NOT FOUND"},  // gone since the listing
      {pc::FaultPoint::Read, pc::err::kDiskMediaError, "Disk media error"},
      {pc::FaultPoint::Open, pc::err::kPermissionDenied, "A type 70 Error has just occurred"},
  };
  WriteBytes(work_ / "card.bin", Image(9));
  for (const Case& c : cases) {
    Begin();
    Type("B" + key::Enter);
    faults_.File(c.point, c.error);
    EXPECT_FALSE(Run(Screen::UserFileMenu)) << c.message;
    EXPECT_TRUE(PageHas(c.message)) << c.message;

    Begin();
    Type("B" + key::Enter + " ");
    faults_.File(c.point, c.error);
    EXPECT_FALSE(Run(Screen::UserFileMenu)) << c.message << ": the program goes on";
    EXPECT_TRUE(ShowsMainMenu()) << c.message;
  }
}

TEST_F(UserFilesTest, ReturnToMenuComesBackToTheUserFileMenu) {
  WriteBytes(work_ / "card.bin", Image(10));
  Type("B" + key::Enter);
  EXPECT_FALSE(Run(Screen::UserFileMenu));
  EXPECT_EQ(Page().substr(160), Image(10).substr(160));  // the bar over row 1
  EXPECT_TRUE(Shows(1, 4, "Return to Menu"));

  Begin();
  Type("B" + key::Enter + "R");  // "Return to Menu" on the bar
  EXPECT_FALSE(Run(Screen::UserFileMenu));
  EXPECT_EQ(MenuContext, 8);
  EXPECT_TRUE(Shows(8, 29, "DISPLAY USER ADDED FILES "));
}

}  // namespace
