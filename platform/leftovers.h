// What the program has under way that must not outlive it: the temporary
// file of a replacement being written (platform/files.cpp) and the process
// group of a print command (platform/printer.cpp). They are noted here, in
// plain static tables, so that pc::core::EndingCleanup (platform/backend.h)
// can remove and stop them from a signal handler.
#pragma once

#include <signal.h>
#include <sys/types.h>

namespace pc::leftovers {

// Holds the ending signals back while it lives, so that making a file or a
// process and noting it are one step as a signal handler sees them.
struct HoldEndingSignals {
  sigset_t old;
  HoldEndingSignals();
  ~HoldEndingSignals();
  HoldEndingSignals(const HoldEndingSignals&) = delete;
  HoldEndingSignals& operator=(const HoldEndingSignals&) = delete;
};

// Each returns the note's slot for Forget..., or -1 when the table is full
// (or the path does not fit): that one is then not cleaned up.
int NoteTemporaryFile(const char* path);
void ForgetTemporaryFile(int slot);
int NoteCommandGroup(pid_t group);
void ForgetCommandGroup(int slot);

}  // namespace pc::leftovers
