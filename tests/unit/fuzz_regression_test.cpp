// Inputs the fuzz targets (fuzz/) once found faults with, replayed: each
// keeps its fault fixed. The same inputs lie in the targets' seed corpora
// (fuzz/corpus/<target>/regression-*), so every fuzzing run starts from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

using terminal::InputEvent;
using terminal::KeyDecoder;

// key_decoder_fuzz: a control sequence that never ends (an SGR mouse report
// cut short, then 77 intermediate bytes) was kept whole, waiting for a final
// byte that would never come, and with it every key typed after it. No
// terminal sends a sequence that long: it is dropped, and the keys after it
// arrive, however the bytes are split into reads.
TEST(FuzzRegression, EndlessControlSequenceIsDroppedAndTheKeysAfterItArrive) {
  const std::string stream = "~\x1b[<0;10****;80;358" + std::string(77, '\'') + "01\x1b)8$@\x1bO.3\xe4w";
  for (std::size_t chunk : {stream.size(), std::size_t{1}, std::size_t{3}}) {
    KeyDecoder d;
    std::vector<InputEvent> events;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      terminal::TakeEvents(d, stream.substr(at, chunk), false, events);
      EXPECT_LE(d.pending.size(), 64u) << "chunk " << chunk;
    }
    terminal::TakeEvents(d, {}, true, events);
    std::string keys;
    for (const InputEvent& e : events)
      if (e.kind == InputEvent::Kind::Key) keys += e.key;
    EXPECT_EQ(keys.substr(0, 1), "~") << "chunk " << chunk;
    EXPECT_NE(keys.find("01"), std::string::npos) << "chunk " << chunk << ": the keys after it were lost";
  }
}

}  // namespace
