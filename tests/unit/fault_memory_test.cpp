// Memory: a document line without an end is read in bounded pieces, so
// printing it needs no more memory than an ordinary line; and an allocation
// that fails anywhere reaches the error trap as "Out of memory" (error 7),
// after which the program goes on with the main menu, nothing left open.
#include <algorithm>
#include <string>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "platform/printer.h"
#include "tests/unit/app_session.h"
#include "tests/unit/heap_count.h"
#include "tools/slbtool/library_writer.h"

namespace {

using apptest::AppSession;
using apptest::ReadBytes;
using apptest::Shows;
using apptest::WriteBytes;
namespace t = pc::test;
namespace key = pc::test::key;

class MemoryTest : public AppSession {
 protected:
  void TearDown() override {
    heapcount::g_failFrom = 0;
    AppSession::TearDown();
  }
  std::string Printed() const { return ReadBytes(root_ / "lpt1.out"); }
};

std::string WithoutLineEnds(std::string s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "\r\n") == 0) {
      ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

// 8 MB of NULs and no line end: every byte is printed, in lines of a bounded
// length, and the program never holds more than a fraction of the line.
TEST_F(MemoryTest, ADocumentWithoutLineEndsIsPrintedInBoundedMemory) {
  const std::string nuls(8u << 20, '\0');
  WriteBytes(work_ / "JDESK.DOC", nuls);
  const long long before = heapcount::g_liveBytes.load();
  heapcount::g_peakBytes = before;
  PrintDocumentation();
  const long long peak = heapcount::g_peakBytes.load() - before;
  EXPECT_LT(peak, 1 << 20) << "bytes held at most while printing";
  EXPECT_EQ(pc::OpenFileCount(), 0);
  const std::string printed = Printed();
  EXPECT_EQ(printed.substr(printed.size() - 2), "\r\n");
  EXPECT_EQ(WithoutLineEnds(printed), nuls);
}

// ReadLine gives a long line in pieces of at most the bound, then the rest;
// a line of exactly the bound is one line.
TEST_F(MemoryTest, ReadLineGivesALongLineInPieces) {
  const std::size_t bound = pc::kLineLimit;
  WriteBytes(work_ / "long.txt", std::string(bound * 2 + 5, 'a') + "\r\n" + std::string(bound, 'b') + "\r\nend");
  const int h = pc::OpenFile("long.txt", pc::FileMode::Read);
  std::string line;
  std::vector<std::size_t> lengths;
  while (pc::ReadLine(h, line)) lengths.push_back(line.size());
  pc::CloseFile(h);
  EXPECT_EQ(lengths, (std::vector<std::size_t>{bound, bound, 5, bound, 3}));
}

// An allocation fails while a printout is under way: "Out of memory", then
// the main menu, with the document and the printer closed.
TEST_F(MemoryTest, AFailedAllocationIsOutOfMemoryAndTheMainMenuFollows) {
  slb::LibraryScreen card;
  card.name = "GW232";
  card.description = "test card";
  card.cells.assign(2000, static_cast<std::uint16_t>(0x1700 | 'C'));
  slb::WriteLibrary((work_ / "JDESK.SLB").string(), {card});
  WriteBytes(work_ / "JDESK.DOC", std::string(20000, 'x') + "\r\nsecond line\r\n");
  struct Case {
    const char* name;
    void (*toRequest)();  // from the main menu to where the request starts
    void (*request)();
    std::size_t failFrom;  // the size of an allocation the request makes (the line, the rows for the printer)
  };
  const Case cases[] = {
      {"document print", [] {}, [] { t::Keys("p"); }, 16384},  // the long line
      // The print list open over a card screen (and time to draw it all), then its LPT1 item.
      {"card print", [] { t::Keys("s"); t::Key(key::Enter); t::Keys("p"); t::Wait(5); }, [] { t::Keys("pn"); }, 1500},
  };
  for (const Case& c : cases) {
    for (const bool dismissed : {false, true}) {
      Begin();
      c.toRequest();
      t::Act([&c] { heapcount::g_failFrom = c.failFrom; });
      c.request();
      if (dismissed) t::Keys(" ");
      const bool ended = Run();
      EXPECT_EQ(heapcount::g_failFrom.exchange(0), 0u) << c.name << ": no allocation failed";
      EXPECT_FALSE(ended) << c.name << "\n" << apptest::Page();
      if (!dismissed) {
        EXPECT_NE(t::RowText(13).find(" Out of memory "), std::string::npos) << c.name << "\n" << apptest::Page();
        EXPECT_EQ(ErrorLines[1], "Out of memory") << c.name;
      } else {
        EXPECT_TRUE(Shows(2, 18, "JUMPERDESK MAIN MENU ")) << c.name << "\n" << apptest::Page();
        EXPECT_EQ(pc::OpenFileCount(), 0) << c.name;
        EXPECT_EQ(pc::PrinterOpenCount(), 0) << c.name;
      }
    }
  }
}

}  // namespace
