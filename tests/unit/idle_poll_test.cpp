// How long a key poll waits: 20 ms while the polling loop does anything
// else, and until input comes once the loop has done nothing but poll twice
// in a row. The virtual clock shows each wait's length.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/pc.h"
#include "platform/test/test_backend.h"

namespace {

namespace t = pc::test;

// The clock after each of `polls` polls, with `between` done before each.
std::vector<double> PollTimes(int polls, const std::function<void()>& between) {
  std::vector<double> times;
  for (int i = 0; i < polls; ++i) {
    between();
    if (pc::KeyWaiting()) break;
    times.push_back(t::Now());
  }
  return times;
}

TEST(IdlePoll, ALoopThatOnlyPollsWaitsForTheKeyAfterTwoShortPolls) {
  t::Reset();
  t::Wait(10);
  t::Keys("x");
  const std::vector<double> times = PollTimes(10, [] {});
  ASSERT_EQ(times.size(), 2u) << "the third poll waits until the key comes";
  EXPECT_NEAR(times[0], 0.02, 1e-9);
  EXPECT_NEAR(times[1], 0.04, 1e-9);
  EXPECT_NEAR(t::Now(), 10.0, 1e-9);
  EXPECT_EQ(pc::ReadKey(), "x");
}

// Whatever the loop could notice keeps the polls short: drawing, the clock,
// the retrace port, a mouse report read.
TEST(IdlePoll, ALoopThatDoesAnythingElseKeepsPollingEvery20Ms) {
  const std::vector<std::pair<const char*, std::function<void()>>> loops = {
      {"drawing", [] { pc::PokeVideo(pc::kColourSegment, 0, 'A'); }},
      {"reading the clock", [] { (void)pc::Seconds(); }},
      {"reading the tick count", [] { (void)pc::BiosDataByte(0x6C); }},
      {"pausing", [] { pc::Pause(0); }},
  };
  for (const auto& [what, between] : loops) {
    t::Reset();
    t::Wait(10);
    t::Keys("x");
    const std::vector<double> times = PollTimes(6, between);
    ASSERT_EQ(times.size(), 6u) << what;
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.02, 1e-9) << what;
  }
}

TEST(IdlePoll, MouseReportsEndTheQuietAndShowingThePointerDoesNotBreakIt) {
  t::Reset();
  t::Wait(5);
  t::Mouse(0, 3, 4);
  t::Wait(5);
  t::Keys("x");
  int buttons = 0, x = 0, y = 0;
  const std::vector<double> times = PollTimes(20, [&] {
    pc::MouseDriverShow();
    pc::MouseDriverStatus(buttons, x, y);
    pc::MouseDriverHide();
  });
  // Two short polls, a long one to the report, two short ones after reading
  // it, a long one to the key.
  ASSERT_EQ(times.size(), 5u);
  EXPECT_NEAR(times[2], 5.0, 1e-9);
  EXPECT_NEAR(times[4], 5.04, 1e-9);
  EXPECT_NEAR(t::Now(), 10.0, 1e-9);
  EXPECT_EQ(y / 8 + 1, 3);
}

TEST(IdlePoll, ReadingAKeyWaitsForItWithoutPolling) {
  t::Reset();
  t::Wait(30);
  t::Keys("k");
  EXPECT_EQ(pc::ReadKey(), "k");
  EXPECT_NEAR(t::Now(), 30.0, 1e-9);
}

}  // namespace
