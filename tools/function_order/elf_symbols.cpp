/*
 * Loads a whole ELF file into memory and walks from its header to the section headers, to each
 * symbol table and to the string table that names its symbols. What comes out is a plain list of
 * functions. The two measuring functions work on such a list alone: they open no file and share no
 * state, so a list made by hand serves as well.
 */
#include "tools/function_order/elf_symbols.h"

#include <elf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <stdexcept>
#include <string_view>

namespace function_order {
namespace {

// Copies the bytes out because a record may lie at an offset not aligned for T, so T has to be
// trivially copyable.
template <typename T>
T At(const std::string& file, std::uint64_t offset, const std::string& path) {
  // Subtracting only after the first test keeps a huge offset from wrapping round, as offset +
  // sizeof(T) could.
  if (offset > file.size() || file.size() - offset < sizeof(T)) throw std::runtime_error(path + ": truncated ELF file");
  T value;
  std::memcpy(&value, file.data() + offset, sizeof value);
  return value;
}

}  // namespace

std::vector<FunctionSymbol> ReadFunctionSymbols(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto header = At<Elf64_Ehdr>(file, 0, path);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB)
    throw std::runtime_error(path + ": not a 64-bit little-endian ELF file");
  if (header.e_shentsize != sizeof(Elf64_Shdr)) throw std::runtime_error(path + ": unexpected section header size");

  const auto section = [&](unsigned index) {
    if (index >= header.e_shnum) throw std::runtime_error(path + ": bad section index");
    return At<Elf64_Shdr>(file, header.e_shoff + std::uint64_t{index} * sizeof(Elf64_Shdr), path);
  };
  std::vector<FunctionSymbol> functions;
  bool haveTable = false;
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr table = section(i);
    if (table.sh_type != SHT_SYMTAB) continue;
    haveTable = true;
    // In a symbol table's header, sh_link is the section index of its string table.
    const Elf64_Shdr names = section(table.sh_link);
    if (names.sh_offset > file.size() || file.size() - names.sh_offset < names.sh_size)
      throw std::runtime_error(path + ": truncated string table");
    const std::string_view strings(file.data() + names.sh_offset, names.sh_size);
    for (std::uint64_t at = table.sh_offset; at + sizeof(Elf64_Sym) <= table.sh_offset + table.sh_size;
         at += sizeof(Elf64_Sym)) {
      const auto symbol = At<Elf64_Sym>(file, at, path);
      const unsigned type = ELF64_ST_TYPE(symbol.st_info);
      // An undefined symbol is only a reference to another module's function and has no place in
      // this file.
      if ((type != STT_FUNC && type != STT_GNU_IFUNC) || symbol.st_shndx == SHN_UNDEF) continue;
      if (symbol.st_name >= strings.size()) throw std::runtime_error(path + ": bad symbol name");
      const std::string_view rest = strings.substr(symbol.st_name);
      // The name is copied, since `strings` only views `file`, which ends with this call.
      functions.push_back({std::string(rest.substr(0, rest.find('\0'))), symbol.st_value, symbol.st_size});
    }
  }
  if (!haveTable) throw std::runtime_error(path + ": no symbol table (stripped?)");
  return functions;
}

std::uint64_t SmallestSpan(std::vector<FunctionSymbol> functions, double fraction) {
  if (functions.empty()) return 0;
  std::sort(functions.begin(), functions.end(),
            [](const FunctionSymbol& a, const FunctionSymbol& b) { return a.address < b.address; });
  const auto n = functions.size();
  // Rounds up, so 0.9 of 5 functions (4.5) asks for all 5; the clamp keeps the window between one
  // function and n.
  const auto want =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(n))), 1, n);
  std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
  // Slides a window of `want` neighbours over the list, which must be sorted by address for the
  // first to hold the lowest start.
  for (std::size_t first = 0; first + want <= n; ++first) {
    // The end of the window is the furthest end among its functions: a long
    // one that starts early may end after one that starts later.
    std::uint64_t end = 0;
    for (std::size_t i = first; i < first + want; ++i)
      end = std::max(end, functions[i].address + functions[i].size);
    best = std::min(best, end - functions[first].address);
  }
  return best;
}

std::size_t PagesTouched(const std::vector<FunctionSymbol>& functions, std::uint64_t pageSize) {
  std::set<std::uint64_t> pages;
  for (const FunctionSymbol& f : functions) {
    // The last byte, not the one after it: 0x20 bytes at 0x2ff0 end at 0x300f and so touch two
    // pages of 0x1000. Without the max, size 0 would give the byte before the start.
    const std::uint64_t last = f.address + std::max<std::uint64_t>(f.size, 1) - 1;
    for (std::uint64_t page = f.address / pageSize; page <= last / pageSize; ++page) pages.insert(page);
  }
  return pages.size();
}

}  // namespace function_order
