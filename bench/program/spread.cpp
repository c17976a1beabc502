#include "bench/program/spread.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace bench {

double MedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Percentile99Of(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

Interval RatioInterval(const std::vector<double>& a, const std::vector<double>& b,
                       double (*statistic)(std::vector<double>), int resamples) {
  if (a.empty() || b.empty() || resamples <= 0) return {};
  std::mt19937_64 random(20261230);
  auto resampled = [&](const std::vector<double>& from) {
    std::uniform_int_distribution<std::size_t> pick(0, from.size() - 1);
    std::vector<double> out(from.size());
    for (double& v : out) v = from[pick(random)];
    return statistic(std::move(out));
  };
  std::vector<double> ratios;
  ratios.reserve(static_cast<std::size_t>(resamples));
  for (int i = 0; i < resamples; ++i) {
    const double top = resampled(a), bottom = resampled(b);
    if (bottom > 0) ratios.push_back(top / bottom);
  }
  if (ratios.empty()) return {};
  std::sort(ratios.begin(), ratios.end());
  auto at = [&](double share) {
    const auto k = static_cast<std::size_t>(share * static_cast<double>(ratios.size() - 1) + 0.5);
    return ratios[k];
  };
  return {at(0.025), at(0.975)};
}

}  // namespace bench
