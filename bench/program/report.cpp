/*
 * Turns a finished Report into text on standard output: the programs, a start-up table, one table
 * per scene, an idle table, then the checks of both colour columns. A program's index in
 * `programs` also selects its figures in `start` and in the scene vectors, so these must stay
 * parallel. Index 0 is the build that ratios and checks are taken for. One Checks object carries
 * the outcome through both columns to Print's return value, which main turns into the exit status.
 */
#include "bench/program/report.h"

#include <cstdio>
#include <cstring>

#include "bench/program/stats.h"

namespace bench {
namespace {

constexpr const char* kColumns[2] = {"256 colours (no COLORTERM)", "COLORTERM=truecolor"};
constexpr const char* kSceneTitles[kScenes] = {
    "Highlight move: the main menu's bar one item down or up (dialog, whiptail: the same items)",
    "Viewer scroll: JDESK.DOC one line down (less: the same file)",
    "Card screen (jdesk only): Enter on the first serial card in the serial cards' menu",
};
constexpr const char* kSceneNames[kScenes] = {"highlight move", "viewer scroll", "card screen"};
constexpr const char* kSceneScreens[kScenes] = {"menu", "document", "card"};

bool In(const Program& p, int scene) { return p.parts[static_cast<std::size_t>(scene)].in; }

// `left` is the width of the rows' first column.
void Head(const char* title, const char* head, int left = 9) {
  std::printf("\n%s\n  %-*s", title, left, "");
  // The first column title is padded to the width of `head`, the width of the cells below it, so
  // that the second title starts above its own column.
  std::printf(" | %-*s | %s", static_cast<int>(std::strlen(head)), kColumns[0], kColumns[1]);
  std::printf("\n  %-*s", left, "program");
  for (int c = 0; c < 2; ++c) std::printf(" | %s", head);
  std::printf("\n");
}

// The median, jdesk's median over it with the verdict of the two, the
// bytes per sample and their share of the floor.
void TimeCells(const Samples& s, const Samples& jdesk, bool isJdesk) {
  std::printf(" | %6.3f", s.MedianMs());
  // The blanks take the same 13 characters as a ratio and its verdict, which keeps the byte
  // columns aligned. A ratio below 1 means jdesk is faster: 2 ms over 4 ms prints 0.50.
  if (isJdesk || s.seconds.empty() || jdesk.seconds.empty()) std::printf(" %5s %-6s", "", "");
  else std::printf(" %5.2f %-6s", jdesk.MedianMs() / s.MedianMs(), VerdictName(Compare(jdesk.seconds, s.seconds)));
  std::printf(" %6.0f %6.2f", s.BytesPerSample(), s.PerFloor());
}

// Spaced to match the widths in TimeCells: 6 for the time, 6 for the ratio, 7 for the verdict,
// then 7 and 7 for the byte figures, 33 in all. Change both together.
constexpr const char* kTimeHead = "    ms ratio         bytes /floor";

void StartUpTable(const Report& r) {
  char title[128];
  std::snprintf(title, sizeof title, "Start-up to the first screen a user works in: median of %zu runs",
                r.columns[0].start[0].seconds.size());
  Head(title, kTimeHead);
  for (std::size_t p = 0; p < r.programs.size(); ++p) {
    std::printf("  %-9s", r.programs[p].name.c_str());
    for (const Column& c : r.columns) TimeCells(c.start[p], c.start[0], p == 0);
    std::printf("\n");
  }
  // Another build of jdesk is skipped because its first screen is described in the same words as
  // this build's.
  for (const Program& p : r.programs)
    if (p.kind != Program::OtherBuild) std::printf("    %s: %s\n", p.name.c_str(), p.firstScreen.c_str());
}

void SceneTable(const Report& r, int scene) {
  const auto s = static_cast<std::size_t>(scene);
  char title[160];
  // The count in the title is that of this build. The menu peers have one more item to cross, so
  // their rows rest on more keys: 216 against 198 in a full run.
  std::snprintf(title, sizeof title, "%s: median of %zu keys", kSceneTitles[s],
                r.columns[0].scenes[s][0].keys.seconds.size());
  Head(title, kTimeHead);
  for (std::size_t p = 0; p < r.programs.size(); ++p) {
    // A program outside the scene still has an entry in the vector, but a default one with no
    // samples, so it gets no row.
    if (!In(r.programs[p], scene)) continue;
    std::printf("  %-9s", r.programs[p].name.c_str());
    for (const Column& c : r.columns) TimeCells(c.scenes[s][p].keys, c.scenes[s][0].keys, p == 0);
    std::printf("\n");
  }
}

void IdleTable(const Report& r) {
  char title[128];
  std::snprintf(title, sizeof title, "Idle for %.0f s after the keys, on their screen; then unique memory (KiB)",
                r.idleSeconds);
  // 18 is the width of the two row labels below: 9 for the program, a space, and 8 for the screen.
  Head(title, "CPU us/s wake/s    USS    PSS", 18);
  for (int scene = 0; scene < kScenes; ++scene)
    for (std::size_t p = 0; p < r.programs.size(); ++p) {
      if (!In(r.programs[p], scene)) continue;
      std::printf("  %-9s %-8s", r.programs[p].name.c_str(), kSceneScreens[scene]);
      for (const Column& c : r.columns) {
        const SceneFigures& f = c.scenes[static_cast<std::size_t>(scene)][p];
        // A negative time means it could not be read and must not be divided. Otherwise
        // nanoseconds become microseconds per second: 30000 ns over 10 s prints 3.0.
        if (f.idle.cpuNs < 0) std::printf(" | %8s", "?");
        else std::printf(" | %8.1f", static_cast<double>(f.idle.cpuNs) / 1000 / f.idle.seconds);
        std::printf(" %6.1f %6ld %6ld", f.idle.wakeupsPerSecond, f.memory.uss, f.memory.pss);
      }
      std::printf("\n");
    }
}

struct Checks {
  bool ok = true;
  void Line(int met, const std::string& text) {  // met: 1 yes, 0 no, -1 not measured
    std::printf("  %-4s %s\n", met > 0 ? "ok" : met == 0 ? "MISS" : "--", text.c_str());
    // A miss is kept for the rest of the run, as no later line sets `ok` back to true. A check
    // that was not measured leaves it alone.
    if (met == 0) ok = false;
  }
};

void CheckColumn(const Report& r, const Column& c, Checks& checks) {
  const std::vector<Program>& programs = r.programs;
  char line[256];
  // The card scene is not compared, since no peer shows it; the figures of another build there
  // appear in the tables without a check.
  for (const int scene : {kMenu, kDocument}) {
    const auto s = static_cast<std::size_t>(scene);
    const Samples& jdesk = c.scenes[s][0].keys;
    for (std::size_t p = 1; p < programs.size(); ++p) {
      if (!In(programs[p], scene)) continue;
      const Samples& other = c.scenes[s][p].keys;
      const double ratio = jdesk.MedianMs() / other.MedianMs();
      // Another build is held to a fixed limit whatever the spread of the samples: 2.1 ms against
      // 2.0 passes at 1.05x, 2.3 misses at 1.15x. A peer is judged by the verdict instead, so a
      // ratio above 1 still passes when the two are level.
      if (programs[p].kind == Program::OtherBuild) {
        std::snprintf(line, sizeof line, "%s: median within 1.1x of %s's: %.2fx", kSceneNames[s],
                      programs[p].name.c_str(), ratio);
        checks.Line(ratio <= 1.1, line);
      } else {
        const Verdict v = Compare(jdesk.seconds, other.seconds);
        std::snprintf(line, sizeof line, "%s: median level with or ahead of %s's: %s, %.2fx", kSceneNames[s],
                      programs[p].name.c_str(), VerdictName(v), ratio);
        checks.Line(v != Verdict::Behind, line);
      }
    }
  }
  const Samples& move = c.scenes[kMenu][0].keys;
  std::snprintf(line, sizeof line, "highlight move: bytes within 1.5x of the changed cells': %.2fx", move.PerFloor());
  checks.Line(move.PerFloor() <= 1.5, line);
  // 0 can stand for "not found" because index 0 is jdesk itself and the search starts at 1.
  std::size_t whiptail = 0;
  for (std::size_t p = 1; p < programs.size(); ++p)
    if (programs[p].name == "whiptail") whiptail = p;
  if (whiptail == 0) {
    checks.Line(-1, "highlight move: bytes / floor no worse than whiptail's (whiptail missing)");
  } else {
    const double theirs = c.scenes[kMenu][whiptail].keys.PerFloor();
    std::snprintf(line, sizeof line, "highlight move: bytes / floor no worse than whiptail's: %.2f against %.2f",
                  move.PerFloor(), theirs);
    checks.Line(move.PerFloor() <= theirs, line);
  }
  long long cpu = 0;
  bool known = true;
  for (int scene = 0; scene < kScenes; ++scene) {
    const long long ns = c.scenes[static_cast<std::size_t>(scene)][0].idle.cpuNs;
    // One unreadable screen makes the whole sum unknown. The -1 it adds to `cpu` does no harm,
    // because the sum is used only while `known` holds.
    known = known && ns >= 0;
    cpu += ns;
  }
  std::string idle = "idle: no CPU time on any of jdesk's screens: ";
  idle += known ? std::to_string(cpu) + " ns" : "unknown";
  // The limit is exactly zero, summed over the three screens: a single nanosecond on one of them
  // is a miss.
  checks.Line(known && cpu == 0, idle);
}

std::string Escaped(const std::string& bytes) {
  std::string out;
  for (const char ch : bytes) {
    // Without the cast, a UTF-8 byte could be negative where char is signed, and would pass for a
    // control character below 0x20.
    const auto c = static_cast<unsigned char>(ch);
    char hex[8];
    std::snprintf(hex, sizeof hex, c == 0x1b ? "\\e" : "\\x%02x", c);
    // Control bytes are spelled out so that printing an example cannot drive the reader's
    // terminal: ESC [ 1 m comes out as \e[1m and a newline as \x0a. Bytes from 0x80 up pass
    // unchanged, which keeps UTF-8 text readable.
    out += c < 0x20 || c == 0x7f ? hex : std::string(1, ch);
  }
  return out;
}

}  // namespace

bool Print(const Report& r) {
  std::printf("Whole-program figures on %s.\n", r.machine.c_str());
  std::printf("80x25 pseudo-terminals read by libvterm, TERM=xterm-256color LANG=C.UTF-8, and in the first\n"
              "column no COLORTERM, in the second COLORTERM=truecolor. ms: the median; ratio: jdesk's median\n"
              "over the row's, with \"level\" where the medians' 95%% intervals overlap; bytes: written per key;\n"
              "/floor: bytes written over the UTF-8 bytes of the cells that changed.\n");
  for (const Program& p : r.programs) std::printf("  %-9s %s\n", p.name.c_str(), p.version.c_str());
  StartUpTable(r);
  for (int scene = 0; scene < kScenes; ++scene) SceneTable(r, scene);
  IdleTable(r);
  // Shared by both columns, so a miss in either colour depth makes the result false.
  Checks checks;
  for (std::size_t c = 0; c < r.columns.size(); ++c) {
    std::printf("\nChecks, %s\n", kColumns[c]);
    CheckColumn(r, r.columns[c], checks);
  }
  return checks.ok;
}

void PrintExamples(const Report& r) {
  for (std::size_t c = 0; c < r.columns.size(); ++c)
    for (std::size_t p = 0; p < r.programs.size(); ++p) {
      const std::string& name = r.programs[p].name;
      std::printf("\n%s, start-up, %s:\n%s\n", name.c_str(), kColumns[c], Escaped(r.columns[c].start[p].example).c_str());
      for (int scene = 0; scene < kScenes; ++scene)
        if (In(r.programs[p], scene))
          std::printf("\n%s, %s, %s:\n%s\n", name.c_str(), kSceneNames[scene], kColumns[c],
                      Escaped(r.columns[c].scenes[static_cast<std::size_t>(scene)][p].keys.example).c_str());
    }
}

}  // namespace bench
