// The symbol order file: one mangled function name a line, for lld's
// --symbol-ordering-file, which passes over lines that start with '#'. The
// functions of each key path stand under a line "# path: NAME", hottest
// path first, so that the test of the linked program can find a path's own.
// Two markers stand around the first path's functions: jdesk fetches the
// code between them into the caches when input arrives
// (platform/terminal/key_path_code.h).
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace function_order {

inline constexpr const char* kCodeBegin = "jdesk_key_path_code_begin";
inline constexpr const char* kCodeEnd = "jdesk_key_path_code_end";

struct KeyPath {
  std::string name;
  std::vector<std::string> functions;
};

// `header` lines are written as comments above the paths.
void WriteOrderFile(std::ostream& out, const std::vector<std::string>& header, const std::vector<KeyPath>& paths);

// The paths of an order file, in its order; names before the first path line
// and the markers are left out.
std::vector<KeyPath> ReadOrderFile(std::istream& in);

}  // namespace function_order
