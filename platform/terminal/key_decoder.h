// The key decoder: bytes from the terminal -> PC keys and mouse reports.
// Understands what xterm, VT220, the Linux console, rxvt, tmux and screen
// send (CSI and SS3 sequences with modifiers), SGR and X10 mouse reports and
// UTF-8 text. An incomplete sequence is kept until it completes ("need
// more"); only a lone Esc is decided by time (the caller's Esc delay).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace terminal {

struct InputEvent {
  enum class Kind { Key, Mouse, Motion };
  Kind kind = Kind::Key;
  std::string key;  // Key: one character, or "\0" + scan code
  int buttons = 0;  // Mouse: the driver's button word after the change (1 left, 2 right, 4 middle)
  int row = 0;      // Mouse, Motion: 1-based cell
  int column = 0;
  bool operator==(const InputEvent&) const = default;
};

enum class DecodeResult {
  Event,     // `event` holds one event; `used` bytes consumed
  Ignored,   // `used` bytes consumed that mean nothing here
  NeedMore,  // the bytes are the start of a sequence; nothing consumed
};

struct KeyDecoder {
  std::string pending;          // bytes received and not decoded yet
  int buttons = 0;              // mouse buttons held, as the driver's word
  // Extra sequences from terminfo (key strings of the terminal in use),
  // tried before the built-in tables.
  std::vector<std::pair<std::string, std::string>> extra;
};

// Decodes the front of `bytes`. `final`: nothing more will arrive to complete
// a pending Esc (the Esc delay has passed), so a lone Esc is the Esc key.
DecodeResult DecodeInput(KeyDecoder& decoder, std::string_view bytes, bool final, InputEvent& event,
                         std::size_t& used);

// Adds bytes and takes every complete event from decoder.pending. Returns
// true when a lone Esc is left waiting for the Esc delay (call again with
// final = true once it has passed).
bool TakeEvents(KeyDecoder& decoder, std::string_view bytes, bool final, std::vector<InputEvent>& events);

// The terminal's key strings that the built-in tables do not already decode
// to the same key: the ones worth trying first (a key costs a look at each).
// A string stays when another one starts with it, so that the order in
// which they are tried still decides between them.
std::vector<std::pair<std::string, std::string>> KeysBeyondBuiltIn(
    const std::vector<std::pair<std::string, std::string>>& keys);

// PC keys by name, for callers and tests.
std::string ExtendedKey(int scan);
// Alt + a letter or digit by the keyboard-row table; "" for other characters.
std::string AltKey(char c);

}  // namespace terminal
