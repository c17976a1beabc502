// The printer channels: the DOS device's 80-column line break, the targets
// (file, device, command) and how each failure is reported.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "platform/printer.h"
#include "platform/printer_channel.h"
#include "platform/test/test_backend.h"
#include "tests/unit/support/fault_injector.h"

namespace {

std::string Printable(int n, char c = 'x') { return std::string(static_cast<std::size_t>(n), c); }

// The count holds the bytes of 32 and above since the last line break. Reaching 80 inserts CR LF
// and sets it to 0, a line feed also sets it to 0, and other codes below 32 pass uncounted. With
// 78 already counted, five more characters split as two, CR LF, three, and leave 3.
TEST(PrinterLineBreak, FollowsTheDosDevice) {
  struct Case {
    const char* what;
    std::string in;
    int countBefore;
    std::string out;
    int countAfter;
  };
  const std::string row80 = Printable(80);
  const Case cases[] = {
      {"79 printable bytes pass", Printable(79), 0, Printable(79), 79},
      {"the 80th is followed by CR LF", row80, 0, row80 + "\r\n", 0},
      {"a captured row: channel CR LF, then the program's CR", row80 + "\r", 0, row80 + "\r\n\r", 0},
      {"bytes below 32 do not count, and a CR does not restart",
       "\x18\x01" + Printable(78) + "\r", 0, "\x18\x01" + Printable(78) + "\r", 78},
      {"the count carries over into the next write", Printable(5), 78,
       Printable(2) + "\r\n" + Printable(3), 3},
      {"a document line of 100 characters", Printable(100) + "\r\n", 0,
       Printable(80) + "\r\n" + Printable(20) + "\r\n", 0},
      {"short document lines each keep their own line",
       Printable(60) + "\r\n" + Printable(60) + "\r\n", 0, Printable(60) + "\r\n" + Printable(60) + "\r\n", 0},
      {"a line feed restarts the count", Printable(70) + "\n" + Printable(15), 0,
       Printable(70) + "\n" + Printable(15), 15},
      {"byte 255 and 127 are printable", std::string(80, '\xff'), 0, std::string(80, '\xff') + "\r\n", 0},
      {"a form feed passes", "\x0c\r\n", 0, "\x0c\r\n", 0},
  };
  for (const Case& c : cases) {
    // BreakPrinterLines updates the count in place, so each case works on a copy and both the text
    // and the new count are compared.
    int count = c.countBefore;
    EXPECT_EQ(pc::BreakPrinterLines(c.in, count), c.out) << c.what;
    EXPECT_EQ(count, c.countAfter) << c.what;
  }
}

TEST(PrinterLineBreak, RowWithControlCodesShiftsTheBreakIntoTheNextRow) {
  // Two rows as the card-screen print sends them; the first holds two codes
  // below 32, so the channel's CR LF comes two characters into the second.
  std::string first = Printable(80, 'a');
  first[10] = '\x05';
  first[20] = '\x10';
  const std::string second = Printable(80, 'b');
  int count = 0;
  const std::string wire = pc::BreakPrinterLines(first + "\r" + second + "\r", count);
  // The first row counts only 78 of its 80 bytes and its CR does not restart the count. Two b's
  // make 80, the break resets it, and the remaining 78 b's are the final count.
  EXPECT_EQ(wire, first + "\r" + "bb\r\n" + Printable(78, 'b') + "\r");
  EXPECT_EQ(count, 78);
}

// Gives each test its own temporary directory for target files and commands, and undoes the
// injected targets and faults afterwards.
class PrinterTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::test::Reset();
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/jdesk-printer-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    faults_.PrinterTimeout(std::nullopt);
  }
  void TearDown() override {
    // Channels close before the directory goes, so one left open by a failed test neither writes
    // into a removed directory nor reaches the next test.
    pc::PrinterCloseAll();
    faults_.Undo();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // A file that cannot be opened reads as an empty string, so comparing with text also proves that
  // the file exists, but a check that something is absent does not.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Returns 0 when nothing is thrown, so an expected error code also fails the test if the call
  // succeeds. Exceptions other than DosError pass through.
  static int ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const pc::DosError& e) {
      return e.number;
    }
    return 0;
  }
  support::FaultInjector faults_;
  std::string dir_;
};

