// The curtain and doors effects, frame by frame (through the frame recorder
// of toolkit/display/transition_frames.h).
#include <gtest/gtest.h>

#include "platform/pc.h"
#include "platform/test/test_backend.h"
#include "toolkit/display/transition_frames.h"
#include "toolkit/display/transitions.h"

namespace {

// Every cell names its row and column: character 'A' + row - 1, attribute
// column + seed, so that any misplaced cell is caught.
std::string Image(std::uint8_t seed) {
  std::string image(4000, '\0');
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      image[static_cast<std::size_t>((r * 80 + c) * 2)] = static_cast<char>('A' + r);
      image[static_cast<std::size_t>((r * 80 + c) * 2 + 1)] = static_cast<char>(seed + c);
    }
  return image;
}

std::string Row(const std::string& image, int row) { return image.substr(static_cast<std::size_t>((row - 1) * 160), 160); }
std::string Cells(const std::string& image, int row, int c1, int c2) {
  return image.substr(static_cast<std::size_t>(((row - 1) * 80 + c1 - 1) * 2), static_cast<std::size_t>((c2 - c1 + 1) * 2));
}
std::string Page() { return std::string(reinterpret_cast<const char*>(pc::TextPage()), pc::kPageBytes); }
void SetPage(const std::string& image) { pc::WriteVideo(pc::kColourSegment, 0, image.data(), 4000); }
// Row and column of the first cell where two images differ, "" when equal
// (keeps failure messages short).
std::string Difference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "first difference at row " + std::to_string(i / 160 + 1) + ", column " + std::to_string(i % 160 / 2 + 1);
}

class Transitions : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::test::Reset();
    transition_test::RecordFrames(true);
  }
  void TearDown() override { transition_test::RecordFrames(false); }
  const std::string old_ = Image(0x10);
  const std::string image_ = Image(0x80);
};

TEST_F(Transitions, CurtainClosesFromTopAndBottomInThirteenSteps) {
  SetPage(old_);
  pc::SetCursorPosition(7, 33);
  CurtainClose(image_);
  const auto& frames = transition_test::Frames();
  ASSERT_EQ(frames.size(), 13u);
  // Step 1: row 1 shows image row 13, row 25 image row 14; the rest is old.
  EXPECT_EQ(Row(frames[0], 1), Row(image_, 13));
  EXPECT_EQ(Row(frames[0], 25), Row(image_, 14));
  for (int r = 2; r <= 24; ++r) EXPECT_EQ(Row(frames[0], r), Row(old_, r)) << r;
  // Step 12: rows 1-12 show image rows 2-13, rows 14-25 image rows 14-25,
  // row 13 is still the old one.
  for (int r = 1; r <= 12; ++r) EXPECT_EQ(Row(frames[11], r), Row(image_, r + 1)) << r;
  EXPECT_EQ(Row(frames[11], 13), Row(old_, 13));
  for (int r = 14; r <= 25; ++r) EXPECT_EQ(Row(frames[11], r), Row(image_, r)) << r;
  EXPECT_EQ(Difference(frames[12], image_), "");
  EXPECT_EQ(Difference(Page(), image_), "");
  int row = 0, column = 0;
  pc::GetCursorPosition(row, column);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(column, 33);
}

// Each step is presented and lasts about one display frame, whether the
// curtain starts inside a retrace (its delay then returns at once) or not.
TEST_F(Transitions, CurtainPresentsEachStepAndTakesAFrameForIt) {
  for (double offset : {0.0, 0.005}) {
    pc::test::Reset();
    transition_test::RecordFrames(true);
    SetPage(old_);
    pc::Pause(offset);
    const int presents = pc::test::PresentCount();
    const double start = pc::test::Now();
    CurtainClose(image_);
    EXPECT_GE(pc::test::PresentCount() - presents, 13) << offset;
    EXPECT_GE(pc::test::Now() - start, 12.0 / 70) << offset;
    EXPECT_LE(pc::test::Now() - start, 14.0 / 70) << offset;
  }
}

TEST_F(Transitions, DoorsOpenFromTheMiddleInFortyFrames) {
  SetPage(old_);
  DoorsOpen(image_);
  const auto& frames = transition_test::Frames();
  ASSERT_EQ(frames.size(), 40u);
  EXPECT_EQ(Difference(frames[0], old_), "");
  for (int r = 1; r <= 25; ++r) {
    // k = 1: only the old middle columns remain, at columns 1 and 80.
    EXPECT_EQ(Cells(frames[39], r, 1, 1), Cells(old_, r, 40, 40)) << r;
    EXPECT_EQ(Cells(frames[39], r, 80, 80), Cells(old_, r, 41, 41)) << r;
    EXPECT_EQ(Cells(frames[39], r, 2, 79), Cells(image_, r, 2, 79)) << r;
    // k = 30 (frame 11): old columns 11-40 at 1-30, the image at 31-50,
    // old columns 41-70 at 51-80.
    EXPECT_EQ(Cells(frames[10], r, 1, 30), Cells(old_, r, 11, 40)) << r;
    EXPECT_EQ(Cells(frames[10], r, 31, 50), Cells(image_, r, 31, 50)) << r;
    EXPECT_EQ(Cells(frames[10], r, 51, 80), Cells(old_, r, 41, 70)) << r;
  }
  EXPECT_EQ(Difference(Page(), image_), "");
}

TEST_F(Transitions, DoorsArePacedAtTheDisplayFrameRate) {
  SetPage(old_);
  const std::size_t pauses = pc::test::Pauses().size();
  DoorsOpen(image_);
  ASSERT_EQ(pc::test::Pauses().size() - pauses, 40u);
  for (std::size_t i = pauses; i < pc::test::Pauses().size(); ++i) EXPECT_DOUBLE_EQ(pc::test::Pauses()[i], 1.0 / 70);
}

// The doors slide: an equal image shows no change where each row is one
// repeated cell, as on the blank and ruled rows of a card screen.
TEST_F(Transitions, DoorsOverAnEqualImageOfUniformRowsShowNoChange) {
  std::string uniform(4000, '\0');
  for (int i = 0; i < 4000; i += 2) {
    uniform[static_cast<std::size_t>(i)] = static_cast<char>(i / 160 % 2 ? 0xC4 : ' ');
    uniform[static_cast<std::size_t>(i + 1)] = static_cast<char>(0x17 + i / 160);
  }
  SetPage(uniform);
  DoorsOpen(uniform);
  ASSERT_EQ(transition_test::Frames().size(), 40u);
  for (const std::string& frame : transition_test::Frames()) EXPECT_EQ(Difference(frame, uniform), "");
}

TEST_F(Transitions, BothEffectsLeaveExactlyTheImageInEveryVideoMode) {
  for (int mode : {3, 7}) {
    for (int effect = 0; effect < 2; ++effect) {
      pc::test::Reset(mode == 7 ? pc::core::Adapter::VgaMono : pc::core::Adapter::VgaColour);
      SetPage(old_);
      if (effect == 0) CurtainClose(image_);
      else DoorsOpen(image_);
      EXPECT_EQ(Difference(Page(), image_), "") << mode << "/" << effect;
    }
  }
}

TEST_F(Transitions, AShortImageIsCompletedWithZeroCells) {
  SetPage(old_);
  DoorsOpen(image_.substr(0, 1000));
  EXPECT_EQ(Difference(Page(), image_.substr(0, 1000) + std::string(3000, '\0')), "");
  SetPage(old_);
  CurtainClose(image_ + "extra");
  EXPECT_EQ(Difference(Page(), image_), "");
}

}  // namespace
