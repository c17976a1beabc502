#include "platform/leftovers.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

#include "platform/backend.h"

namespace pc {
namespace {

constexpr int kSlots = 16;  // more than files and printer channels are ever open
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A slot is taken once its content is complete, and freed before it is reused.
struct TemporaryFile {
  volatile sig_atomic_t taken = 0;
  char path[PATH_MAX] = {};
};
TemporaryFile g_files[kSlots];

static_assert(sizeof(pid_t) <= sizeof(sig_atomic_t));
volatile sig_atomic_t g_groups[kSlots] = {};  // 0: free

}  // namespace

namespace leftovers {

HoldEndingSignals::HoldEndingSignals() {
  sigset_t hold;
  sigemptyset(&hold);
  for (const int sig : kEndingSignals) sigaddset(&hold, sig);
  ::sigprocmask(SIG_BLOCK, &hold, &old);
}

HoldEndingSignals::~HoldEndingSignals() { ::sigprocmask(SIG_SETMASK, &old, nullptr); }

int NoteTemporaryFile(const char* path) {
  if (std::strlen(path) >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (g_files[i].taken) continue;
    std::strcpy(g_files[i].path, path);
    g_files[i].taken = 1;
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(int slot) {
  if (slot >= 0 && slot < kSlots) g_files[slot].taken = 0;
}

int NoteCommandGroup(pid_t group) {
  if (group <= 0) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (g_groups[i] != 0) continue;
    g_groups[i] = group;
    return i;
  }
  return -1;
}

void ForgetCommandGroup(int slot) {
  if (slot >= 0 && slot < kSlots) g_groups[slot] = 0;
}

}  // namespace leftovers

namespace core {

// Only unlink and kill: both are safe in a signal handler. A print command
// is killed outright, so that it cannot print the part it was given.
void EndingCleanup() {
  for (TemporaryFile& f : g_files)
    if (f.taken) ::unlink(f.path);
  for (volatile sig_atomic_t& group : g_groups)
    if (group != 0) ::kill(-static_cast<pid_t>(group), SIGKILL);
}

}  // namespace core
}  // namespace pc
