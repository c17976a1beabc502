// Feeds arbitrary bytes to the terminal's key decoder as a terminal would
// send them (broken UTF-8, cut and unknown escape sequences, mouse reports
// of every encoding), split into reads at places taken from the input, and
// checks what must always hold: every key is a PC key (one character, or
// NUL + a scan code), mouse buttons are the driver's word, every step
// consumes what it says, the bytes kept back stay a short partial sequence,
// and the events do not depend on where the reads were split.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

using terminal::InputEvent;
using terminal::KeyDecoder;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Longer than any sequence a terminal sends: what the decoder may keep back.
constexpr std::size_t kLongestPending = 64;

void CheckEvent(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Key:
      Check((e.key.size() == 1 && e.key[0] != '\0') || (e.key.size() == 2 && e.key[0] == '\0' && e.key[1] != '\0'));
      break;
    case InputEvent::Kind::Mouse:
      Check(e.buttons >= 0 && e.buttons <= 7);
      break;
    case InputEvent::Kind::Motion:
      break;
  }
}

// Key strings as terminfo gives them, one the prefix of a built-in sequence.
void AddTerminfoKeys(KeyDecoder& d) {
  d.extra = {{"\x1b[Q", terminal::ExtendedKey(59)},
             {"\x1bOw", terminal::ExtendedKey(79)},
             {"\x1b[[B", terminal::ExtendedKey(60)},
             {"\x1b[2$", terminal::ExtendedKey(82)}};
}

std::vector<InputEvent> Decode(std::string_view stream, bool terminfo, const std::uint8_t* splits,
                               std::size_t splitCount) {
  KeyDecoder d;
  if (terminfo) AddTerminfoKeys(d);
  std::vector<InputEvent> events;
  std::size_t at = 0, k = 0;
  while (at < stream.size()) {
    std::size_t n = stream.size() - at;
    if (splitCount > 0) n = std::min<std::size_t>(n, 1 + splits[k++ % splitCount] % 24);
    terminal::TakeEvents(d, stream.substr(at, n), false, events);
    Check(d.pending.size() <= kLongestPending);
    at += n;
  }
  terminal::TakeEvents(d, {}, true, events);
  Check(d.pending.size() <= kLongestPending);
  for (const InputEvent& e : events) CheckEvent(e);
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool terminfo = data[0] & 1;
  const std::size_t splitCount = std::min<std::size_t>(data[1] % 16, size - 2);
  const std::uint8_t* splits = data + 2;
  const std::string_view stream(reinterpret_cast<const char*>(data + 2 + splitCount), size - 2 - splitCount);

  // One step at a time: a decided step consumes at least one byte and no
  // more than it was given.
  {
    KeyDecoder d;
    if (terminfo) AddTerminfoKeys(d);
    std::string_view rest = stream;
    const bool final = data[0] & 2;
    while (!rest.empty()) {
      InputEvent event;
      std::size_t used = 0;
      const terminal::DecodeResult r = terminal::DecodeInput(d, rest, final, event, used);
      if (r == terminal::DecodeResult::NeedMore) {
        Check(rest.size() <= kLongestPending);
        break;
      }
      Check(used >= 1 && used <= rest.size());
      if (r == terminal::DecodeResult::Event) CheckEvent(event);
      rest.remove_prefix(used);
    }
  }

  // Read boundaries change nothing while no Esc delay passes.
  const std::vector<InputEvent> whole = Decode(stream, terminfo, nullptr, 0);
  const std::vector<InputEvent> split = Decode(stream, terminfo, splits, splitCount);
  Check(whole == split);

  // The Esc delay passing after some reads: a lone Esc is then the Esc key;
  // the events are still PC keys and mouse reports.
  KeyDecoder d;
  if (terminfo) AddTerminfoKeys(d);
  std::vector<InputEvent> events;
  std::size_t at = 0, k = 0;
  while (at < stream.size()) {
    const std::size_t n = std::min<std::size_t>(stream.size() - at, 1 + (splitCount ? splits[k % splitCount] : 7) % 5);
    const bool escWaits = terminal::TakeEvents(d, stream.substr(at, n), false, events);
    if (escWaits && splitCount && (splits[k % splitCount] & 0x80)) terminal::TakeEvents(d, {}, true, events);
    Check(d.pending.size() <= kLongestPending);
    at += n;
    ++k;
  }
  for (const InputEvent& e : events) CheckEvent(e);
  return 0;
}
