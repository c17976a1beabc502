// Loading and drawing one card screen from a library of 101 entries, against
// copying a 4000-byte screen image into the page. The screens are the card
// screens of data/screens, repeated under new names to fill the index.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/test/test_backend.h"
#include "tools/slbtool/library_writer.h"
#include "toolkit/display/screen_library.h"
#include "tools/slbtool/screen_source.h"

namespace {

std::vector<std::string> CardScreenImages() {
  const std::string dir = std::string(JDESK_SOURCE_DIR) + "/data/screens";
  std::vector<std::string> files;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.substr(name.size() - 4) == ".scr") files.push_back(dir + "/" + name);
    }
    ::closedir(d);
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> images;
  for (const std::string& f : files) images.push_back(slbtool::ParseScreenSource(slb::ReadHostFile(f, 1 << 20), f).image);
  if (images.empty()) {  // no sources: a plain framed screen
    std::string image(4000, '\0');
    for (int i = 0; i < 2000; ++i) {
      image[static_cast<std::size_t>(2 * i)] = static_cast<char>(i % 80 == 0 || i % 80 == 79 ? 0xB3 : ' ');
      image[static_cast<std::size_t>(2 * i + 1)] = 0x1F;
    }
    images.push_back(image);
  }
  return images;
}

// JDESK.SLB with 101 screens, written once into a temporary directory.
const std::string& Library() {
  static const std::string path = [] {
    char dir[] = "/tmp/slbbench-XXXXXX";
    if (::mkdtemp(dir) == nullptr) std::abort();
    const std::vector<std::string> images = CardScreenImages();
    std::vector<slb::LibraryScreen> screens;
    for (int k = 0; k < 101; ++k) {
      slb::LibraryScreen s;
      s.name = "CARD" + std::to_string(k + 1);
      s.cells = slb::CellsOfImage(images[static_cast<std::size_t>(k) % images.size()], 1, 1, 25, 80);
      screens.push_back(s);
    }
    const std::string file = std::string(dir) + "/JDESK.SLB";
    slb::WriteLibrary(file, screens);
    return file;
  }();
  return path;
}

// The k-th screen (1, 50 or 101): the search reads k index entries first.
void LoadAndDrawScreen(benchmark::State& state) {
  pc::test::Reset();
  ResetLibraryState();
  std::string lib = Library();
  const std::string name = "CARD" + std::to_string(state.range(0));
  for (auto _ : state) {
    std::string screen = name;
    const int result = ShowLibraryScreen(lib, screen, 0);
    if (result < -1) state.SkipWithError("screen not found");
    benchmark::DoNotOptimize(pc::TextPage());
  }
}
BENCHMARK(LoadAndDrawScreen)->Arg(1)->Arg(50)->Arg(101)->Unit(benchmark::kMicrosecond);

// Decoding alone: one packed card screen already in memory.
void DrawPackedCardScreen(benchmark::State& state) {
  pc::test::Reset();
  ResetLibraryState();
  const std::vector<std::uint16_t> packed = slb::PackCells(slb::CellsOfImage(CardScreenImages()[0], 1, 1, 25, 80), 80);
  for (auto _ : state) {
    DrawPackedScreen(1, 1, 25, 80, packed.data(), packed.size());
    benchmark::DoNotOptimize(pc::TextPage());
  }
  state.counters["words"] = static_cast<double>(packed.size());
}
BENCHMARK(DrawPackedCardScreen)->Unit(benchmark::kMicrosecond);

// What a screen image costs: 4000 bytes copied into the page.
void CopyScreenImage(benchmark::State& state) {
  pc::test::Reset();
  const std::string image = CardScreenImages()[0];
  for (auto _ : state) {
    pc::WriteVideo(pc::kColourSegment, 0, image.data(), 4000);
    benchmark::DoNotOptimize(pc::TextPage());
  }
}
BENCHMARK(CopyScreenImage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
