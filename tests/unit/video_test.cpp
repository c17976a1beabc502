#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/backend.h"
#include "platform/pc.h"
#include "platform/test/test_backend.h"
#include "toolkit/display/video.h"

namespace {

using namespace pc::test;
using pc::core::Adapter;

TEST(QPrint, WritesCharactersAndTheAttributesLowByteWithoutMovingTheCursor) {
  Reset();
  pc::SetCursorPosition(7, 9);
  QPrint("Hi!", 3, 10, 0x1234);
  EXPECT_EQ(RowText(3, 10, 12), "Hi!");
  EXPECT_EQ(AttrAt(3, 10), 0x34);
  EXPECT_EQ(AttrAt(3, 12), 0x34);
  EXPECT_EQ(CharAt(3, 13), 0);
  int row = 0, col = 0;
  pc::GetCursorPosition(row, col);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(col, 9);
}

TEST(QPrint, EveryCellOfLongTextsTakesItsCharacterAndTheAttribute) {
  // Lengths about the eight cells written at a time, with codes and
  // attributes above 127.
  for (const int length : {7, 8, 9, 16, 17, 78, 80}) {
    Reset();
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(i % 3 == 0 ? 0xB3 + i % 7 : 'a' + i % 26);
    QPrint(text, 6, 1, 0x9E);
    for (int i = 0; i < length; ++i) {
      ASSERT_EQ(CharAt(6, 1 + i), static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)])) << length << " " << i;
      ASSERT_EQ(AttrAt(6, 1 + i), 0x9E) << length << " " << i;
    }
    if (length < 80) {
      EXPECT_EQ(CharAt(6, length + 1), 0) << length;
      EXPECT_EQ(AttrAt(6, length + 1), 0) << length;
    }
  }
}

TEST(QPrint, EmptyTextWritesNothing) {
  Reset();
  QPrint("", 1, 1, 0x70);
  EXPECT_EQ(CharAt(1, 1), 0);
  EXPECT_EQ(AttrAt(1, 1), 0);
}

TEST(QPrint, TextLongerThanItsRowContinuesOnTheNextRow) {
  Reset();
  QPrint("abcd", 4, 79, 7);
  EXPECT_EQ(RowText(4, 79, 80), "ab");
  EXPECT_EQ(RowText(5, 1, 2), "cd");
}

TEST(QPrint, TheLastCellOfTheScreenAndNothingBeyondIt) {
  Reset();
  QPrint("Z", 25, 80, 0x4F);
  EXPECT_EQ(CharAt(25, 80), 'Z');
  EXPECT_EQ(AttrAt(25, 80), 0x4F);
  QPrint("XYZ", 25, 80, 7);  // the rest falls outside the page and is dropped
  EXPECT_EQ(CharAt(25, 80), 'X');
  QPrint("Q", 0, 1, 7);      // before the page
  EXPECT_EQ(CharAt(1, 1), 0);
}

TEST(QPrint, FollowsTheCrtControllerPortForItsSegment) {
  Reset();
  EXPECT_EQ(CrtSegment(), 0xB800);
  pc::core::SetBiosDataByte(0x63, 0xB4);
  EXPECT_EQ(CrtSegment(), 0xB000);
  EXPECT_EQ(VideoSegment(), 0xB800);  // the video mode byte still says 3
  QPrint("m", 2, 2, 7);
  EXPECT_EQ(pc::PeekVideo(0xB000, CellOffset(2, 2)), 'm');
}

struct Split {
  int attribute, fore, back;
};
std::ostream& operator<<(std::ostream& o, const Split& s) { return o << s.attribute; }

class SplitAttributes : public ::testing::TestWithParam<Split> {};

TEST_P(SplitAttributes, GivesForegroundAndUpperFourBits) {
  int fore = -1, back = -1;
  SplitAttribute(GetParam().attribute, fore, back);
  EXPECT_EQ(fore, GetParam().fore);
  EXPECT_EQ(back, GetParam().back);
}

INSTANTIATE_TEST_SUITE_P(Values, SplitAttributes,
                         ::testing::Values(Split{0x70, 0, 7}, Split{0x8F, 15, 8}, Split{48, 0, 3}, Split{0, 0, 0},
                                           Split{255, 15, 15}, Split{31, 15, 1}, Split{116, 4, 7}));

