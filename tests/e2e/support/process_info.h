// What /proc tells about a process, read from outside it: for tests that
// must not read the program's terminal (a stalled terminal) or that look
// for the processes a program started.
#pragma once

#include <sys/types.h>

#include <vector>

namespace e2e {

struct ProcessInfo {
  char state = 0;  // R, S, T, Z, ... as /proc/PID/stat shows it; 0 once it is gone
  pid_t group = 0;
  double cpuSeconds = 0;  // user and system time used so far
};

ProcessInfo ReadProcess(pid_t pid);
// Bytes the process has handed to write() so far (/proc/PID/io), -1 unknown.
long long BytesWritten(pid_t pid);
// The processes of a process group that have not ended (zombies do not count).
std::vector<pid_t> LiveMembers(pid_t group);

}  // namespace e2e
