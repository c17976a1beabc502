/*
 * Writes the symbol order as text, one function a line, and reads it back into paths. Path names
 * travel in comment lines, so writer and reader must agree on their prefix.
 */
#include "tools/function_order/order_file.h"

namespace function_order {
namespace {
constexpr const char* kPathLine = "# path: ";

std::string Trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  // For "  f  " both searches give 2, hence length 1.
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}
}  // namespace

void WriteOrderFile(std::ostream& out, const std::vector<std::string>& header, const std::vector<KeyPath>& paths) {
  for (const std::string& line : header) out << (line.empty() ? "#" : "# " + line) << '\n';
  if (!paths.empty()) out << kCodeBegin << '\n';
  for (std::size_t p = 0; p < paths.size(); ++p) {
    out << kPathLine << paths[p].name << '\n';
    for (const std::string& function : paths[p].functions) out << function << '\n';
    // Closes the block after the first path, so the order of `paths` decides whose code the
    // markers enclose.
    if (p == 0) out << kCodeEnd << '\n';
  }
}

std::vector<KeyPath> ReadOrderFile(std::istream& in) {
  std::vector<KeyPath> paths;
  for (std::string line; std::getline(in, line);) {
    line = Trimmed(line);
    // Has to come before the test for '#', which would drop path lines as comments.
    if (line.rfind(kPathLine, 0) == 0) {
      paths.push_back({line.substr(std::string(kPathLine).size()), {}});
    } else if (!line.empty() && line[0] != '#' && !paths.empty() && line != kCodeBegin && line != kCodeEnd) {
      paths.back().functions.push_back(line);
    }
  }
  return paths;
}

}  // namespace function_order