struct AdapterCase {
  const char* what;
  Adapter adapter;
  int code, mono;
};
std::ostream& operator<<(std::ostream& o, const AdapterCase& c) { return o << c.what; }

class VideoAdapters : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(VideoAdapters, AreDetectedWithTheirDisplay) {
  Reset(GetParam().adapter);
  int adapter = -1, mono = -1;
  GetVideoAdapter(adapter, mono);
  EXPECT_EQ(adapter, GetParam().code);
  EXPECT_EQ(mono, GetParam().mono);
}

INSTANTIATE_TEST_SUITE_P(
    EveryAdapter, VideoAdapters,
    ::testing::Values(AdapterCase{"MDA: status bit 7 never changes", Adapter::Mda, 1, 1},
                      AdapterCase{"Hercules: status bit 7 toggles", Adapter::Hercules, 2, 1},
                      AdapterCase{"CGA by its CRT port", Adapter::Cga, 3, 0},
                      AdapterCase{"EGA colour by EGA information", Adapter::EgaColour, 4, 0},
                      AdapterCase{"EGA monochrome by EGA information", Adapter::EgaMono, 4, 1},
                      AdapterCase{"MCGA by display combination", Adapter::Mcga, 5, 0},
                      AdapterCase{"VGA colour", Adapter::VgaColour, 6, 0},
                      AdapterCase{"VGA monochrome", Adapter::VgaMono, 6, 1}));

struct CombinationCase {
  int code, adapter, mono;
};
std::ostream& operator<<(std::ostream& o, const CombinationCase& c) { return o << c.code; }

class DisplayCombinationCodes : public ::testing::TestWithParam<CombinationCase> {};

TEST_P(DisplayCombinationCodes, DecideTheAdapter) {
  Reset(Adapter::Mda);  // an MDA behind code 1
  pc::core::SetDisplayCombinationCode(GetParam().code);
  int adapter = -1, mono = -1;
  GetVideoAdapter(adapter, mono);
  EXPECT_EQ(adapter, GetParam().adapter);
  EXPECT_EQ(mono, GetParam().mono);
}

INSTANTIATE_TEST_SUITE_P(Codes, DisplayCombinationCodes,
                         ::testing::Values(CombinationCase{0, 4, 0}, CombinationCase{1, 1, 1}, CombinationCase{2, 3, 0},
                                           CombinationCase{3, 4, 1}, CombinationCase{4, 4, 0}, CombinationCase{5, 4, 1},
                                           CombinationCase{6, 6, 0}, CombinationCase{7, 6, 1}, CombinationCase{8, 6, 0},
                                           CombinationCase{9, 5, 1}, CombinationCase{11, 5, 1},
                                           CombinationCase{12, 5, 0}));

TEST(VideoAdapter, HerculesBehindDisplayCodeOneIsProbedToo) {
  Reset(Adapter::Hercules);
  pc::core::SetDisplayCombinationCode(1);
  int adapter = -1, mono = -1;
  GetVideoAdapter(adapter, mono);
  EXPECT_EQ(adapter, 2);
  EXPECT_EQ(mono, 1);
}

TEST(VideoSegment, FollowsTheVideoModeByte) {
  Reset(Adapter::VgaColour);
  EXPECT_EQ(VideoSegment(), 0xB800);
  Reset(Adapter::VgaMono);
  EXPECT_EQ(VideoSegment(), 0xB000);
  Reset(Adapter::VgaColour);
  pc::core::SetBiosDataByte(0x49, 7);
  EXPECT_EQ(VideoSegment(), 0xB000);
}

TEST(RetraceDelay, ReturnsAtTheStartOfTheNextRetraceWithinAboutOneFrame) {
  constexpr double kFrame = 1.0 / 70.0;
  for (double start : {0.0, 0.003, 0.0135}) {
    Reset();
    if (start > 0) pc::Pause(start);
    const double before = Now();
    RetraceDelay(30);
    const double after = Now();
    EXPECT_LE(after - before, kFrame + 1e-9) << start;
    // It returns during a retrace: at (or just after) a frame's start.
    const double phase = std::fmod(after, kFrame);
    EXPECT_TRUE(phase < kFrame * 0.08 || kFrame - phase < 1e-9) << start;
  }
}

}  // namespace
