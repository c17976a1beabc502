#include "bench/program/report.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/program/spread.h"

namespace bench {
namespace {

// Bytes written per least byte the changed cells need, 0 without a least.
double PerLeast(const Samples& s) { return s.MeanLeast() > 0 ? s.MeanBytes() / s.MeanLeast() : 0; }

struct Table {
  std::string peer;
  bool havePeer = true;
  std::vector<std::string> worse;  // figures where jdesk is behind the peer
  std::vector<std::string> level;  // higher than the peer's, within the run's spread

  void Head(const std::string& title) const {
    std::printf("\n%s\n", title.c_str());
    std::printf("  %-52s %10s %10s %12s\n", "figure", "jdesk", havePeer ? peer.c_str() : "-",
                havePeer ? ("jdesk/" + peer).c_str() : "");
  }
  // Lower is better; `judged` rows count when jdesk is behind: with
  // `spread`, only when all of the ratio's interval is above 1.
  void Row(const std::string& figure, double jdesk, double other, const char* format, bool judged = true,
           const Interval* spread = nullptr) {
    char j[32], o[32], ratio[32] = "";
    std::snprintf(j, sizeof j, format, jdesk);
    if (!havePeer) {
      std::printf("  %-52s %10s %10s\n", figure.c_str(), j, "-");
      return;
    }
    std::snprintf(o, sizeof o, format, other);
    if (other > 0) std::snprintf(ratio, sizeof ratio, "%.2f", jdesk / other);
    else std::snprintf(ratio, sizeof ratio, jdesk > 0 ? "inf" : "=");
    const bool known = spread != nullptr && spread->high > 0;
    const bool behind = judged && jdesk > other && (!known || spread->low > 1);
    const bool within = judged && jdesk > other && !behind;
    char note[64] = "";
    if (behind && known) std::snprintf(note, sizeof note, "  <- behind (%.2f-%.2f)", spread->low, spread->high);
    else if (behind) std::snprintf(note, sizeof note, "  <- behind");
    else if (within) std::snprintf(note, sizeof note, "  level (%.2f-%.2f)", spread->low, spread->high);
    if (behind) worse.push_back(figure + " (vs " + peer + ")");
    if (within) level.push_back(figure + " (vs " + peer + ")");
    std::printf("  %-52s %10s %10s %12s%s\n", figure.c_str(), j, o, ratio, note);
  }
  // The median and the 99th percentile of times, with the intervals of
  // their ratios.
  void Times(const std::string& median, const std::string& p99, const Samples& jdesk, const Samples& other) {
    const Interval m = RatioInterval(jdesk.seconds, other.seconds, MedianOf);
    const Interval p = RatioInterval(jdesk.seconds, other.seconds, Percentile99Of);
    Row(median, jdesk.Median(), other.Median(), "%.2f", true, &m);
    Row(p99, jdesk.Percentile99(), other.Percentile99(), "%.2f", true, &p);
  }
  void Keys(const std::string& action, const Samples& jdesk, const Samples& other) {
    Times(action + ": median (ms)", action + ": 99th percentile (ms)", jdesk, other);
    Row(action + ": bytes written", jdesk.MeanBytes(), other.MeanBytes(), "%.1f");
    // Both programs show the same items or the same document line, so the
    // bytes themselves are judged. The least depends on the screen's colours
    // and does not count scrolling, which both programs use for a line: it
    // is shown for reference, not judged.
    Row(action + ": least bytes (changed cells)", jdesk.MeanLeast(), other.MeanLeast(), "%.1f", false);
    Row(action + ": bytes / least", PerLeast(jdesk), PerLeast(other), "%.2f", false);
  }
  // Start-up times, then output: the first screens are different screens
  // (jdesk's opening notice, a framed box in four colours, against a menu
  // box or a page of plain text), so what each program writes is judged
  // against the least its own screen needs; the byte counts themselves are
  // shown for reference.
  void StartUp(const Samples& jdesk, const Samples& other) {
    Times("start-up to first complete screen: median (ms)", "start-up: 99th percentile (ms)", jdesk, other);
    Row("start-up: bytes written", jdesk.MeanBytes(), other.MeanBytes(), "%.0f", false);
    Row("start-up: least bytes (changed cells)", jdesk.MeanLeast(), other.MeanLeast(), "%.0f", false);
    Row("start-up: bytes / least", PerLeast(jdesk), PerLeast(other), "%.2f");
  }
  void Idle(double seconds, const bench::Idle& jdesk, const bench::Idle& other, const std::string& where = "") {
    char label[96];
    std::snprintf(label, sizeof label, "idle %.0f s%s: CPU (%% of a core)", seconds, where.c_str());
    Row(label, jdesk.cpu * 100, other.cpu * 100, "%.4f");
    std::snprintf(label, sizeof label, "idle %.0f s%s: wake-ups per second", seconds, where.c_str());
    Row(label, jdesk.wakeups, other.wakeups, "%.1f");
  }
};

std::string Escaped(const std::string& bytes) {
  std::string out;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0x1b) out += "\\e";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else out += ch;
  }
  return out;
}

}  // namespace

