// Scripting the test backend's keyboard as the menu tests do: keys typed as
// one string, a key repeated, a menu item chosen by its place, and a screen
// run against the script.
#pragma once

#include <string>

#include "platform/test/test_backend.h"

namespace support {

// Scripts each byte of `keys` as a key, except that "\0" and the byte after
// it are one extended key: key::Down, key::Alt('g') and the like join typed
// text in one string ("s" + key::Enter).
void Type(const std::string& keys);

// `key` `times` times over, to be typed.
std::string Times(const std::string& key, int times);

// The keys that choose the item at `position` (from 1, counting the items
// the bar stops on) of a menu whose bar starts on its first item: Down to
// it, then Enter.
std::string Choose(int position);

// Runs `screen` (any callable) against the script: true when it returned,
// false when it was left waiting for a key the script does not have.
template <typename Screen>
bool Returns(Screen&& screen) {
  try {
    screen();
    return true;
  } catch (const pc::test::ScriptEnd&) {
    return false;
  }
}

}  // namespace support
