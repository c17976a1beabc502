// The figures of one run and their table: jdesk's beside each peer's, with
// the ratio jdesk / peer, then the goals and whether jdesk meets them.
#pragma once

#include <string>

#include "bench/program/figures.h"

namespace bench {

struct Report {
  std::string machine, jdesk, dialog, less;
  Samples jdeskStart, dialogStart, lessStart;
  Samples jdeskMove, dialogMove;
  Samples jdeskCard;
  Samples jdeskScroll, lessScroll;
  double idleSeconds = 0;
  Idle jdeskIdleNotice, jdeskIdleMenu, jdeskIdleCard, jdeskIdleViewer, dialogIdle, lessIdle;
  long jdeskRssMenu = 0, jdeskRssCard = 0, jdeskRssViewer = 0, dialogRss = 0, lessRss = 0;
};

// Prints the tables and the goals to standard output; true when jdesk
// meets the hard ones (bytes of a highlight move, idle CPU, key-to-screen
// medians). Figures behind a peer's are listed, not judged.
bool Print(const Report& r, bool haveDialog, bool haveLess);
// The bytes of one key (or start-up) of each figure, escaped.
void PrintExamples(const Report& r);

}  // namespace bench