TEST_F(PrinterTarget, FileTargetIsCreatedAndAppendedTo) {
  faults_.PrinterTarget(1, Path("out"));
  faults_.PrinterTarget(2, Path("out2"));
  for (int round = 0; round < 2; ++round) {
    const int h = pc::PrinterOpen(1);
    EXPECT_EQ(pc::PrinterOpenCount(), 1);
    // 81 characters give 80, CR LF and one more. Had the count of 1 carried over to the second
    // round, its break would come after 79.
    pc::PrinterWrite(h, Printable(81));
    pc::PrinterClose(h);
  }
  // Each open starts counting afresh.
  const std::string one = Printable(80) + "\r\n" + "x";
  EXPECT_EQ(Slurp(Path("out")), one + one);
  EXPECT_EQ(pc::PrinterOpenCount(), 0);

  const int h2 = pc::PrinterOpen(2);
  pc::PrinterWrite(h2, "LPT2");
  pc::PrinterClose(h2);
  EXPECT_EQ(Slurp(Path("out2")), "LPT2");
}

TEST_F(PrinterTarget, OpenFailuresAreDeviceUnavailable) {
  faults_.PrinterTarget(1, Path("no-such-dir/out"));
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(1); }), pc::err::kDeviceUnavailable);
  faults_.PrinterTarget(1, "/dev/jdesk-no-such-printer");
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(1); }), pc::err::kDeviceUnavailable);
  EXPECT_FALSE(pc::FileExists("/dev/jdesk-no-such-printer"));  // devices are never created
  faults_.PrinterTarget(1, dir_);                                 // a directory
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(1); }), pc::err::kDeviceUnavailable);
  faults_.PrinterWithoutReader(1, Path("fifo"));
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(1); }), pc::err::kDeviceUnavailable);
  // Unit 3 is given no target in these tests, and it fails with the same code as an unusable one.
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(3); }), pc::err::kDeviceUnavailable);
  EXPECT_EQ(pc::PrinterOpenCount(), 0);
}

TEST_F(PrinterTarget, DefaultTargetsAreTheLinuxPrinterDevices) {
  faults_.PrinterTarget(1, std::nullopt);
  faults_.PrinterTarget(2, std::nullopt);
  struct stat st {};
  // With a printer device present the opens could succeed, so the expected error would say nothing
  // about the default targets.
  if (::stat("/dev/lp0", &st) == 0 || ::stat("/dev/lp1", &st) == 0) GTEST_SKIP() << "a printer is attached";
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(1); }), pc::err::kDeviceUnavailable);
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(2); }), pc::err::kDeviceUnavailable);
}

TEST_F(PrinterTarget, FullDiskIsErrorSixtyOne) {
  // On Linux /dev/full opens normally and refuses each write with "no space left", so the error
  // belongs to the write and not to the open.
  faults_.PrinterTarget(1, "/dev/full");
  const int h = pc::PrinterOpen(1);
  EXPECT_EQ(ErrorOf([&] { pc::PrinterWrite(h, "abc"); }), pc::err::kDiskFull);
  // Closing after a failed write must not throw: this call stands outside ErrorOf, so an exception
  // here would fail the test.
  pc::PrinterClose(h);
}

TEST_F(PrinterTarget, FailedChannelSendsNothingMore) {
  faults_.PrinterTarget(1, Path("out"));
  const int h = pc::PrinterOpen(1);
  // The last argument lets one write through: "first" reaches the file and the failure starts at
  // "second".
  faults_.Printer(pc::FaultPoint::Write, pc::err::kOutOfPaper, 1);
  pc::PrinterWrite(h, "first");
  EXPECT_EQ(ErrorOf([&] { pc::PrinterWrite(h, "second"); }), pc::err::kOutOfPaper);
  EXPECT_EQ(ErrorOf([&] { pc::PrinterWrite(h, "third"); }), pc::err::kOutOfPaper);
  pc::PrinterCloseAll();
  EXPECT_EQ(pc::PrinterOpenCount(), 0);
  EXPECT_EQ(Slurp(Path("out")), "first");
}

