// Whole-program benchmark: the bytes jdesk sends for one move of the main
// menu's highlight bar (Down), against the bytes of the glyphs of the cells
// that changed. Fails when a move costs more than 2.5 times those bytes (the
// pens of the old and new bar rows are sent too; see the renderer tests for
// the bound against the least any encoding needs).
//
//   highlight_bytes [moves]   (default 20)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "platform/cp437.h"
#include "tests/e2e/support/pty_terminal.h"
#include "tests/e2e/support/temp_dir.h"

namespace {

using Cell = std::tuple<char32_t, int, int>;

std::vector<Cell> Snapshot(const e2e::Terminal& t) {
  std::vector<Cell> cells;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) cells.emplace_back(t.CharAt(r, c), t.Foreground(r, c), t.Background(r, c));
  return cells;
}

}  // namespace

int main(int argc, char** argv) {
  const int moves = argc > 1 ? std::atoi(argv[1]) : 20;
  e2e::TempDir dir;
  e2e::Options options = e2e::Jdesk();
  options.workingDirectory = dir.path.string();
  e2e::Terminal t(options);
  if (!t.WaitForText(9, 35, "JUMPERDESK", 10)) {
    std::fprintf(stderr, "highlight_bytes: jdesk showed no opening notice\n");
    return 2;
  }
  t.Send(" ");
  t.Settle(0.3);
  std::size_t sent = 0, glyphBytes = 0, cells = 0;
  for (int i = 0; i < moves; ++i) {
    const std::vector<Cell> before = Snapshot(t);
    const std::size_t start = t.Output().size();
    t.Send(e2e::keys::Down);
    t.Settle(0.15);
    sent += t.Output().size() - start;
    const std::vector<Cell> after = Snapshot(t);
    for (std::size_t k = 0; k < after.size(); ++k) {
      if (after[k] == before[k]) continue;
      ++cells;
      std::string utf8;
      cp437::AppendUtf8(utf8, std::get<0>(after[k]));
      glyphBytes += utf8.size();
    }
  }
  const double perMove = static_cast<double>(sent) / moves;
  const double ratio = glyphBytes ? static_cast<double>(sent) / static_cast<double>(glyphBytes) : 0;
  std::printf("highlight move (truecolour): %.1f bytes sent, %.1f cells changed, %.2fx the changed glyphs' bytes\n",
              perMove, static_cast<double>(cells) / moves, ratio);
  return ratio <= 2.5 ? 0 : 1;
}
