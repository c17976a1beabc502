// The driver's arithmetic on key times. A run's few hundred keys on a
// machine whose wake-ups vary by tens of microseconds put a median a few
// hundredths away from where the next run puts it, so two medians are
// compared with their spread: each median's 95% interval from the order of
// its own samples (no assumption about their distribution), and a program
// is ahead or behind another only when the two intervals do not overlap.
#pragma once

#include <vector>

namespace bench {

// 0 for no values.
double MedianOf(std::vector<double> values);

struct Interval {
  double low = 0, high = 0;
};
// The values of ranks n/2 -+ 0.98 sqrt(n) (the binomial interval of the
// median at 95%); the whole range for a handful of values, (0, 0) for none.
Interval MedianInterval(std::vector<double> values);

enum class Verdict { Ahead, Level, Behind };
// Lower is better: `a` is ahead of `b` when a's interval lies wholly below
// b's, behind when wholly above, level otherwise (and without samples).
Verdict Compare(const std::vector<double>& a, const std::vector<double>& b);
const char* VerdictName(Verdict v);

}  // namespace bench