TEST_F(PrinterTarget, TargetThatTakesNothingTimesOut) {
  // The short limit keeps the test quick; the write has to give up by itself, because nothing will
  // ever take its bytes.
  faults_.PrinterTimeout("0.2");
  faults_.PrinterThatTakesNothing(1, Path("fifo"));
  const int h = pc::PrinterOpen(1);
  EXPECT_EQ(ErrorOf([&] { pc::PrinterWrite(h, "stuck"); }), pc::err::kDeviceTimeout);
  pc::PrinterClose(h);
}

TEST_F(PrinterTarget, CommandGetsTheBytesOnItsInput) {
  const std::string out = Path("printed");
  // The leading bar makes the target a shell command, which is why redirection works in it; the
  // quotes keep the path one word.
  faults_.PrinterTarget(1, "|cat > '" + out + "'");
  const int h = pc::PrinterOpen(1);
  pc::PrinterWrite(h, Printable(100) + "\r\n");
  pc::PrinterClose(h);  // waits for the command
  // The file can be read at once only because the close has waited; otherwise cat might still be
  // writing it.
  EXPECT_EQ(Slurp(out), Printable(80) + "\r\n" + Printable(20) + "\r\n");
}

TEST_F(PrinterTarget, CommandOutcomes) {
  struct Case {
    const char* command;
    int error;
  };
  faults_.PrinterTimeout("0.3");
  // A shell reports an unknown command with exit status 127, which has to be told apart from an
  // ordinary failure such as 3. The sleep outlasts the 0.3 limit by far, and a bar followed by
  // blanks names no command at all.
  const Case cases[] = {
      {"|exit 3", pc::err::kDeviceIoError},
      {"|jdesk-no-such-command-here", pc::err::kDeviceUnavailable},
      {"|sleep 30", pc::err::kDeviceTimeout},  // never finishes: stopped
      {"|   ", pc::err::kDeviceUnavailable},
  };
  for (const Case& c : cases) {
    faults_.PrinterTarget(1, c.command);
    // All three steps share one ErrorOf because the failure may surface at different ones; an
    // earlier throw skips the close, so a channel can still be open afterwards.
    const int error = ErrorOf([] {
      const int h = pc::PrinterOpen(1);
      pc::PrinterWrite(h, "data\r");
      pc::PrinterClose(h);
    });
    EXPECT_EQ(error, c.error) << c.command;
    // The error may come from the write (the shell already gone) or from the
    // close; either way the trap's PrinterCloseAll leaves no channel open.
    pc::PrinterCloseAll();
    EXPECT_EQ(pc::PrinterOpenCount(), 0) << c.command;
  }
}

TEST_F(PrinterTarget, CommandThatStopsReadingIsAnIoError) {
  faults_.PrinterTarget(1, "|exit 0");
  const int h = pc::PrinterOpen(1);
  ::usleep(100000);  // the command is gone: the pipe has no reader
  // Writing to a pipe without a reader raises SIGPIPE, which ends the process by default, so this
  // also shows that the signal does not get through and the failure arrives as an error code.
  EXPECT_EQ(ErrorOf([&] { pc::PrinterWrite(h, std::string(100000, 'x')); }), pc::err::kDeviceIoError);
  pc::PrinterCloseAll();
}

TEST_F(PrinterTarget, InterruptedCommandJobIsStopped) {
  // The command would record that its input ended; an abandoned printout
  // must not be finished.
  const std::string out = Path("printed");
  faults_.PrinterTarget(1, "|cat > '" + out + "'; echo end >> '" + out + "'");
  const int h = pc::PrinterOpen(1);
  pc::PrinterWrite(h, "partial");
  // PrinterClose would end the input and wait, letting the shell go on to its echo.
  // PrinterCloseAll must stop the command instead, before it can treat the closed pipe as a
  // finished job.
  pc::PrinterCloseAll();
  EXPECT_EQ(pc::PrinterOpenCount(), 0);
  ::usleep(100000);
  // The pause gives a surviving shell time to write "end". Whether "partial" got as far as the
  // file is left open, since that depends on timing.
  EXPECT_EQ(Slurp(out).find("end"), std::string::npos);
}

}  // namespace
