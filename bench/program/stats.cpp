#include "bench/program/stats.h"

#include <algorithm>
#include <cmath>

namespace bench {

double MedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Interval MedianInterval(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const double n = static_cast<double>(values.size());
  const double half = 0.98 * std::sqrt(n);  // 1.96 standard deviations of a binomial(n, 1/2), halved
  // 1-based ranks, as the interval is usually written.
  const double low = std::max(1.0, std::floor(n / 2 - half));
  const double high = std::min(n, std::ceil(1 + n / 2 + half));
  return {values[static_cast<std::size_t>(low) - 1], values[static_cast<std::size_t>(high) - 1]};
}

Verdict Compare(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.empty() || b.empty()) return Verdict::Level;
  const Interval x = MedianInterval(a), y = MedianInterval(b);
  if (x.high < y.low) return Verdict::Ahead;
  if (x.low > y.high) return Verdict::Behind;
  return Verdict::Level;
}

const char* VerdictName(Verdict v) {
  switch (v) {
    case Verdict::Ahead: return "ahead";
    case Verdict::Level: return "level";
    case Verdict::Behind: return "behind";
  }
  return "";
}

}  // namespace bench
