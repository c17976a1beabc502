#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/backend.h"
#include "platform/pc.h"
#include "platform/test/test_backend.h"
#include "toolkit/input/frames.h"

namespace {

using namespace pc::test;

std::string Page() { return std::string(reinterpret_cast<const char*>(pc::TextPage()), pc::kPageBytes); }

void FillPage() {
  std::uint8_t* page = pc::TextPage();
  for (int i = 0; i < pc::kPageBytes; i += 2) {
    page[i] = static_cast<std::uint8_t>('A' + (i / 2) % 47);
    page[i + 1] = static_cast<std::uint8_t>(0x10 + (i / 2) % 200);
  }
}

TEST(DrawBox, InfoWindowTopLineCentresTheFramedTitleInExactlyThirtyColumns) {
  Reset();
  FillPage();
  const std::string title(22, 'T');
  DrawBox(title, 5, 25, 15, 54, 31, 0, 1);
  // Inner width 28, framed title 24 columns: P = 2, one run each side.
  EXPECT_EQ(RowText(5, 25, 54), "\xDA\xC4\xB4 " + title + " \xC3\xC4\xBF");
  EXPECT_NE(CharAt(5, 55), 0xBF);
  EXPECT_EQ(CharAt(5, 24), 'A' + ((4 * 80 + 23) % 47));  // untouched
  for (int c = 25; c <= 54; ++c) EXPECT_EQ(AttrAt(5, c), 31) << c;
  EXPECT_EQ(RowText(6, 25, 54), "\xB3" + std::string(28, ' ') + "\xB3");
  EXPECT_EQ(RowText(15, 25, 54), "\xC0" + std::string(28, '\xC4') + "\xD9");
  EXPECT_NE(AttrAt(16, 27), 7);  // no shadow
  EXPECT_NE(AttrAt(10, 55), 7);
}

TEST(DrawBox, AnOddSpareCountPutsTheLongerRunOnTheRight) {
  Reset();
  DrawBox("ab", 1, 1, 3, 12, 48, 0, 1);  // inner 10, framed 4: P = 4
  EXPECT_EQ(RowText(1, 1, 12), "\xDA\xC4\xC4\xB4 ab \xC3\xC4\xC4\xBF");
  DrawBox("abc", 1, 1, 3, 12, 48, 0, 1);  // P = 3: 1 left, 2 right
  EXPECT_EQ(RowText(1, 1, 12), "\xDA\xC4\xB4 abc \xC3\xC4\xC4\xBF");
}

struct Style {
  int style;
  std::string corners;  // top left, top right, bottom left, bottom right, horizontal, vertical
};
std::ostream& operator<<(std::ostream& o, const Style& s) { return o << s.style; }

class FrameStyles : public ::testing::TestWithParam<Style> {};

TEST_P(FrameStyles, UseTheirCharacters) {
  Reset();
  DrawBox("", 2, 3, 6, 10, 0x1F, 0, GetParam().style);
  const std::string& k = GetParam().corners;
  EXPECT_EQ(CharAt(2, 3), static_cast<std::uint8_t>(k[0]));
  EXPECT_EQ(CharAt(2, 10), static_cast<std::uint8_t>(k[1]));
  EXPECT_EQ(CharAt(6, 3), static_cast<std::uint8_t>(k[2]));
  EXPECT_EQ(CharAt(6, 10), static_cast<std::uint8_t>(k[3]));
  EXPECT_EQ(CharAt(2, 5), static_cast<std::uint8_t>(k[4]));
  EXPECT_EQ(CharAt(6, 5), static_cast<std::uint8_t>(k[4]));
  EXPECT_EQ(CharAt(4, 3), static_cast<std::uint8_t>(k[5]));
  EXPECT_EQ(CharAt(4, 10), static_cast<std::uint8_t>(k[5]));
  EXPECT_EQ(CharAt(4, 6), ' ');
  EXPECT_EQ(AttrAt(4, 6), 0x1F);
}

INSTANTIATE_TEST_SUITE_P(All, FrameStyles,
                         ::testing::Values(Style{1, "\xDA\xBF\xC0\xD9\xC4\xB3"}, Style{2, "\xC9\xBB\xC8\xBC\xCD\xBA"},
                                           Style{3, "\xD5\xB8\xD4\xBE\xCD\xB3"}, Style{4, "\xD6\xB7\xD3\xBD\xC4\xBA"},
                                           Style{0, "      "}, Style{9, "      "}));

TEST(FrameStyleChars, GiveTheTitleJoints) {
  EXPECT_EQ(FrameStyleChars(1).titleLeft, 180);
  EXPECT_EQ(FrameStyleChars(1).titleRight, 195);
  EXPECT_EQ(FrameStyleChars(2).titleLeft, 181);
  EXPECT_EQ(FrameStyleChars(3).titleRight, 198);
  EXPECT_EQ(FrameStyleChars(4).titleLeft, 180);
  EXPECT_EQ(FrameStyleChars(7).titleLeft, 32);
}

TEST(DrawBox, MainMenuTitleBoxShadowDarkensTheCellsRightAndBelowKeepingTheirCharacters) {
  Reset();
  FillPage();
  const std::string before = Page();
  DrawBox("", 1, 2, 3, 54, 48, 1, 1);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool inBox = r <= 3 && c >= 2 && c <= 54;
      const bool shadow = (r >= 2 && r <= 4 && (c == 55 || c == 56)) || (r == 4 && c >= 4 && c <= 55);
      const std::size_t at = static_cast<std::size_t>(((r - 1) * 80 + c - 1) * 2);
      if (inBox) continue;
      EXPECT_EQ(static_cast<char>(CharAt(r, c)), before[at]) << r << "," << c;
      if (shadow) {
        EXPECT_EQ(AttrAt(r, c), 7) << r << "," << c;
      } else {
        EXPECT_EQ(static_cast<char>(AttrAt(r, c)), before[at + 1]) << r << "," << c;
      }
    }
  }
}

