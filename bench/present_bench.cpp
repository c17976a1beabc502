// Presenting the page: what the renderer costs to bring a terminal from one
// screen of the program to the next, in time and in bytes (counter "bytes").
// The screens are the program's own, drawn by its code against the test
// backend: the opening notice, the main menu with the bar on its first and
// second item, a card screen under its bar, the documentation viewer at its
// top and one line further.
//
//   present_bench [Google Benchmark options]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/pc.h"
#include "platform/terminal/renderer.h"
#include "platform/test/test_backend.h"

namespace {

namespace t = pc::test;
using Page = std::array<std::uint8_t, pc::kPageBytes>;

Page Current() {
  Page p;
  std::copy(pc::TextPage(), pc::TextPage() + pc::kPageBytes, p.begin());
  return p;
}

// Runs a screen of the program until it waits for a key the script does
// not have, and keeps the page it shows then.
template <class Screen>
Page Shot(const std::vector<std::string>& keys, Screen screen) {
  for (const std::string& key : keys) t::Key(key);
  try {
    screen();
  } catch (const t::ScriptEnd&) {
  }
  return Current();
}

// The program's screens, with the data files of the build directory.
const std::map<std::string, Page>& Screens() {
  static const std::map<std::string, Page> screens = [] {
    if (::chdir(JDESK_BINARY_DIR) != 0) std::abort();
    std::map<std::string, Page> s;
    t::Reset();
    s["notice"] = Shot({}, [] { StartUp(); });
    t::Reset();
    t::Keys(" ");
    StartUp();
    s["menu"] = Shot({}, [] { MainMenu(); });
    s["menu, bar on item 2"] = Shot({t::key::Down}, [] { MainMenu(); });
    s["viewer"] = Shot({}, [] { ReadDocumentation(); });
    s["viewer, one line on"] = Shot({t::key::Down}, [] { ReadDocumentation(); });
    MenuContext = 4;
    CardScreenName = "GW232";
    s["card screen"] = Shot({}, [] {
      if (ShowCard() == Screen::CardMenu) CardScreenMenu();
    });
    return s;
  }();
  return screens;
}

// What the program presents with on the benchmark drivers' terminal.
terminal::Frame FrameOf(const Page& page, terminal::ColourMode mode) {
  terminal::Frame f;
  f.page = page.data();
  f.mode = mode;
  f.eraseKeepsBackground = true;
  f.scrollRegion = true;
  f.columns = pc::kColumns;
  return f;
}

const char* ModeName(terminal::ColourMode mode) {
  switch (mode) {
    case terminal::ColourMode::TrueColour: return "truecolour";
    case terminal::ColourMode::Palette256: return "256 colours";
    case terminal::ColourMode::Ansi16: return "16 colours";
    case terminal::ColourMode::Ansi8: return "8 colours";
    case terminal::ColourMode::Mono: return "mono";
  }
  return "";
}

// The whole-program driver's two columns first.
constexpr terminal::ColourMode kModes[] = {terminal::ColourMode::Palette256, terminal::ColourMode::TrueColour,
                                           terminal::ColourMode::Ansi16};

// A whole screen on a terminal whose contents are unknown (start, resize).
void FullPresent(benchmark::State& state, const std::string& name, terminal::ColourMode mode) {
  const Page& page = Screens().at(name);
  std::string out;
  for (auto _ : state) {
    terminal::Shown shown;
    out.clear();
    terminal::Render(shown, FrameOf(page, mode), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

// From screen `from` to screen `to` and back, again and again; time and
// bytes are per present.
void Change(benchmark::State& state, const std::string& from, const std::string& to, terminal::ColourMode mode) {
  const Page& a = Screens().at(from);
  const Page& b = Screens().at(to);
  terminal::Shown shown;
  std::string out;
  terminal::Render(shown, FrameOf(a, mode), out);
  std::size_t bytes = 0, presents = 0;
  bool there = false;
  for (auto _ : state) {
    out.clear();
    terminal::Render(shown, FrameOf(there ? a : b, mode), out);
    there = !there;
    bytes += out.size();
    ++presents;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = presents ? static_cast<double>(bytes) / static_cast<double>(presents) : 0;
}

// The same page again: what a present costs when nothing changed.
void Unchanged(benchmark::State& state) {
  const Page& page = Screens().at("card screen");
  terminal::Shown shown;
  std::string out;
  terminal::Render(shown, FrameOf(page, terminal::ColourMode::TrueColour), out);
  for (auto _ : state) {
    out.clear();
    terminal::Render(shown, FrameOf(page, terminal::ColourMode::TrueColour), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

const bool kRegistered = [] {
  for (const terminal::ColourMode mode : kModes) {
    const std::string m = ModeName(mode);
    for (const char* screen : {"notice", "menu", "card screen", "viewer"})
      benchmark::RegisterBenchmark(("FullPresent/" + std::string(screen) + "/" + m).c_str(), FullPresent, screen,
                                   mode)
          ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("HighlightMove/" + m).c_str(), Change, "menu", "menu, bar on item 2", mode)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("ViewerScroll/" + m).c_str(), Change, "viewer", "viewer, one line on", mode)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("Unchanged/card screen", Unchanged)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
