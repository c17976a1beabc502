// How much a ratio of two programs' key times can be trusted. One run's
// samples are a few hundred keys on a machine whose wake-ups vary by tens
// of microseconds, so a median 1% above the peer's is no finding. The
// samples are resampled (a bootstrap) to give the interval in which the
// ratio would fall in 95 of 100 runs like this one; a figure is behind its
// peer only when the whole interval is above 1.
#pragma once

#include <vector>

namespace bench {

struct Interval {
  double low = 0, high = 0;
};

// The median and the 99th percentile (nearest rank) of `values`; 0 for none.
double MedianOf(std::vector<double> values);
double Percentile99Of(std::vector<double> values);

// The 95% interval of statistic(a) / statistic(b), from `resamples`
// resamples of each (with replacement, from a fixed seed, so that a run's
// report can be made again). Empty (0, 0) when either has no samples or b's
// statistic is 0.
Interval RatioInterval(const std::vector<double>& a, const std::vector<double>& b,
                       double (*statistic)(std::vector<double>), int resamples = 2000);

}  // namespace bench
