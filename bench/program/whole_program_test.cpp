// The driver's own parts: the floor for bytes, the screen model it reads
// screens from, the comparison of medians and the reading of memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/program/process.h"
#include "bench/program/screen_model.h"
#include "bench/program/stats.h"

namespace {

TEST(BytesFloor, CountsTheGlyphsOfTheCellsThatLookDifferent) {
  const struct {
    const char *first, *then;
    std::size_t bytes;
    const char* what;
  } cases[] = {
      {"", "AB", 2, "two letters"},
      {"", "\xe2\x94\x80", 3, "a box-drawing line is three bytes of UTF-8"},
      {"", "\x1b[44m \x1b[m", 1, "a blank that only changes colour"},
      {"", "\x1b[31m \x1b[m", 0, "a blank whose invisible foreground changes"},
      {"", "\x1b[4m \x1b[m", 1, "an underlined blank shows its pen"},
      {"AB", "\x1b[HAB", 0, "the same cells written again"},
      {"AB", "\x1b[H\x1b[1mA", 1, "only the bold A"},
      {"A", "\x1b[H\x1b[2J\x1b[25;80HZ", 2, "the A erased and a Z in the last cell"},
  };
  for (const auto& c : cases) {
    bench::ScreenModel model(25, 80);
    model.Feed(c.first);
    const bench::Snapshot before = model.Take();
    model.Feed(c.then);
    EXPECT_EQ(bench::ChangedCellBytes(before, model.Take()), c.bytes) << c.what;
  }
}

TEST(ScreenModel, AnswersKeysAsTheTerminalSendsThemInTheProgramsModes) {
  bench::ScreenModel model(25, 80);
  EXPECT_EQ(model.KeyBytes(bench::Key::Down), "\x1b[B");
  model.Feed("\x1b[?1h");  // application cursor keys, as smkx asks
  EXPECT_EQ(model.KeyBytes(bench::Key::Down), "\x1bOB");
  EXPECT_EQ(model.KeyBytes(bench::Key::Enter), "\r");
  EXPECT_EQ(model.KeyBytes(bench::Key::Esc), "\x1b");
}

std::vector<double> OneTo(int n) {
  std::vector<double> v;
  for (int i = n; i >= 1; --i) v.push_back(i);  // in reverse: the order must not matter
  return v;
}

TEST(Stats, MediansAndTheirIntervals) {
  EXPECT_EQ(bench::MedianOf({}), 0);
  EXPECT_EQ(bench::MedianOf({3, 1, 2}), 2);
  EXPECT_EQ(bench::MedianOf({4, 1, 3, 2}), 2.5);
  const struct {
    int n;
    double low, high;
  } intervals[] = {{100, 40, 61}, {400, 180, 221}, {5, 1, 5}, {1, 1, 1}};  // the published ranks for 100
  for (const auto& c : intervals) {
    const bench::Interval i = bench::MedianInterval(OneTo(c.n));
    EXPECT_EQ(i.low, c.low) << c.n << " values";
    EXPECT_EQ(i.high, c.high) << c.n << " values";
  }
}

TEST(Stats, MediansAreLevelUnlessTheirIntervalsPartCompany) {
  std::vector<double> base = OneTo(200), near = base, far = base;
  for (double& v : near) v += 5;  // 5% of the median: inside its interval (ranks 86-115)
  for (double& v : far) v += 40;
  EXPECT_EQ(bench::Compare(base, near), bench::Verdict::Level);
  EXPECT_EQ(bench::Compare(near, base), bench::Verdict::Level);
  EXPECT_EQ(bench::Compare(base, far), bench::Verdict::Ahead);
  EXPECT_EQ(bench::Compare(far, base), bench::Verdict::Behind);
  EXPECT_EQ(bench::Compare({}, base), bench::Verdict::Level) << "no samples, no verdict";
}

TEST(Memory, ReadsUniqueAndProportionalMemory) {
  const char* rollup =
      "55f4b7bf3000-7ffc8d063000 ---p 00000000 00:00 0                          [rollup]\n"
      "Rss:                1616 kB\n"
      "Pss:                 457 kB\n"
      "Pss_Dirty:           112 kB\n"
      "Pss_Anon:            112 kB\n"
      "Pss_File:            345 kB\n"
      "Shared_Clean:       1428 kB\n"
      "Private_Clean:        76 kB\n"
      "Private_Dirty:       112 kB\n"
      "Private_Hugetlb:       4 kB\n"
      "Swap:                  0 kB\n";
  const bench::Memory m = bench::ParseSmapsRollup(rollup);
  EXPECT_TRUE(m.known);
  EXPECT_EQ(m.uss, 76 + 112 + 4);
  EXPECT_EQ(m.pss, 457) << "Pss alone, not its Pss_ parts";
  EXPECT_FALSE(bench::ParseSmapsRollup("").known);

  const bench::Memory self = bench::MemoryOf(::getpid());
  EXPECT_TRUE(self.known);
  EXPECT_GT(self.uss, 0);
  EXPECT_GE(self.pss, self.uss) << "a process's share of its pages includes all of its own";
}

}  // namespace
