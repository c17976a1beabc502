// Opening a library, finding a screen by name or number, and the error codes,
// with libraries written by the tests (well-formed and damaged).
#include "tests/unit/screen_library_fixture.h"
#include "tests/unit/support/fault_injector.h"

namespace {

using ScreenLibrary = LibraryDirTest;

// Byte offset of index entry k (from 1) in a library image.
std::size_t EntryAt(int k) { return static_cast<std::size_t>(slb::kHeaderBytes + slb::kEntryBytes * (k - 1)); }

std::string HeaderWord(int w) {
  std::string bytes(37 + 37, ' ');
  slb::PutWord(bytes, 0, static_cast<std::uint16_t>(w));
  return bytes;
}

TEST_F(ScreenLibrary, HeaderWordGivesTheDeclaredCount) {
  const struct {
    int w;
    int screens;
  } cases[] = {{8, 1}, {3, 0}, {7, 0}, {13, 2}, {0, 0}, {0xFFFF, 0}, {0x8000, -6554}};
  for (const auto& c : cases) {
    WriteBytes("JDESK.SLB", HeaderWord(c.w));
    std::string name = "jdesk";
    EXPECT_EQ(OpenScreenLibrary(name), c.screens) << "W = " << c.w;
  }
  EXPECT_EQ(pc::OpenFileCount(), 0);
}

TEST_F(ScreenLibrary, BaseNameGetsSlbAndANameWithADotIsUsedUnchanged) {
  WriteBytes("JDESK.SLB", HeaderWord(8));
  WriteBytes("OTHER.LIB", HeaderWord(13));
  std::string jdesk = "jdesk", other = "OTHER.LIB", otherBase = "OTHER";
  EXPECT_EQ(OpenScreenLibrary(jdesk), 1);
  EXPECT_EQ(OpenScreenLibrary(other), 2);
  EXPECT_EQ(OpenScreenLibrary(otherBase), kLibraryEmpty);  // OTHER.SLB does not exist
  // A dot in a directory name is not an extension.
  std::filesystem::create_directory("v1.2");
  WriteBytes("v1.2/JDESK.SLB", HeaderWord(18));
  std::string inDir = "v1.2/jdesk";
  EXPECT_EQ(OpenScreenLibrary(inDir), 3);
}

TEST_F(ScreenLibrary, MissingLibraryIsEmptyAndNoFileIsCreated) {
  std::string name = "jdesk";
  EXPECT_EQ(OpenScreenLibrary(name), kLibraryEmpty);
  EXPECT_EQ(Show("jdesk", "GW232"), kLibraryEmpty);
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "data"));
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"data"});
}

TEST_F(ScreenLibrary, EmptyLibraryIsEmpty) {
  WriteBytes("JDESK.SLB", "");
  std::string name = "jdesk";
  EXPECT_EQ(OpenScreenLibrary(name), kLibraryEmpty);
  EXPECT_EQ(Show("jdesk", "GW232"), kLibraryEmpty);
  EXPECT_EQ(pc::OpenFileCount(), 0);
}

TEST_F(ScreenLibrary, LibraryIsFoundInTheProgramAndDataDirectories) {
  slb::WriteLibrary((dir_ / "data" / "JDESK.SLB").string(), {Screen("DATA", 1, 1, 1, 1)});
  EXPECT_EQ(Show("jdesk", "DATA"), 1);
  std::filesystem::create_directory(dir_ / "bin");
  slb::WriteLibrary((dir_ / "bin" / "JDESK.SLB").string(), {Screen("PROG", 1, 1, 1, 1)});
  EXPECT_EQ(Show("jdesk", "DATA"), kScreenNotFound);  // the program's directory comes first
  EXPECT_EQ(Show("jdesk", "PROG"), 1);
  slb::WriteLibrary("jdesk.slb", {Screen("HERE", 1, 1, 1, 1)});
  EXPECT_EQ(Show("jdesk", "HERE"), 1);  // then the current directory, any letter case
  EXPECT_EQ(Show("jdesk", "PROG"), kScreenNotFound);
}

