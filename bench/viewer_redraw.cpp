// The cost of one redraw of the file viewer's window, and of the End key, on
// a 32000-byte document: the redraw scans only from the top position, so it
// costs the same at the start and at the end of the text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/test/test_backend.h"
#include "toolkit/input/keyboard.h"
#include "toolkit/input/viewer_text.h"

namespace {

// The program's window: 19 rows of 76 columns.
constexpr int kRows = 19, kWidth = 76;

std::string Document(int lineLength) {
  std::string raw;
  char line[256];
  for (int k = 0; raw.size() < kViewerTextLimit; ++k) {
    std::snprintf(line, sizeof line, "%06d %.*s\r\n", k, lineLength, std::string(200, 'x').c_str());
    raw += line;
  }
  return PrepareViewerText(raw);
}

void Redraw(benchmark::State& state, bool atEnd, int lineLength) {
  pc::test::Reset();
  const std::string text = Document(lineLength);
  int top = 1, offset = 0;
  if (atEnd) ViewerKey(text, keys::kEnd, kRows, 0, top, offset);
  for (auto _ : state) benchmark::DoNotOptimize(DrawViewerLines(text, top, offset, 4, 3, kRows, kWidth, 30));
}

void BM_RedrawAtTop(benchmark::State& state) { Redraw(state, false, static_cast<int>(state.range(0))); }
void BM_RedrawAtEnd(benchmark::State& state) { Redraw(state, true, static_cast<int>(state.range(0))); }

void BM_EndKey(benchmark::State& state) {
  const std::string text = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int top = 1, offset = 0;
    ViewerKey(text, keys::kEnd, kRows, 0, top, offset);
    benchmark::DoNotOptimize(top);
  }
}

BENCHMARK(BM_RedrawAtTop)->Arg(10)->Arg(70)->Arg(190);
BENCHMARK(BM_RedrawAtEnd)->Arg(10)->Arg(70)->Arg(190);
BENCHMARK(BM_EndKey)->Arg(10)->Arg(70)->Arg(190);

}  // namespace

BENCHMARK_MAIN();
