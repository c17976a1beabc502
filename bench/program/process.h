// What the kernel says about a running program: its CPU time, how often it
// has gone to sleep, and the memory that is its own.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace bench {

// Time spent running, from /proc/PID/schedstat; -1 when it cannot be read.
long long CpuNanoseconds(pid_t pid);
// Voluntary context switches (/proc/PID/status): each is a later wake-up.
long Sleeps(pid_t pid);

// In KiB. USS: the pages only this process maps (Private_Clean +
// Private_Dirty + Private_Hugetlb); PSS: those plus its share of the pages
// it maps with others (Pss). Unlike the resident high-water mark, neither
// counts the shared C library in full, nor pages it touched once and gave
// back.
struct Memory {
  long uss = 0, pss = 0;
  bool known = false;
};
// From the text of /proc/PID/smaps_rollup; not known without its fields.
Memory ParseSmapsRollup(std::string_view text);
Memory MemoryOf(pid_t pid);

}  // namespace bench
