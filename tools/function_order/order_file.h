// The symbol order file: one mangled function name a line, for lld's
// --symbol-ordering-file, which passes over lines that start with '#'. The
// functions of each key path stand under a line "# path: NAME", hottest
// path first, so that the test of the linked program can find a path's own.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace function_order {

struct KeyPath {
  std::string name;
  std::vector<std::string> functions;
};

// `header` lines are written as comments above the paths.
void WriteOrderFile(std::ostream& out, const std::vector<std::string>& header, const std::vector<KeyPath>& paths);

// The paths of an order file, in its order; names before the first path line
// are left out.
std::vector<KeyPath> ReadOrderFile(std::istream& in);

}  // namespace function_order
