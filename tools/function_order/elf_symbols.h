// The functions a linked ELF program defines, where they lie and how long
// they are: what the symbol order gets from the profile, and what its test
// checks of the linked program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace function_order {

struct FunctionSymbol {
  std::string name;
  std::uint64_t address = 0;
  std::uint64_t size = 0;
};

// The defined function symbols (STT_FUNC and STT_GNU_IFUNC) of the symbol
// table of a 64-bit little-endian ELF file; local ones too, so a name may
// stand more than once. Throws std::runtime_error when the file cannot be
// read or has no symbol table (a stripped program).
std::vector<FunctionSymbol> ReadFunctionSymbols(const std::string& path);

// The fewest bytes from the start of one function to the end of another
// that hold at least `fraction` (0 to 1] of `functions`, with whole
// functions; 0 for none.
std::uint64_t SmallestSpan(std::vector<FunctionSymbol> functions, double fraction);

// How many pages of `pageSize` bytes hold some byte of `functions` (one of no
// size counts where it starts).
std::size_t PagesTouched(const std::vector<FunctionSymbol>& functions, std::uint64_t pageSize);

}  // namespace function_order
