// Text tables: lists of strings used from index 1 (index 0 stays empty); a
// list shown by an engine ends at its first empty element.
#pragma once

#include <string>
#include <vector>

using TextTable = std::vector<std::string>;

// A table with indexes 0..highest, all empty.
inline TextTable MakeTable(int highest) { return TextTable(static_cast<std::size_t>(highest) + 1); }

// The number of items before the first empty element (from index 1).
inline int CountItems(const TextTable& t) {
  int n = 0;
  while (static_cast<std::size_t>(n + 1) < t.size() && !t[static_cast<std::size_t>(n + 1)].empty()) ++n;
  return n;
}