TEST_F(ScreenLibrary, NamesAreTrimmedAndCapitalisedBeforeTheSearch) {
  const std::string aUmlaut = "\x84", capitalAUmlaut = "\x8E";
  slb::WriteLibrary("JDESK.SLB", {Screen("ABC", 1, 1, 1, 3), Screen("abc", 2, 1, 2, 3),
                                  Screen("G" + capitalAUmlaut + "R", 3, 1, 3, 3),
                                  Screen("\x80\x8F\x90\x99\x9A\xA5", 4, 1, 4, 3)});
  const struct {
    std::string asked, returned;
    int result;
  } cases[] = {
      {"abc  ", "ABC", 1},
      {"ABC", "ABC", 1},
      {" ABC", " ABC", kScreenNotFound},  // a leading blank is kept
      {"ab c", "AB C", kScreenNotFound},
      {"g" + aUmlaut + "r", "G" + capitalAUmlaut + "R", 1},
      {"\x87\x86\x82\x94\x81\xA4", "\x80\x8F\x90\x99\x9A\xA5", 1},  // ç å é ö ü ñ
      {"ABC\t", "ABC\t", kScreenNotFound},                       // only blanks are trimmed
  };
  for (const auto& c : cases) {
    std::string lib = "jdesk", name = c.asked;
    EXPECT_EQ(ShowLibraryScreen(lib, name, 0), c.result) << c.asked;
    EXPECT_EQ(name, c.returned);
  }
}

TEST_F(ScreenLibrary, LowerCaseStoredNameIsNeverFoundByName) {
  slb::WriteLibrary("JDESK.SLB", {Screen("gw232", 1, 1, 1, 3)});
  EXPECT_EQ(Show("jdesk", "gw232"), kScreenNotFound);
  EXPECT_EQ(Show("jdesk", "GW232"), kScreenNotFound);
  EXPECT_EQ(Show("jdesk", "", 1), 1);  // by number it is there
}

TEST_F(ScreenLibrary, ScreenNumberChoosesTheEntryWhateverItsName) {
  slb::WriteLibrary("JDESK.SLB", {Screen("ONE", 1, 1, 1, 2, 5), Screen("TWO", 1, 1, 1, 2, 6),
                                  Screen("THREE", 2, 4, 3, 9, 7), Screen("FOUR", 1, 1, 1, 2, 8)});
  std::string lib = "jdesk", name = "one";
  std::vector<std::uint16_t> buffer;
  int entry = -1, top = 0, left = 0, bottom = 0, right = 0, length = 0;
  std::string description;
  EXPECT_EQ(LoadLibraryScreen(lib, name, 3, buffer, entry, description, top, left, bottom, right, length), 5);
  EXPECT_EQ(entry, 1);  // ONE comes first and its name matches
  name = "nothing";
  EXPECT_EQ(LoadLibraryScreen(lib, name, 3, buffer, entry, description, top, left, bottom, right, length), 7);
  EXPECT_EQ(entry, 3);
  EXPECT_EQ(name, "NOTHING");
  EXPECT_EQ(std::vector<int>({top, left, bottom, right, length}), std::vector<int>({2, 4, 3, 9, 12}));
  ASSERT_EQ(buffer.size(), 12u + 11u);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], 'A' | 0x1E00);
  for (std::size_t i = 13; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0) << i;
}

TEST_F(ScreenLibrary, DescriptionAndRectangleComeBackWithTheEntry) {
  slb::LibraryScreen s = Screen("GW232", 5, 10, 7, 19, -1);
  s.description = "Serial card";
  slb::WriteLibrary("JDESK.SLB", {s});
  std::string lib = "jdesk", name = "gw232";
  std::vector<std::uint16_t> buffer;
  int entry = 0, top = 0, left = 0, bottom = 0, right = 0, length = 0;
  std::string description;
  EXPECT_EQ(LoadLibraryScreen(lib, name, 0, buffer, entry, description, top, left, bottom, right, length), -1);
  EXPECT_EQ(description, "Serial card    ");
  EXPECT_EQ(entry, 1);
  EXPECT_EQ(length, 30);
}

