#include "platform/terminal/session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace terminal::session {
namespace {

// Mouse reports: button presses (1000), motion while a button is held
// (1002), all motion (1003, so that a menu bar can follow a free pointer),
// in SGR encoding (1006).
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
constexpr std::string_view kDefaultCursorShape = "\x1b[0 q";
constexpr std::string_view kPenReset = "\x1b[0m";
constexpr std::string_view kMarginsReset = "\x1b[r";  // the renderer's scrolling region

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Everything the signal handlers touch is plain data, prepared up front.
struct State {
  int in = -1;
  int out = -1;
  termios saved{};
  termios raw{};
  char enter[512]{};
  std::size_t enterLength = 0;
  char leave[512]{};
  std::size_t leaveLength = 0;
  int wake[2] = {-1, -1};
  int savedStderr = -1;  // the real standard error while it is collected
  int collected = -1;    // temporary file that collects it
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t repaint = 0;
  // Set on a resume that no stop handler saw (SIGSTOP cannot be caught):
  // meanwhile a shell may have put its own modes back and another program
  // may have left the full-screen mode, so the next write sets up the
  // terminal again before it draws.
  volatile sig_atomic_t reenter = 0;
  // While the program writes to the terminal, a stop or an ending signal is
  // held here and acted on once the write is complete, so that the bytes
  // the handler writes never land inside one of the program's sequences.
  // (Cheaper than blocking signals around every write: no system calls.)
  volatile sig_atomic_t writing = 0;
  volatile sig_atomic_t deferred = 0;  // the signal held, 0 = none
};

State g;

#if defined(__linux__) && defined(__x86_64__)
#define JDESK_READ_UNLESS_WOKEN 1
// read(2) on its own, so that a signal handler can tell where the thread is:
// between _begin and _end it has not yet entered the kernel, or the kernel
// is about to restart the read (the restart goes back to the syscall
// instruction), and no byte has been taken. A handler that asks for a
// repaint sends such a thread to _cancel, which returns -EINTR; so a request
// can never slip in between the check of `woken` and the read that would
// then wait for the next key. A read that has returned bytes is at _end and
// keeps them.
extern "C" {
long jdesk_read_unless_woken(int fd, char* buffer, std::size_t size, const volatile sig_atomic_t* woken);
extern const char jdesk_read_unless_woken_begin[], jdesk_read_unless_woken_end[],
    jdesk_read_unless_woken_cancel[];
}
asm(R"(
    .text
    .globl jdesk_read_unless_woken, jdesk_read_unless_woken_begin
    .globl jdesk_read_unless_woken_end, jdesk_read_unless_woken_cancel
    .hidden jdesk_read_unless_woken, jdesk_read_unless_woken_begin
    .hidden jdesk_read_unless_woken_end, jdesk_read_unless_woken_cancel
    .type jdesk_read_unless_woken, @function
jdesk_read_unless_woken:
    .cfi_startproc
jdesk_read_unless_woken_begin:
    movl (%rcx), %eax
    testl %eax, %eax
    jnz jdesk_read_unless_woken_cancel
    xorl %eax, %eax
    syscall
jdesk_read_unless_woken_end:
    ret
jdesk_read_unless_woken_cancel:
    movq $-4, %rax
    ret
    .cfi_endproc
    .size jdesk_read_unless_woken, .-jdesk_read_unless_woken
)");
static_assert(EINTR == 4);
#endif

// Async-signal-safe: a thread interrupted before its read entered the
// kernel, or while it waited there, gives up the read (see above).
void CancelRead(void* context) {
#ifdef JDESK_READ_UNLESS_WOKEN
  greg_t& pc = static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP];
  const auto at = static_cast<std::uintptr_t>(pc);
  if (at >= reinterpret_cast<std::uintptr_t>(jdesk_read_unless_woken_begin) &&
      at < reinterpret_cast<std::uintptr_t>(jdesk_read_unless_woken_end))
    pc = static_cast<greg_t>(reinterpret_cast<std::uintptr_t>(jdesk_read_unless_woken_cancel));
#else
  (void)context;
#endif
}

