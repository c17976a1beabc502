// Test hook of the transition effects: while recording is on, a copy of the
// page is kept after each frame an effect writes (13 for the curtain, 40 for
// the doors, the final image not counted). Off unless a test turns it on.
#pragma once

#include <string>
#include <vector>

namespace transition_test {

void RecordFrames(bool on);  // also forgets the frames kept so far
const std::vector<std::string>& Frames();

}  // namespace transition_test