TEST_F(ScreenLibrary, SearchEndsAtTheBlankNameEntry) {
  std::string image = slb::BuildLibraryImage({Screen("A", 1, 1, 1, 2), Screen("B", 2, 1, 2, 2), Screen("C", 3, 1, 3, 2)});
  image.replace(EntryAt(2), 8, 8, ' ');
  WriteBytes("JDESK.SLB", image);
  EXPECT_EQ(Show("jdesk", "A"), 1);
  EXPECT_EQ(Show("jdesk", "C"), kScreenNotFound);
  EXPECT_EQ(Show("jdesk", "NONE", 3), kScreenNotFound);
  FillPage();
  EXPECT_EQ(Show("jdesk", "NONE", 2), 1);  // the blank entry itself is the second entry
  EXPECT_EQ(pc::test::RowText(2, 1, 3), "AB.");
  FillPage();
  EXPECT_EQ(Show("jdesk", "  "), 1);  // and an empty name is its name
  EXPECT_EQ(pc::test::RowText(2, 1, 3), "AB.");
}

TEST_F(ScreenLibrary, AtMost101EntriesAreExamined) {
  std::vector<slb::LibraryScreen> screens;
  for (int k = 1; k <= 102; ++k) screens.push_back(Screen("S" + std::to_string(k), 1, 1, 1, 1, k));
  slb::WriteLibrary("JDESK.SLB", screens);
  EXPECT_EQ(Show("jdesk", "S101"), 101);
  EXPECT_EQ(Show("jdesk", "S102"), kScreenNotFound);
  EXPECT_EQ(Show("jdesk", "", 101), 101);
  EXPECT_EQ(Show("jdesk", "", 102), kScreenNotFound);
}

TEST_F(ScreenLibrary, SearchEndsAtTheEndOfTheFile) {
  std::string image = slb::BuildLibraryImage({Screen("A", 1, 1, 1, 2, 4), Screen("B", 1, 1, 1, 2), Screen("C", 1, 1, 1, 2)});
  const struct {
    std::size_t keep;
    int a, c;
  } cases[] = {
      {EntryAt(3), 4, kScreenNotFound},      // index cut after entry 2, no data at all
      {EntryAt(3) + 36, 4, kScreenNotFound}, // the third entry cut short is no entry
      {EntryAt(1) + 20, kScreenNotFound, kScreenNotFound},
      {10, kScreenNotFound, kScreenNotFound},  // not even a whole header
  };
  for (const auto& c : cases) {
    WriteBytes("JDESK.SLB", image.substr(0, c.keep));
    FillPage();
    EXPECT_EQ(Show("jdesk", "A"), c.a) << c.keep;
    if (c.a == 4) {
      EXPECT_EQ(CellAt(1, 1), 0);  // its data lies past the end: zero cells
    }
    EXPECT_EQ(Show("jdesk", "C"), c.c) << c.keep;
    EXPECT_EQ(pc::OpenFileCount(), 0);
  }
}

// Damaged entries: the codes and that nothing is drawn.
TEST_F(ScreenLibrary, DamagedEntriesAreReportedAndNotDrawn) {
  const std::string good = slb::BuildLibraryImage({Screen("X", 2, 2, 3, 5)});
  const struct {
    const char* what;
    int field;  // offset in the entry
    std::vector<std::uint8_t> bytes;
    int result;
  } cases[] = {
      {"length 0", slb::kLengthField, {0, 0}, kScreenNoData},
      {"negative length", slb::kLengthField, {0x00, 0x80}, kScreenNoData},
      {"length 16384", slb::kLengthField, {0x00, 0x40}, kScreenNoMemory},
      {"length 32767", slb::kLengthField, {0xFF, 0x7F}, kScreenNoMemory},
      {"top 0", slb::kRectangleField, {0, 2, 3, 5}, kScreenNoData},
      {"bottom 26", slb::kRectangleField, {2, 2, 26, 5}, kScreenNoData},
      {"left 0", slb::kRectangleField, {2, 0, 3, 5}, kScreenNoData},
      {"right 81", slb::kRectangleField, {2, 2, 3, 81}, kScreenNoData},
      {"top below bottom", slb::kRectangleField, {4, 2, 3, 5}, kScreenNoData},
      {"left right of right", slb::kRectangleField, {2, 6, 3, 5}, kScreenNoData},
      {"all 255", slb::kRectangleField, {255, 255, 255, 255}, kScreenNoData},
      {"display -2", slb::kDisplayField, {0xFE, 0xFF}, -2},
      {"display -999", slb::kDisplayField, {0x19, 0xFC}, -999},
  };
  for (const auto& c : cases) {
    std::string image = good;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) image[EntryAt(1) + c.field + i] = static_cast<char>(c.bytes[i]);
    WriteBytes("JDESK.SLB", image);
    FillPage();
    const std::string before = Page();
    std::string lib = "jdesk", name = "X";
    std::vector<std::uint16_t> buffer;
    int entry = -1, top = 0, left = 0, bottom = 0, right = 0, length = 0;
    std::string description;
    const int loaded = LoadLibraryScreen(lib, name, 0, buffer, entry, description, top, left, bottom, right, length);
    EXPECT_EQ(loaded, c.result) << c.what;
    if (loaded == kScreenNoData || loaded == kScreenNoMemory) {
      EXPECT_EQ(entry, 0) << c.what;
      EXPECT_TRUE(buffer.empty()) << c.what;
    }
    EXPECT_EQ(Show("jdesk", "X"), c.result) << c.what;
    EXPECT_EQ(Page(), before) << c.what;
    EXPECT_EQ(pc::OpenFileCount(), 0) << c.what;
  }
}

