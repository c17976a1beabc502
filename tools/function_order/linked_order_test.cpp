// The built jdesk has the functions of its key paths linked next to each
// other, as tools/function_order/jdesk.order lists them. The default link
// spreads them over most of the program's text; should the order stop being
// applied (a flag dropped, another linker), only the time to answer a key
// would show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/terminal/key_path_code.h"
#include "tools/function_order/elf_symbols.h"
#include "tools/function_order/order_file.h"

namespace {

using function_order::FunctionSymbol;

// Measured on the first list: 9 in 10 of the viewer scroll's functions lie
// within 67 KB when ordered and over 516 KB as the default link leaves them,
// those of all the paths within 173 KB against 642 KB.
constexpr std::uint64_t kViewerSpanLimit = 160 * 1024;
constexpr std::uint64_t kAllSpanLimit = 320 * 1024;
// The viewer scroll's functions fill 18 pages of 4 KB and touch 21 when
// ordered; 30 when jdesk is compiled without a section for each function,
// as lld can then only move each file's code as a whole; 47 by default.
constexpr double kViewerPagesLimit = 1.4;

struct Linked {
  std::size_t listed = 0;            // names on the list
  std::size_t found = 0;             // of them, names the program defines
  std::vector<FunctionSymbol> functions;  // every function of those names
};

// Where the program has the functions that the list gives for `paths` (all
// when empty).
Linked Find(const std::vector<std::string>& paths) {
  std::ifstream in(JDESK_FUNCTION_ORDER_FILE);
  EXPECT_TRUE(in) << JDESK_FUNCTION_ORDER_FILE;
  std::unordered_map<std::string, std::vector<FunctionSymbol>> byName;
  for (const FunctionSymbol& s : function_order::ReadFunctionSymbols(JDESK_EXECUTABLE)) byName[s.name].push_back(s);
  Linked linked;
  for (const function_order::KeyPath& path : function_order::ReadOrderFile(in)) {
    if (!paths.empty() && std::find(paths.begin(), paths.end(), path.name) == paths.end()) continue;
    for (const std::string& name : path.functions) {
      ++linked.listed;
      const auto it = byName.find(name);
      if (it == byName.end()) continue;
      ++linked.found;
      linked.functions.insert(linked.functions.end(), it->second.begin(), it->second.end());
    }
  }
  return linked;
}

// A list that has lost touch with the code no longer covers the paths: it is
// to be made again (tools/function_order/README.md).
void ExpectCurrent(const Linked& linked) {
  ASSERT_GT(linked.listed, 0u) << "no such path in " << JDESK_FUNCTION_ORDER_FILE;
  EXPECT_GE(linked.found * 2, linked.listed)
      << "jdesk defines only " << linked.found << " of the " << linked.listed << " functions listed in "
      << JDESK_FUNCTION_ORDER_FILE << ": remake it with `cmake --build build --target function-order`";
}

TEST(LinkedOrder, TheViewerScrollsFunctionsLieTogether) {
  const Linked linked = Find({"viewer scroll"});
  ASSERT_NO_FATAL_FAILURE(ExpectCurrent(linked));
  // A few of the C library's functions come in files of their own with other
  // code, not in a section each, and may stay where they are.
  const auto span = function_order::SmallestSpan(linked.functions, 0.9);
  EXPECT_LE(span, kViewerSpanLimit) << "9 in 10 of the viewer scroll's " << linked.functions.size()
                                    << " functions lie over " << span / 1024 << " KB";
}

TEST(LinkedOrder, TheViewerScrollsFunctionsShareTheirPages) {
  const Linked linked = Find({"viewer scroll"});
  ASSERT_NO_FATAL_FAILURE(ExpectCurrent(linked));
  constexpr std::uint64_t kPage = 4096;
  std::uint64_t bytes = 0;
  for (const FunctionSymbol& f : linked.functions) bytes += f.size;
  const auto filled = (bytes + kPage - 1) / kPage;
  const auto touched = function_order::PagesTouched(linked.functions, kPage);
  EXPECT_LE(static_cast<double>(touched), kViewerPagesLimit * static_cast<double>(filled))
      << "the viewer scroll's functions fill " << filled << " pages and touch " << touched;
}

// jdesk fetches the code between the two markers when input arrives: the
// viewer scroll's functions have to lie there, within what it fetches.
TEST(LinkedOrder, TheCodeFetchedAtAKeyHoldsTheViewerScroll) {
  const Linked linked = Find({"viewer scroll"});
  ASSERT_NO_FATAL_FAILURE(ExpectCurrent(linked));
  std::uint64_t begin = 0, end = 0;
  for (const FunctionSymbol& s : function_order::ReadFunctionSymbols(JDESK_EXECUTABLE)) {
    if (s.name == function_order::kCodeBegin) begin = s.address;
    if (s.name == function_order::kCodeEnd) end = s.address;
  }
  ASSERT_NE(begin, 0u) << function_order::kCodeBegin << " is not in the program";
  ASSERT_GT(end, begin) << "the markers of the code fetched at a key are out of order";
  EXPECT_LE(end - begin, terminal::kMostWarmedBytes)
      << "the viewer scroll's code (" << (end - begin) / 1024 << " KB) outgrew what a key fetches";
  std::size_t inside = 0;
  for (const FunctionSymbol& f : linked.functions) inside += f.address >= begin && f.address + f.size <= end;
  EXPECT_GE(inside * 10, linked.functions.size() * 9)
      << "only " << inside << " of the viewer scroll's " << linked.functions.size()
      << " functions lie between the markers";
}

TEST(LinkedOrder, EveryKeyPathsFunctionsLieTogether) {
  const Linked linked = Find({});
  ASSERT_NO_FATAL_FAILURE(ExpectCurrent(linked));
  const auto span = function_order::SmallestSpan(linked.functions, 0.9);
  EXPECT_LE(span, kAllSpanLimit) << "9 in 10 of the key paths' " << linked.functions.size()
                                 << " functions lie over " << span / 1024 << " KB";
}

}  // namespace
