// The parts of the symbol order's generator and test: reading callgrind
// profiles, the order file, and the functions of a linked program.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tools/function_order/callgrind_profile.h"
#include "tools/function_order/elf_symbols.h"
#include "tools/function_order/order_file.h"

// Two functions of this program's own, to be found in its symbol table.
extern "C" __attribute__((noinline, used)) int function_order_probe_one(int x) { return x * 3 + 1; }
extern "C" __attribute__((noinline, used)) int function_order_probe_two(int x) { return x * 5 - 2; }

namespace {

using function_order::FunctionCost;
using function_order::FunctionSymbol;

std::vector<FunctionCost> Profile(const std::string& text) {
  std::istringstream in(text);
  return function_order::ReadCallgrindProfile(in);
}

const FunctionCost* Named(const std::vector<FunctionCost>& functions, const std::string& name) {
  for (const FunctionCost& f : functions)
    if (f.name == name) return &f;
  return nullptr;
}

// As callgrind writes it: names compressed to ids after their first use,
// relative positions, and the inclusive cost of each call after calls=.
constexpr const char* kProfile =
    "# callgrind format\n"
    "version: 1\n"
    "creator: callgrind-3.19.0\n"
    "pid: 4242\n"
    "cmd:  /build/jdesk\n"
    "part: 1\n"
    "\n"
    "desc: I1 cache: \n"
    "positions: line\n"
    "events: Ir\n"
    "summary: 1360\n"
    "\n"
    "ob=(1) /build/jdesk\n"
    "fl=(1) ???\n"
    "fn=(1) _Z6Scrollv\n"
    "0 40\n"
    "+2 2\n"
    "cfn=(2) memcpy\n"
    "calls=3 0\n"
    "0 900\n"
    "-1 8\n"
    "cfn=(3) _Z4Drawi'2\n"
    "calls=1 0\n"
    "* 400\n"
    "\n"
    "fn=(2)\n"
    "0 900\n"
    "\n"
    "fn=(3)\n"
    "0 10\n"
    "fn=(4) _Z4Drawi\n"
    "0 5\n"
    "totals: 1360\n";

TEST(CallgrindProfile, NamesEachFunctionOnceInTheOrderFirstNamed) {
  const auto functions = Profile(kProfile);
  ASSERT_EQ(functions.size(), 3u);
  EXPECT_EQ(functions[0].name, "_Z6Scrollv");
  EXPECT_EQ(functions[1].name, "memcpy");
  EXPECT_EQ(functions[2].name, "_Z4Drawi");  // the recursion level's suffix taken off
}

TEST(CallgrindProfile, CountsOnlyAFunctionsOwnCost) {
  const auto functions = Profile(kProfile);
  // Scroll's own lines (40 + 2 + 8), not the calls' 900 and 400.
  ASSERT_NE(Named(functions, "_Z6Scrollv"), nullptr);
  EXPECT_EQ(Named(functions, "_Z6Scrollv")->self, 50u);
  EXPECT_EQ(Named(functions, "memcpy")->self, 900u);
  // Both recursion levels are one function's.
  EXPECT_EQ(Named(functions, "_Z4Drawi")->self, 15u);
}

TEST(CallgrindProfile, ReadsTheCostAfterEveryPositionColumn) {
  const auto functions = Profile(
      "positions: instr line\n"
      "events: Ir Dr\n"
      "fn=(7) f\n"
      "0x1000 3 11 4\n"
      "+4 * 6\n");
  ASSERT_EQ(functions.size(), 1u);
  EXPECT_EQ(functions[0].self, 17u);
}

TEST(CallgrindProfile, ReadsNamesThatAreNotCompressed) {
  const auto functions = Profile("events: Ir\nfn=main\n0 3\ncfn=puts\ncalls=1 0\n0 30\nfn=puts\n0 30\n");
  ASSERT_EQ(functions.size(), 2u);
  EXPECT_EQ(functions[0].name, "main");
  EXPECT_EQ(functions[0].self, 3u);
  EXPECT_EQ(functions[1].self, 30u);
}

TEST(CallgrindProfile, RefusesWhatIsNotAProfile) {
  EXPECT_THROW(Profile("<html>\n"), std::runtime_error);
  EXPECT_THROW(Profile("events: Ir\nfn=(3)\n0 1\n"), std::runtime_error);  // an id never named
  EXPECT_THROW(Profile("fn=(1) f\n0 1\n"), std::runtime_error);           // costs before the events line
}

// The markers of the code fetched at a key stand around the first path
// alone, and are nobody's functions when the file is read back.
TEST(OrderFile, KeepsEachPathsFunctionsApartBelowTheHeader) {
  std::ostringstream out;
  function_order::WriteOrderFile(out, {"made by a test", ""},
                                 {{"viewer scroll", {"_Z6Scrollv", "memcpy"}}, {"main menu moves", {"_Z4Movev"}}});
  EXPECT_EQ(out.str(),
            "# made by a test\n#\njdesk_key_path_code_begin\n# path: viewer scroll\n_Z6Scrollv\nmemcpy\n"
            "jdesk_key_path_code_end\n# path: main menu moves\n_Z4Movev\n");
  std::istringstream in(out.str());
  const auto paths = function_order::ReadOrderFile(in);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0].name, "viewer scroll");
  EXPECT_EQ(paths[0].functions, (std::vector<std::string>{"_Z6Scrollv", "memcpy"}));
  EXPECT_EQ(paths[1].name, "main menu moves");
  EXPECT_EQ(paths[1].functions, std::vector<std::string>{"_Z4Movev"});
}

