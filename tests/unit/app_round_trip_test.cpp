// Going back and forth between the main menu and a sub menu ten thousand
// times grows neither the heap nor the stack: every screen returns to the
// dispatch loop, which enters the next one.
#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "app/globals.h"
#include "app/screens.h"
#include "platform/pc.h"
#include "tests/unit/app_session.h"

#include "tests/unit/heap_count.h"

using heapcount::g_liveBytes;

namespace {

using apptest::AppSession;
namespace t = pc::test;
namespace key = pc::test::key;
using support::Type;

constexpr std::size_t kStackBytes = 4u << 20;
constexpr unsigned char kPaint = 0xA5;

struct RunResult {
  bool ended = false;
  bool scriptUsed = false;
  std::size_t stackUsed = 0;
  long long heapGrowth = 0;
};

struct ThreadArgs {
  RunResult result;
  long long heapBefore = 0;
};

void* RunInThread(void* raw) {
  auto* args = static_cast<ThreadArgs*>(raw);
  try {
    args->result.ended = RunProgram(Screen::MainMenu) == 0;
  } catch (...) {
    args->result.ended = false;
  }
  return nullptr;
}

class RoundTripTest : public AppSession {
 protected:
  // Runs the program on a painted stack of its own for `trips` visits to
  // the serial sub menu and back, then Esc. The heap is measured from before
  // the script was written to after the run, with the test machine made
  // afresh so that the script's own storage does not count.
  RunResult RoundTrips(int trips) {
    Begin();
    ThreadArgs args;
    args.heapBefore = g_liveBytes.load();
    for (int i = 0; i < trips; ++i) {
      Type("s" + key::Esc);
    }
    t::Key(key::Esc);

    void* stack = ::mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(stack, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(stack);
    for (std::size_t i = 0; i < kStackBytes; ++i) bytes[i] = kPaint;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstack(&attr, stack, kStackBytes);
    pthread_t thread;
    EXPECT_EQ(pthread_create(&thread, &attr, RunInThread, &args), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);

    // The stack grows down from the top: the lowest byte touched marks the
    // deepest the run went.
    std::size_t low = 0;
    while (low < kStackBytes && bytes[low] == kPaint) ++low;
    args.result.stackUsed = kStackBytes - low;
    ::munmap(stack, kStackBytes);
    args.result.scriptUsed = t::ScriptDone() && !pc::KeyWaiting();
    t::Reset();
    args.result.heapGrowth = g_liveBytes.load() - args.heapBefore;
    return args.result;
  }
};

TEST_F(RoundTripTest, TenThousandRoundTripsGrowNeitherHeapNorStack) {
  const RunResult few = RoundTrips(100);
  const RunResult many = RoundTrips(10000);
  ASSERT_TRUE(few.ended);
  ASSERT_TRUE(many.ended);
  EXPECT_TRUE(few.scriptUsed);
  EXPECT_TRUE(many.scriptUsed);
  EXPECT_EQ(MenuContext, 4);
  // Figures for the record.
  std::printf("stack used: %zu bytes after 100 round trips, %zu after 10000\n", few.stackUsed, many.stackUsed);
  std::printf("heap kept: %lld bytes after 100 round trips, %lld after 10000\n", few.heapGrowth, many.heapGrowth);
  EXPECT_GT(few.stackUsed, 0u);
  EXPECT_LE(many.stackUsed, few.stackUsed + 1024);
  EXPECT_LE(many.heapGrowth, few.heapGrowth + 1024);
  EXPECT_LE(many.heapGrowth, 64 * 1024);
}

}  // namespace
