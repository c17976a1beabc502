// Counts the heap bytes a test program holds through operator new, and the
// most it ever held. Include it in exactly one file of a test executable: it
// replaces the global allocation operators.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace heapcount {

inline std::atomic<long long> g_liveBytes{0};
inline std::atomic<long long> g_peakBytes{0};
// When nonzero, the next allocation of at least this many bytes fails with
// std::bad_alloc (once), as on a machine out of memory.
inline std::atomic<std::size_t> g_failFrom{0};
inline constexpr std::size_t kHeader = alignof(std::max_align_t);

inline void* Take(std::size_t n) {
  std::size_t failFrom = g_failFrom.load();
  if (failFrom != 0 && n >= failFrom && g_failFrom.compare_exchange_strong(failFrom, 0)) throw std::bad_alloc();
  void* p = std::malloc(n + kHeader);
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  const long long live = g_liveBytes += static_cast<long long>(n);
  long long peak = g_peakBytes.load();
  while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(p) + kHeader;
}

inline void Give(void* p) noexcept {
  if (p == nullptr) return;
  char* base = static_cast<char*>(p) - kHeader;
  g_liveBytes -= static_cast<long long>(*reinterpret_cast<std::size_t*>(base));
  std::free(base);
}

inline void* TakeOrNull(std::size_t n) noexcept {
  try {
    return Take(n);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace heapcount

void* operator new(std::size_t n) { return heapcount::Take(n); }
void* operator new[](std::size_t n) { return heapcount::Take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return heapcount::TakeOrNull(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return heapcount::TakeOrNull(n); }
void operator delete(void* p) noexcept { heapcount::Give(p); }
void operator delete[](void* p) noexcept { heapcount::Give(p); }
void operator delete(void* p, std::size_t) noexcept { heapcount::Give(p); }
void operator delete[](void* p, std::size_t) noexcept { heapcount::Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { heapcount::Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { heapcount::Give(p); }