void PrintExamples(const Report& r) {
  const std::pair<const char*, const Samples*> figures[] = {
      {"jdesk start-up", &r.jdeskStart},       {"dialog start-up", &r.dialogStart},
      {"less start-up", &r.lessStart},         {"jdesk highlight move", &r.jdeskMove},
      {"dialog highlight move", &r.dialogMove}, {"jdesk card screen", &r.jdeskCard},
      {"jdesk scroll", &r.jdeskScroll},         {"less scroll", &r.lessScroll},
  };
  for (const auto& [name, samples] : figures)
    if (!samples->example.empty())
      std::printf("\n%s (%zu bytes):\n%s\n", name, samples->example.size(), Escaped(samples->example).c_str());
}

bool Print(const Report& r, bool haveDialog, bool haveLess) {
  std::printf("Whole-program figures, one run on %s; 80x25 pseudo-terminal read by libvterm,\n", r.machine.c_str());
  std::printf("TERM=xterm-256color COLORTERM=truecolor LANG=C.UTF-8. Keys: %zu highlight moves, %zu card screens,\n",
              r.jdeskMove.seconds.size(), r.jdeskCard.seconds.size());
  std::printf("%zu one-line scrolls; start-up %zu runs each. jdesk: %s.\nPeers: %s; %s.\n",
              r.jdeskScroll.seconds.size(), r.jdeskStart.seconds.size(), r.jdesk.c_str(),
              haveDialog ? r.dialog.c_str() : "dialog missing", haveLess ? r.less.c_str() : "less missing");

  Table menu{"dialog", haveDialog, {}, {}};
  menu.Head("Menu: jdesk's main menu / dialog --menu with the same 13 items and help lines");
  menu.StartUp(r.jdeskStart, r.dialogStart);
  menu.Keys("highlight one item on", r.jdeskMove, r.dialogMove);
  menu.Idle(r.idleSeconds, r.jdeskIdleMenu, r.dialogIdle);
  menu.Row("peak resident memory (KiB)", static_cast<double>(r.jdeskRssMenu), static_cast<double>(r.dialogRss), "%.0f");

  Table pager{"less", haveLess, {}, {}};
  pager.Head("Document: jdesk's viewer on JDESK.DOC / less JDESK.DOC");
  pager.StartUp(r.jdeskStart, r.lessStart);
  pager.Keys("scroll one line", r.jdeskScroll, r.lessScroll);
  pager.Idle(r.idleSeconds, r.jdeskIdleViewer, r.lessIdle);
  pager.Row("peak resident memory (KiB)", static_cast<double>(r.jdeskRssViewer), static_cast<double>(r.lessRss), "%.0f");

  Table card{"", false, {}, {}};
  card.Head("Card screen (jdesk only): Enter on the first serial card");
  card.Keys("open the card screen", r.jdeskCard, Samples{});
  card.Idle(r.idleSeconds, r.jdeskIdleCard, {}, " on the card screen");
  card.Idle(r.idleSeconds, r.jdeskIdleNotice, {}, " at the opening notice");
  card.Row("peak resident memory (KiB)", static_cast<double>(r.jdeskRssCard), 0, "%.0f");

  bool ok = true;
  auto goal = [&](bool met, const std::string& text) {
    std::printf("  %-4s %s\n", met ? "ok" : "MISS", text.c_str());
    ok = ok && met;
  };
  char line[256];
  std::printf("\nGoals\n");
  const double moveRatio = PerLeast(r.jdeskMove);
  std::snprintf(line, sizeof line, "highlight move within 1.5x the least bytes: %.2fx", moveRatio);
  goal(moveRatio <= 1.5, line);
  const double idleMax =
      std::max({r.jdeskIdleNotice.cpu, r.jdeskIdleMenu.cpu, r.jdeskIdleCard.cpu, r.jdeskIdleViewer.cpu});
  std::snprintf(line, sizeof line, "idle CPU under 1%% of a core on every screen: at most %.4f%%", idleMax * 100);
  goal(idleMax < 0.01, line);
  const double medianMax = std::max({r.jdeskMove.Median(), r.jdeskCard.Median(), r.jdeskScroll.Median()});
  std::snprintf(line, sizeof line, "every key-to-screen median under 5 ms: at most %.2f ms", medianMax);
  goal(medianMax < 5, line);
  std::vector<std::string> worse = menu.worse, level = menu.level;
  worse.insert(worse.end(), pager.worse.begin(), pager.worse.end());
  level.insert(level.end(), pager.level.begin(), pager.level.end());
  if (worse.empty()) {
    std::printf("  ok   no figure behind the peer's\n");
  } else {
    std::printf("  note figures behind the peer's (see bench/README.md):\n");
    for (const std::string& w : worse) std::printf("         %s\n", w.c_str());
  }
  if (!level.empty()) {
    std::printf("  note figures above the peer's by less than the run can tell (95%% interval of the ratio):\n");
    for (const std::string& l : level) std::printf("         %s\n", l.c_str());
  }
  return ok;
}

}  // namespace bench
