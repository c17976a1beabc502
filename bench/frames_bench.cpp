// Saving and restoring the screen under a window, for the program's largest
// windows: the documentation viewer (rows 3-23, all 80 columns, no shadow)
// and the file picker (19 rows of 76 columns with its shadow), against a
// window of a menu's size.
//
//   frames_bench [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <string>

#include "platform/pc.h"
#include "platform/test/test_backend.h"
#include "toolkit/input/frames.h"

namespace {

struct Window {
  int top, left, bottom, right, shadow;
};

void Fill() {
  for (int i = 0; i < pc::kPageBytes; ++i)
    pc::PokeVideo(pc::kColourSegment, static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(i % 2 ? 0x1E : 'a' + i % 26));
}

void Save(benchmark::State& state, Window w) {
  pc::test::Reset();
  Fill();
  std::string saved;
  for (auto _ : state) {
    SaveScreenArea(saved, w.top, w.left, w.bottom, w.right, w.shadow);
    benchmark::DoNotOptimize(saved.data());
  }
  state.counters["bytes"] = static_cast<double>(saved.size());
}

void Restore(benchmark::State& state, Window w) {
  pc::test::Reset();
  Fill();
  std::string saved;
  SaveScreenArea(saved, w.top, w.left, w.bottom, w.right, w.shadow);
  for (auto _ : state) {
    RestoreScreenArea(saved, w.top, w.left);
    benchmark::DoNotOptimize(pc::TextPage());
  }
  state.counters["bytes"] = static_cast<double>(saved.size());
}

constexpr Window kViewer{3, 1, 23, 80, 0};
constexpr Window kPicker{3, 3, 21, 78, 1};
constexpr Window kMenu{4, 2, 18, 54, 1};

BENCHMARK_CAPTURE(Save, viewer, kViewer)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Restore, viewer, kViewer)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Save, picker, kPicker)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Restore, picker, kPicker)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Save, menu, kMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Restore, menu, kMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
