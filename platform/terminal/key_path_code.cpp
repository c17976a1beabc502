#include "platform/terminal/key_path_code.h"

#include <algorithm>
#include <cstdint>

// Distinct bodies, so that no pass folds the two into one function; never
// inlined, so that each keeps its own place in the text.
extern "C" __attribute__((noinline, used)) int jdesk_key_path_code_begin() { return 1; }
extern "C" __attribute__((noinline, used)) int jdesk_key_path_code_end() { return 2; }

namespace terminal {
namespace {

// Far more than the viewer scroll's functions fill: markers further apart
// than this were not placed by the function order.
constexpr std::uintptr_t kMostPlausibleSpan = 512 * 1024;
constexpr std::size_t kLine = 64;

}  // namespace

void WarmKeyPathCode() {
  const auto first = reinterpret_cast<std::uintptr_t>(&jdesk_key_path_code_begin);
  const auto last = reinterpret_cast<std::uintptr_t>(&jdesk_key_path_code_end);
  if (last <= first || last - first > kMostPlausibleSpan) return;
  const auto* begin = reinterpret_cast<const char*>(first);
  const std::size_t size = std::min<std::size_t>(last - first, kMostWarmedBytes);
  // Read prefetches into the second level (T1), which serves instruction
  // fetches; they cannot fault.
  for (std::size_t offset = 0; offset < size; offset += kLine) __builtin_prefetch(begin + offset, 0, 2);
}

}  // namespace terminal