TEST(OrderFile, ReadsAsLldDoesPassingOverBlanksAndComments) {
  std::istringstream in("stray\n# path: one\n  f  \n\n# a note\ng\r\n");
  const auto paths = function_order::ReadOrderFile(in);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].functions, (std::vector<std::string>{"f", "g"}));
}

TEST(ElfSymbols, FindsThisProgramsFunctionsWhereTheyAreLinked) {
  const auto symbols = function_order::ReadFunctionSymbols("/proc/self/exe");
  const FunctionSymbol* one = nullptr;
  const FunctionSymbol* two = nullptr;
  for (const FunctionSymbol& s : symbols) {
    if (s.name == "function_order_probe_one") one = &s;
    if (s.name == "function_order_probe_two") two = &s;
  }
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_GT(one->size, 0u);
  // Loaded at another address, the two lie as far apart as the table says.
  const auto loadedOne = reinterpret_cast<std::uintptr_t>(&function_order_probe_one);
  const auto loadedTwo = reinterpret_cast<std::uintptr_t>(&function_order_probe_two);
  EXPECT_EQ(loadedTwo - loadedOne, two->address - one->address);
  EXPECT_EQ(function_order_probe_one(1) + function_order_probe_two(1), 7);
}

TEST(ElfSymbols, RefusesAFileThatIsNotElf) {
  EXPECT_THROW(function_order::ReadFunctionSymbols("/proc/self/cmdline"), std::runtime_error);
  EXPECT_THROW(function_order::ReadFunctionSymbols("/nonexistent/jdesk"), std::runtime_error);
}

TEST(SmallestSpan, TakesTheClosestGroupOfWholeFunctions) {
  const std::vector<FunctionSymbol> functions = {
      {"far", 0x100000, 0x40}, {"a", 0x1000, 0x100}, {"b", 0x1100, 0x80}, {"c", 0x1200, 0x20}, {"d", 0x1300, 0x10},
  };
  // Four of five: a to d, without the one far away.
  EXPECT_EQ(function_order::SmallestSpan(functions, 0.8), 0x310u);
  EXPECT_EQ(function_order::SmallestSpan(functions, 1.0), 0x100040u - 0x1000u);
  EXPECT_EQ(function_order::SmallestSpan(functions, 0.2), 0x10u);  // the shortest one alone
  EXPECT_EQ(function_order::SmallestSpan({}, 0.9), 0u);
}

TEST(SmallestSpan, EndsAtTheFurthestEndNotTheLastStart) {
  // A long function that starts first and ends after the next one.
  const std::vector<FunctionSymbol> functions = {{"long", 0x1000, 0x1000}, {"inside", 0x1100, 0x10}};
  EXPECT_EQ(function_order::SmallestSpan(functions, 1.0), 0x1000u);
}

TEST(PagesTouched, CountsEachPageOnceAndTheLastByteOfEachFunction) {
  const std::vector<FunctionSymbol> functions = {
      {"one page", 0x1000, 0x100},       {"same page", 0x1800, 0x800},  // ends on 0x1fff
      {"across two", 0x2ff0, 0x20},      {"no size", 0x9000, 0},
      {"inside the first", 0x1100, 0x10},
  };
  EXPECT_EQ(function_order::PagesTouched(functions, 0x1000), 4u);  // 0x1000, 0x2000, 0x3000, 0x9000
  EXPECT_EQ(function_order::PagesTouched({{"ends at a page", 0x1000, 0x1000}}, 0x1000), 1u);
  EXPECT_EQ(function_order::PagesTouched({}, 0x1000), 0u);
}

}  // namespace