void WriteRaw(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void Append(char* buffer, std::size_t& length, std::size_t capacity, std::string_view s) {
  const std::size_t n = std::min(s.size(), capacity - length);
  std::memcpy(buffer + length, s.data(), n);
  length += n;
}

void Wake() {
  const char c = 1;
  if (g.wake[1] < 0) return;
  [[maybe_unused]] const ssize_t r = ::write(g.wake[1], &c, 1);
}

void StartCollectingStderr() {
  if (!::isatty(STDERR_FILENO)) return;  // already going somewhere harmless
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir != nullptr && dir[0] != '\0' ? dir : "/tmp") + "/jdesk-stderr-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return;
  ::unlink(path.c_str());
  g.savedStderr = ::dup(STDERR_FILENO);
  if (g.savedStderr < 0) {
    ::close(fd);
    return;
  }
  ::fcntl(g.savedStderr, F_SETFD, FD_CLOEXEC);
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  g.collected = fd;
  ::dup2(fd, STDERR_FILENO);
}

// Async-signal-safe: puts the real standard error back and copies out what
// was collected.
void StopCollectingStderr() {
  if (g.savedStderr < 0) return;
  ::dup2(g.savedStderr, STDERR_FILENO);
  char buffer[4096];
  if (::lseek(g.collected, 0, SEEK_SET) == 0) {
    for (;;) {
      const ssize_t n = ::read(g.collected, buffer, sizeof buffer);
      if (n <= 0) break;
      WriteRaw(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
    }
  }
  [[maybe_unused]] const int r = ::ftruncate(g.collected, 0);
  ::lseek(g.collected, 0, SEEK_SET);
}

// Async-signal-safe.
void Enter() {
  ::tcsetattr(g.in, TCSADRAIN, &g.raw);
  WriteRaw(g.out, g.enter, g.enterLength);
  if (g.savedStderr >= 0) ::dup2(g.collected, STDERR_FILENO);
  g.active = 1;
}

void OnEndingSignal(int sig) {
  End();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void Install(int sig, void (*handler)(int), int flags);
void InstallWithContext(int sig, void (*handler)(int, siginfo_t*, void*), int flags);
void OnStopSignal(int sig, siginfo_t*, void* context);

// Ending signals sent to the program (not crashes, which cannot wait).
void OnEndingRequest(int sig) {
  if (g.writing) {
    g.deferred = sig;
    Install(sig, OnEndingRequest, SA_NODEFER | SA_RESETHAND);  // the reset took it off
    return;
  }
  OnEndingSignal(sig);
}

void OnStop(int sig) {
  if (g.writing) {
    g.deferred = sig;
    return;
  }
  const int saved = errno;
  const bool wasActive = g.active;
  End();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);
  // Continued.
  InstallWithContext(SIGTSTP, OnStopSignal, 0);
  if (wasActive) Enter();
  g.repaint = 1;
  Wake();
  errno = saved;
}

void OnStopSignal(int sig, siginfo_t*, void* context) {
  OnStop(sig);
  CancelRead(context);
}

void OnContinue(int, siginfo_t*, void* context) {
  const int saved = errno;
  if (g.active) g.reenter = 1;  // else the stop handler enters again itself
  g.repaint = 1;
  Wake();
  CancelRead(context);
  errno = saved;
}

void OnRepaintSignal(int, siginfo_t*, void* context) {
  const int saved = errno;
  g.repaint = 1;
  Wake();
  CancelRead(context);
  errno = saved;
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa{};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  ::sigaction(sig, &sa, nullptr);
}

void InstallWithContext(int sig, void (*handler)(int, siginfo_t*, void*), int flags) {
  struct sigaction sa{};
  sa.sa_sigaction = handler;
  sa.sa_flags = flags | SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  ::sigaction(sig, &sa, nullptr);
}

void EndAtExit() { End(); }

}  // namespace

bool IsTerminal(int in, int out) { return ::isatty(in) == 1 && ::isatty(out) == 1; }

