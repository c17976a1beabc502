// MoveWindow: the window follows the arrow keys within the screen, and every
// cell it uncovers gets the page image's cell back.
#include <gtest/gtest.h>

#include <string>

#include "platform/pc.h"
#include "platform/test/test_backend.h"
#include "tests/unit/support/script.h"
#include "toolkit/display/video.h"
#include "toolkit/input/move_window.h"

namespace {

namespace t = pc::test;
namespace key = pc::test::key;
using support::Times;
using support::Type;

constexpr int kRows = 11, kColumns = 30;

// A page whose every cell differs from its neighbours.
std::string PageImage() {
  std::string page(4000, '\0');
  for (int i = 0; i < 2000; ++i) {
    page[static_cast<std::size_t>(2 * i)] = static_cast<char>('!' + i % 90);
    page[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>(1 + i % 120);
  }
  return page;
}

// A saved window of 11 rows of 30 cells in the saved-area format.
std::string WindowImage() {
  std::string w = " 60";
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      w += static_cast<char>('a' + (r + c) % 26);
      w += static_cast<char>(0x80 + r);
    }
    w += static_cast<char>(255);
  }
  return w;
}

// The page image with the window over it at top, left.
std::string Expected(const std::string& page, const std::string& window, int top, int left) {
  std::string s = page;
  for (int r = 0; r < kRows; ++r)
    s.replace(CellOffset(top + r, left), 2 * kColumns, window, 3 + static_cast<std::size_t>(r) * 61, 2 * kColumns);
  return s;
}

std::string Screen() { return std::string(reinterpret_cast<const char*>(pc::TextPage()), 4000); }

class MoveWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t::Reset();
    page_ = PageImage();
    window_ = WindowImage();
    pc::WriteVideo(pc::kColourSegment, 0, Expected(page_, window_, 5, 25).data(), 4000);
  }
  // Runs the keys, then Enter; the window stands at top_, left_ afterwards.
  void Move(const std::string& keys) {
    Type(keys + key::Enter);
    MoveWindow(page_, window_, top_, left_);
  }
  std::string page_, window_;
  int top_ = 5, left_ = 25;
};

TEST_F(MoveWindowTest, EachMoveRepairsTheBackground) {
  // One step at a time in every direction, the page checked after each.
  const std::string steps[] = {key::Down, key::Right, key::Up, key::Left, key::Up, key::Up, key::Left,
                               key::Down, key::Right, key::Right, key::Down, key::Left};
  int top = 5, left = 25;
  for (const std::string& k : steps) {
    if (k == key::Down) ++top;
    if (k == key::Up) --top;
    if (k == key::Left) --left;
    if (k == key::Right) ++left;
    Move(k);
    ASSERT_EQ(top_, top);
    ASSERT_EQ(left_, left);
    ASSERT_EQ(Screen(), Expected(page_, window_, top, left)) << "after a move to " << top << "," << left;
  }
}

TEST_F(MoveWindowTest, StopsAtTheScreenEdges) {
  struct Case {
    const char* what;
    std::string keys;
    int top, left;
  };
  const Case cases[] = {
      {"Down until the bottom row is 25", Times(key::Down, 30), 15, 25},
      {"Right until the right column is 80", Times(key::Right, 60), 15, 51},
      {"Up to row 1", Times(key::Up, 30), 1, 51},
      {"Left to column 1", Times(key::Left, 60), 1, 1},
  };
  for (const Case& c : cases) {
    Move(c.keys);
    EXPECT_EQ(top_, c.top) << c.what;
    EXPECT_EQ(left_, c.left) << c.what;
    EXPECT_EQ(Screen(), Expected(page_, window_, c.top, c.left)) << c.what;
  }
}

TEST_F(MoveWindowTest, OtherKeysMoveNothingAndEscFinishes) {
  const std::string before = Screen();
  for (const std::string& k : {std::string("x"), key::F1, key::PgDn, key::Home, std::string(" "), key::Tab})
    t::Key(k);
  t::Key(key::Esc);
  MoveWindow(page_, window_, top_, left_);
  EXPECT_EQ(top_, 5);
  EXPECT_EQ(left_, 25);
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(pc::KeyWaiting());
}

TEST_F(MoveWindowTest, EnterFinishesAtOnce) {
  Type(key::Enter + key::Down);
  MoveWindow(page_, window_, top_, left_);
  EXPECT_EQ(top_, 5);
  ASSERT_TRUE(pc::KeyWaiting());  // the Down after Enter is left for the caller
  EXPECT_EQ(pc::ReadKey(), key::Down);
}

}  // namespace
