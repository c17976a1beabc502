#include "toolkit/display/transitions.h"

#include <cstring>

#include "platform/pc.h"
#include "toolkit/display/transition_frames.h"
#include "toolkit/display/video.h"

namespace {

constexpr int kRowBytes = 160;
constexpr double kFrame = 1.0 / 70;  // one display frame
constexpr int kUpperBytes = 13 * kRowBytes;  // rows 1-13 come down from the top

bool g_recording = false;
std::vector<std::string> g_frames;

void FrameWritten() {
  if (g_recording) g_frames.emplace_back(reinterpret_cast<const char*>(pc::TextPage()), pc::kPageBytes);
}

// Images are 4000 bytes; a shorter one is completed with zero cells.
std::string WholeImage(const std::string& screen) {
  std::string image = screen.substr(0, pc::kPageBytes);
  image.resize(pc::kPageBytes, '\0');
  return image;
}

}  // namespace

namespace transition_test {
void RecordFrames(bool on) {
  g_recording = on;
  g_frames.clear();
}
const std::vector<std::string>& Frames() { return g_frames; }
}  // namespace transition_test

void CurtainClose(const std::string& Screen) {
  int row = 1, column = 1;
  pc::GetCursorPosition(row, column);
  const std::string image = WholeImage(Screen);
  const char* upper = image.data();
  const char* lower = image.data() + kUpperBytes;
  const std::uint16_t segment = VideoSegment();
  for (int i = 1; i <= 13; ++i) {
    const double stepStart = pc::Seconds();
    const auto bytes = static_cast<std::uint32_t>(kRowBytes * i);
    pc::WriteVideo(segment, 0, upper + kUpperBytes - bytes, bytes);
    if (i <= 12) pc::WriteVideo(segment, pc::kPageBytes - bytes, lower, bytes);
    FrameWritten();
    pc::Present();
    RetraceDelay(30);
    // Today a whole step fits into one retrace, so the delay can return at
    // once; the step is then made up to one frame, so the curtain is seen.
    const double elapsed = pc::Seconds() - stepStart;
    if (elapsed < kFrame / 2) pc::Pause(kFrame - elapsed);
  }
  pc::SetCursorPosition(row, column);
}

void DoorsOpen(const std::string& Screen) {
  const std::string image = WholeImage(Screen);
  const std::uint16_t segment = VideoSegment();
  char old[pc::kPageBytes];
  char work[pc::kPageBytes];
  pc::ReadVideo(segment, 0, old, pc::kPageBytes);
  for (int k = 40; k >= 1; --k) {
    const int side = 2 * k;  // bytes of each door still on the screen
    for (int r = 0; r < 25; ++r) {
      const int at = r * kRowBytes;
      std::memcpy(work + at, old + at + 80 - side, side);                       // old columns 41-k..40
      std::memcpy(work + at + side, image.data() + at + side, kRowBytes - 2 * side);
      std::memcpy(work + at + kRowBytes - side, old + at + 80, side);           // old columns 41..40+k
    }
    pc::WriteVideo(segment, 0, work, pc::kPageBytes);
    FrameWritten();
    // Paced at the display's frame rate, so the movement stays visible.
    pc::Pause(kFrame);
  }
  pc::WriteVideo(segment, 0, image.data(), pc::kPageBytes);
}