TEST_F(ScreenLibrary, PositionOutsideTheFileReadsZeroCells) {
  const std::string good = slb::BuildLibraryImage({Screen("X", 1, 1, 1, 4)});
  for (std::uint32_t position : {0u, static_cast<std::uint32_t>(good.size()) + 1, 0xFFFFFFFFu,
                                 static_cast<std::uint32_t>(good.size()) - 1}) {
    std::string image = good;
    slb::PutDoubleWord(image, EntryAt(1) + slb::kPositionField, position);
    WriteBytes("JDESK.SLB", image);
    FillPage();
    EXPECT_EQ(Show("jdesk", "X"), 1) << position;
    // The last case still finds one word of data in the file.
    const std::uint16_t first = position == good.size() - 1 ? static_cast<std::uint16_t>('D' | 0x1E00) : 0;
    EXPECT_EQ(CellAt(1, 1), first) << position;
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(CellAt(1, c), 0) << position;
    EXPECT_EQ(CellAt(1, 5), '.' | 0x0700);
  }
}

TEST_F(ScreenLibrary, FileErrorsAreCodesNotExceptions) {
  slb::WriteLibrary("JDESK.SLB", {Screen("X", 1, 1, 1, 2, 3)});
  std::string lib = "jdesk";
  support::FaultInjector faults;
  faults.File(pc::FaultPoint::Open, pc::err::kPermissionDenied);
  EXPECT_EQ(OpenScreenLibrary(lib), kLibraryEmpty);
  faults.File(pc::FaultPoint::Open, pc::err::kTooManyFiles);
  EXPECT_EQ(Show("jdesk", "X"), kLibraryEmpty);
  faults.File(pc::FaultPoint::Read, pc::err::kDiskMediaError);  // the header
  EXPECT_EQ(Show("jdesk", "X"), kScreenNotFound);
  FillPage();
  const std::uint16_t before = CellAt(1, 1);
  faults.File(pc::FaultPoint::Read, pc::err::kDiskMediaError, 2);  // the packed data
  EXPECT_EQ(Show("jdesk", "X"), kScreenNoData);  // reported, nothing drawn
  EXPECT_EQ(CellAt(1, 1), before);
  faults.File(pc::FaultPoint::Close, pc::err::kDeviceIoError);
  EXPECT_EQ(Show("jdesk", "X"), 3);
  EXPECT_EQ(CellAt(1, 1), 'A' | 0x1E00);
  EXPECT_EQ(pc::OpenFileCount(), 0);
}

TEST_F(ScreenLibrary, ReadFileBlockRefusesACountOfZero) {
  WriteBytes("DATA.BIN", "abcdef");
  const int h = pc::OpenFile("DATA.BIN", pc::FileMode::Read);
  char buf[8] = {};
  EXPECT_EQ(ReadFileBlock(h, buf, 0), -1);
  EXPECT_EQ(ReadFileBlock(h, buf, -4), -1);
  EXPECT_EQ(ReadFileBlock(h, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "abcd");
  EXPECT_EQ(ReadFileBlock(h, buf, 8), 2);
  pc::CloseFile(h);
  EXPECT_EQ(ReadFileBlock(h, buf, 4), -1);  // no longer open
}

}  // namespace