TEST(SaveScreenArea, WithShadowKeepsTwoMoreColumnsAndOneMoreRow) {
  Reset();
  FillPage();
  std::string buffer;
  SaveScreenArea(buffer, 4, 2, 10, 20, 1);
  ASSERT_EQ(buffer.size(), 347u);
  EXPECT_EQ(buffer.substr(0, 3), " 42");
  const std::string page = Page();
  for (int k = 0; k < 8; ++k) {
    const std::size_t row = 3 + static_cast<std::size_t>(k) * 43;
    EXPECT_EQ(buffer.substr(row, 42), page.substr(static_cast<std::size_t>((3 + k) * 160 + 2), 42)) << k;
    EXPECT_EQ(static_cast<unsigned char>(buffer[row + 42]), 255) << k;
  }
  SaveScreenArea(buffer, 4, 2, 10, 20, 0);
  EXPECT_EQ(buffer.size(), 3u + 7u * 39u);
  EXPECT_EQ(buffer.substr(0, 3), " 38");
  SaveScreenArea(buffer, 1, 1, 25, 80, 0);
  EXPECT_EQ(buffer.substr(0, 3), "160");
}

TEST(RestoreScreenArea, AfterDrawingRemovesBoxAndShadowCompletely) {
  Reset();
  FillPage();
  const std::string before = Page();
  std::string buffer;
  SaveScreenArea(buffer, 4, 2, 10, 20, 1);
  DrawBox("Title", 4, 2, 10, 20, 0x4E, 1, 2);
  EXPECT_NE(Page(), before);
  RestoreScreenArea(buffer, 4, 2);
  EXPECT_EQ(Page(), before);
}

TEST(RestoreScreenArea, RestoresEveryOneOfIdenticalRows) {
  Reset();
  std::uint8_t* page = pc::TextPage();
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      page[(r * 80 + c) * 2] = static_cast<std::uint8_t>('a' + c % 26);
      page[(r * 80 + c) * 2 + 1] = 0x1E;
    }
  const std::string before = Page();
  std::string buffer;
  SaveScreenArea(buffer, 3, 5, 12, 30, 0);
  DrawBox("", 3, 5, 12, 30, 0x70, 0, 1);
  RestoreScreenArea(buffer, 3, 5);
  EXPECT_EQ(Page(), before);
}

TEST(RestoreScreenArea, WritesTheAreaAtTheGivenCorner) {
  Reset();
  FillPage();
  std::string buffer;
  SaveScreenArea(buffer, 2, 2, 3, 4, 0);
  const std::string top = RowText(2, 2, 4), next = RowText(3, 2, 4);
  RestoreScreenArea(buffer, 10, 50);
  EXPECT_EQ(RowText(10, 50, 52), top);
  EXPECT_EQ(RowText(11, 50, 52), next);
  EXPECT_EQ(AttrAt(10, 50), AttrAt(2, 2));
}

TEST(RestoreScreenArea, IgnoresABrokenBuffer) {
  Reset();
  FillPage();
  const std::string before = Page();
  RestoreScreenArea("", 1, 1);
  RestoreScreenArea("  0", 1, 1);
  RestoreScreenArea("abc\x01\x02", 1, 1);
  EXPECT_EQ(Page(), before);
}

TEST(TextPageSegment, FollowsTheCrtControllerPort) {
  Reset(pc::core::Adapter::VgaColour);
  EXPECT_EQ(TextPageSegment(), 0xB800);
  Reset(pc::core::Adapter::VgaMono);
  EXPECT_EQ(TextPageSegment(), 0xB000);
  Reset(pc::core::Adapter::Mda);
  EXPECT_EQ(TextPageSegment(), 0xB000);
}

TEST(SaveScreenArea, WorksOnAMonochromeDisplay) {
  Reset(pc::core::Adapter::VgaMono);
  FillPage();
  const std::string before = Page();
  std::string buffer;
  SaveScreenArea(buffer, 5, 5, 9, 30, 1);
  DrawBox("", 5, 5, 9, 30, 0x70, 1, 1);
  RestoreScreenArea(buffer, 5, 5);
  EXPECT_EQ(Page(), before);
}

}  // namespace
