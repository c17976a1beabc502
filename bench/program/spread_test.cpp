// The driver's verdict on a key time: a ratio above 1 counts as behind only
// when the run's samples cannot put it at or below 1.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bench/program/spread.h"

namespace {

using bench::Interval;
using bench::MedianOf;
using bench::Percentile99Of;
using bench::RatioInterval;

// Key times like a run's: `n` samples around `centre` seconds, spread by
// `spread` of it, from seed `seed`.
std::vector<double> Keys(double centre, double spread, int n, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(centre, centre * spread);
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(noise(random));
  return v;
}

TEST(Spread, MedianAndPercentileOfSmallTables) {
  struct Case {
    std::vector<double> values;
    double median, p99;
  };
  std::vector<double> hundred, twoHundred;
  for (int i = 1; i <= 100; ++i) hundred.push_back(i);
  for (int i = 1; i <= 200; ++i) twoHundred.push_back(i);
  const Case cases[] = {
      {{}, 0, 0}, {{5}, 5, 5}, {{3, 1, 2}, 2, 3}, {{4, 1, 3, 2}, 2.5, 4}, {hundred, 50.5, 99}, {twoHundred, 100.5, 198},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(MedianOf(c.values), c.median) << c.values.size() << " values";
    EXPECT_DOUBLE_EQ(Percentile99Of(c.values), c.p99) << c.values.size() << " values";
  }
}

TEST(Spread, ARatioWithinTheNoiseIsNotBehind) {
  // 1% slower with a spread of 10%, as a scroll key against less.
  const auto jdesk = Keys(0.000323, 0.10, 198, 1), peer = Keys(0.000320, 0.10, 198, 2);
  const Interval i = RatioInterval(jdesk, peer, MedianOf);
  EXPECT_LT(i.low, 1.0);
  EXPECT_GT(i.high, 1.0);
  EXPECT_LT(i.high - i.low, 0.1) << "so wide an interval would hide a real difference";
}

TEST(Spread, AClearDifferenceIsOutsideTheInterval) {
  const auto slow = Keys(0.000360, 0.10, 198, 3), fast = Keys(0.000320, 0.10, 198, 4);
  const Interval behind = RatioInterval(slow, fast, MedianOf);
  EXPECT_GT(behind.low, 1.0);
  EXPECT_LT(behind.low, 1.125);
  EXPECT_GT(behind.high, 1.125);
  const Interval ahead = RatioInterval(fast, slow, MedianOf);
  EXPECT_LT(ahead.high, 1.0);
  // The 99th percentile rests on the few slowest keys: its interval is wider.
  const Interval tail = RatioInterval(slow, fast, Percentile99Of);
  EXPECT_GT(tail.high - tail.low, behind.high - behind.low);
}

TEST(Spread, TheSameSamplesGiveTheSameIntervalAndNoneWithoutSamples) {
  const auto a = Keys(0.001, 0.2, 50, 5), b = Keys(0.001, 0.2, 50, 6);
  const Interval first = RatioInterval(a, b, MedianOf), again = RatioInterval(a, b, MedianOf);
  EXPECT_EQ(first.low, again.low);
  EXPECT_EQ(first.high, again.high);
  const Interval none = RatioInterval({}, b, MedianOf);
  EXPECT_EQ(none.high, 0);
  const Interval zero = RatioInterval(a, {0, 0, 0}, MedianOf);
  EXPECT_EQ(zero.high, 0);
}

}  // namespace
