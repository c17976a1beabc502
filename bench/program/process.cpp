/*
 * Reads one process's CPU time, sleep count and memory from its text files under /proc. Nothing is
 * cached, so a figure over a stretch of time takes two readings and their difference.
 */
#include "bench/program/process.h"

#include <fstream>
#include <iterator>
#include <string>

namespace bench {
namespace {

std::string ReadProc(pid_t pid, const char* file) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

long long CpuNanoseconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  return in >> ns ? ns : -1;
}

long Sleeps(pid_t pid) {
  const std::string status = ReadProc(pid, "status");
  // The leading newline ties the match to the start of a line; without it the search could also
  // hit "nonvoluntary_ctxt_switches:".
  const std::string name = "\nvoluntary_ctxt_switches:";
  const std::size_t at = status.find(name);
  return at == std::string::npos ? 0 : std::stol(status.substr(at + name.size()));
}

Memory ParseSmapsRollup(std::string_view text) {
  Memory m;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    // Whole names are compared, so fields such as Pss_Anon are not added to Pss. Private_Clean 100
    // and Private_Dirty 40 give a USS of 140.
    long* sum = name == "Pss" ? &m.pss
                : name == "Private_Clean" || name == "Private_Dirty" || name == "Private_Hugetlb" ? &m.uss
                                                                                                 : nullptr;
    if (sum == nullptr) continue;
    *sum += std::stol(std::string(line.substr(colon + 1)));  // "   1616 kB"
    m.known = true;
  }
  return m;
}

Memory MemoryOf(pid_t pid) { return ParseSmapsRollup(ReadProc(pid, "smaps_rollup")); }

}  // namespace bench
