/*
 * Checks the lowest platform layer: code page conversion, the text page, the mouse and port calls,
 * and the scripted test backend. Each test that touches the machine calls Reset first, drives it
 * through the pc calls and reads the result back. Time is the backend's own clock, so a pause
 * advances Now instead of sleeping.
 */
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/pc.h"
#include "platform/test/test_backend.h"

namespace {

TEST(Cp437Literal, ConvertsBoxDrawingAndShadesAtCompileTime) {
  constexpr std::string_view s = "░▒▓ @R ┌─┐ ↑↓↔"_cp;
  const std::string expected = {'\xB0', '\xB1', '\xB2', ' ', '@', 'R', ' ', '\xDA', '\xC4', '\xBF', ' ', 24, 25, 29};
  EXPECT_EQ(std::string(s), expected);
}

TEST(Cp437Table, RoundTripsEveryPrintableCode) {
  for (int c = 1; c < 255; ++c) {
    if (c == 32) continue;
    EXPECT_EQ(cp437::FromUnicode(cp437::kToUnicode[c]), c) << c;
  }
}

TEST(VideoMemory, BothSegmentsAddressThePageAndNothingOutsideIsTouched) {
  pc::test::Reset();
  pc::PokeVideo(0xB800, 0, 'A');
  EXPECT_EQ(pc::PeekVideo(0xB000, 0), 'A');
  // The page is 80 * 25 cells of 2 bytes, offsets 0 to 3999, so 4000 is the first one past it. The
  // write at 3998 below keeps only two of its four bytes.
  pc::PokeVideo(0xB800, 4000, 'X');
  pc::PokeVideo(0xA000, 2, 'X');
  EXPECT_EQ(pc::PeekVideo(0xB800, 4000), 0);
  EXPECT_EQ(pc::PeekVideo(0xB800, 2), 0);
  std::uint8_t big[5000];
  pc::WriteVideo(0xB800, 3998, "ZZZZ", 4);
  pc::ReadVideo(0xB800, 3998, big, 4);
  EXPECT_EQ(big[0], 'Z');
  EXPECT_EQ(big[2], 0);
}

TEST(TestBackend, PausesAreRecordedAndTakeNoRealTime) {
  pc::test::Reset();
  pc::Pause(0.25);
  pc::Pause(0.2);
  ASSERT_EQ(pc::test::Pauses().size(), 2u);
  EXPECT_DOUBLE_EQ(pc::test::Pauses()[0], 0.25);
  EXPECT_NEAR(pc::test::Now(), 0.45, 1e-9);
}

TEST(TestBackend, KeysTypedDuringAPauseAreKeptInOrder) {
  pc::test::Reset();
  pc::test::Wait(0.1);
  pc::test::Keys("ab");
  pc::test::Key(pc::test::key::Down);
  pc::Pause(0.5);
  EXPECT_EQ(pc::ReadKey(), "a");
  EXPECT_EQ(pc::ReadKey(), "b");
  EXPECT_EQ(pc::ReadKey(), pc::test::key::Down);
  EXPECT_THROW(pc::ReadKey(), pc::test::ScriptEnd);
}

TEST(MouseDriver, PressAndReleaseArrivingTogetherStillMakeAClick) {
  pc::test::Reset();
  // Reports carry row and column from 1, while the driver answers in steps of 8 per cell: x = (10
  // - 1) * 8 = 72, y = (5 - 1) * 8 = 32.
  pc::core::PushMouseReport(1, 5, 10);
  pc::core::PushMouseReport(0, 5, 10);
  int b, x, y;
  pc::MouseDriverStatus(b, x, y);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(x, 72);
  EXPECT_EQ(y, 32);
  pc::MouseDriverStatus(b, x, y);
  EXPECT_EQ(b, 0);
}

TEST(Console, ColourSevenOnNineClearsWithBit7Set) {
  pc::test::Reset();
  pc::SetColour(7, 9);
  pc::ClearScreen();
  // Background 9 * 16 plus foreground 7 is 0x97.
  EXPECT_EQ(pc::test::AttrAt(1, 1), 0x97);
  EXPECT_EQ(pc::test::CharAt(25, 80), ' ');
}

TEST(Ports, RetraceBitIsSetAtTheStartOfEachFrame) {
  pc::test::Reset();
  const double start = pc::test::Now();
  int reads = 0;
  while ((pc::InPort(0x3DA) & 8) == 0) ++reads;
  EXPECT_LE(pc::test::Now() - start, 1.0 / 70 + 1e-9);
}

}  // namespace
