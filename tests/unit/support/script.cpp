#include "tests/unit/support/script.h"

namespace support {

void Type(const std::string& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const bool extended = keys[i] == '\0' && i + 1 < keys.size();
    pc::test::Key(keys.substr(i, extended ? 2 : 1));
    if (extended) ++i;
  }
}

std::string Times(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

std::string Choose(int position) { return Times(pc::test::key::Down, position - 1) + pc::test::key::Enter; }

}  // namespace support
