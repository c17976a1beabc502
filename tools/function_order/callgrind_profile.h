// The functions a callgrind profile saw run, with what each cost itself.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace function_order {

struct FunctionCost {
  std::string name;        // as the profile names it (mangled with --demangle=no)
  std::uint64_t self = 0;  // the first event (Ir: instructions) spent in the function itself
};

// Every function of a callgrind output file (format version 1, compressed
// names or not), in the order the file first names them: those with cost
// lines and those only called. A recursion level's suffix ("'2") is taken
// off, so that each function appears once. Throws std::runtime_error on a
// file that is not a callgrind profile.
std::vector<FunctionCost> ReadCallgrindProfile(std::istream& in);

}  // namespace function_order