void Begin(int in, int out, const Capabilities& caps) {
  g.in = in;
  g.out = out;
  ::tcgetattr(in, &g.saved);
  g.raw = g.saved;
  // Raw input, but ISIG stays so that Ctrl+C interrupts and Ctrl+Z stops.
  g.raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | INPCK | PARMRK);
  g.raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  g.raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  g.raw.c_cflag |= CS8;
  g.raw.c_cc[VMIN] = 1;
  g.raw.c_cc[VTIME] = 0;

  g.enterLength = 0;
  Append(g.enter, g.enterLength, sizeof g.enter, caps.enterScreen);
  Append(g.enter, g.enterLength, sizeof g.enter, caps.hideCursor);
  Append(g.enter, g.enterLength, sizeof g.enter, kMouseOn);
  g.leaveLength = 0;
  Append(g.leave, g.leaveLength, sizeof g.leave, kPenReset);
  Append(g.leave, g.leaveLength, sizeof g.leave, kMarginsReset);
  Append(g.leave, g.leaveLength, sizeof g.leave, kMouseOff);
  Append(g.leave, g.leaveLength, sizeof g.leave, kDefaultCursorShape);
  Append(g.leave, g.leaveLength, sizeof g.leave, caps.showCursor);
  Append(g.leave, g.leaveLength, sizeof g.leave, caps.leaveScreen);

  if (::pipe(g.wake) == 0) {
    for (int fd : g.wake) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (int sig : kEndingSignals) Install(sig, OnEndingRequest, SA_NODEFER | SA_RESETHAND);
  for (int sig : kCrashSignals) Install(sig, OnEndingSignal, SA_NODEFER | SA_RESETHAND);
  InstallWithContext(SIGTSTP, OnStopSignal, 0);
  InstallWithContext(SIGCONT, OnContinue, SA_RESTART);
  InstallWithContext(SIGWINCH, OnRepaintSignal, SA_RESTART);
  std::atexit(EndAtExit);

  StartCollectingStderr();
  Enter();
}

void End() {
  if (!g.active) return;
  g.active = 0;
  const int saved = errno;
  WriteRaw(g.out, g.leave, g.leaveLength);
  ::tcsetattr(g.in, TCSADRAIN, &g.saved);
  StopCollectingStderr();
  errno = saved;
}

bool Active() { return g.active != 0; }

void Write(std::string_view bytes) {
  if (bytes.empty()) return;
  g.writing = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (g.active && g.reenter) {
    g.reenter = 0;
    ::tcsetattr(g.in, TCSADRAIN, &g.raw);
    WriteRaw(g.out, g.enter, g.enterLength);
  }
  if (g.active) WriteRaw(g.out, bytes.data(), bytes.size());
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g.writing = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // A signal after this point is handled at once; one held is acted on now.
  if (const int sig = g.deferred; sig != 0) {
    g.deferred = 0;
    if (sig == SIGTSTP) OnStop(sig);
    else OnEndingSignal(sig);
  }
}

int InputFd() { return g.in; }

ssize_t ReadUnlessWoken(char* buffer, std::size_t size) {
#ifdef JDESK_READ_UNLESS_WOKEN
  const long n = jdesk_read_unless_woken(g.in, buffer, size, &g.repaint);
  if (n >= 0) return n;
  errno = static_cast<int>(-n);
  return -1;
#else
  // Elsewhere the wake-up pipe closes the gap: poll() sees a request that
  // comes after the check.
  pollfd fds[2] = {{g.in, POLLIN, 0}, {g.wake[0], POLLIN, 0}};
  while (!g.repaint) {
    const int ready = ::poll(fds, g.wake[0] >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno != EINTR) return -1;
    if (ready > 0 && (fds[1].revents & POLLIN)) break;
    if (ready > 0 && fds[0].revents != 0) return ::read(g.in, buffer, size);
  }
  errno = EINTR;
  return -1;
#endif
}
int WakeFd() { return g.wake[0]; }

void DrainWakeups() {
  char buffer[64];
  while (g.wake[0] >= 0 && ::read(g.wake[0], buffer, sizeof buffer) > 0) {
  }
}

bool TakeRepaintRequest() {
  if (!g.repaint) return false;
  g.repaint = 0;
  return true;
}

void WindowSize(int& rows, int& columns) {
  winsize ws{};
  if (::ioctl(g.out, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    columns = ws.ws_col;
    return;
  }
  rows = 25;
  columns = 80;
}

}  // namespace terminal::session
