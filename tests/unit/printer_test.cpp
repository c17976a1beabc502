// The printer channels: the DOS device's 80-column line break, the targets
// (file, device, command) and how each failure is reported.
#include <fcntl.h>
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

namespace {

std::string Printable(int n, char c = 'x') { return std::string(static_cast<std::size_t>(n), c); }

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
  EXPECT_EQ(wire, first + "\r" + "bb\r\n" + Printable(78, 'b') + "\r");
  EXPECT_EQ(count, 78);
}

class PrinterTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::test::Reset();
    char tmpl[] = "/tmp/jdesk-printer-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ::unsetenv("JDESK_LPT_TIMEOUT");
  }
  void TearDown() override {
    pc::PrinterCloseAll();
    pc::InjectPrinterFault(0);
    ::unsetenv("JDESK_LPT1");
    ::unsetenv("JDESK_LPT2");
    ::unsetenv("JDESK_LPT_TIMEOUT");
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static int ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const pc::DosError& e) {
      return e.number;
    }
    return 0;
  }
  std::string dir_;
};

TEST_F(PrinterTarget, FileTargetIsCreatedAndAppendedTo) {
  ::setenv("JDESK_LPT1", Path("out").c_str(), 1);
  ::setenv("JDESK_LPT2", Path("out2").c_str(), 1);
  for (int round = 0; round < 2; ++round) {
    const int h = pc::PrinterOpen(1);
    EXPECT_EQ(pc::PrinterOpenCount(), 1);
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
  ::setenv("JDESK_LPT1", Path("no-such-dir/out").c_str(), 1);
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(1); }), pc::err::kDeviceUnavailable);
  ::setenv("JDESK_LPT1", "/dev/jdesk-no-such-printer", 1);
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(1); }), pc::err::kDeviceUnavailable);
  EXPECT_FALSE(pc::FileExists("/dev/jdesk-no-such-printer"));  // devices are never created
  ::setenv("JDESK_LPT1", dir_.c_str(), 1);                      // a directory
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(1); }), pc::err::kDeviceUnavailable);
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);           // nobody reading
  ::setenv("JDESK_LPT1", Path("fifo").c_str(), 1);
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(1); }), pc::err::kDeviceUnavailable);
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(3); }), pc::err::kDeviceUnavailable);
  EXPECT_EQ(pc::PrinterOpenCount(), 0);
}

TEST_F(PrinterTarget, DefaultTargetsAreTheLinuxPrinterDevices) {
  ::unsetenv("JDESK_LPT1");
  ::unsetenv("JDESK_LPT2");
  struct stat st {};
  if (::stat("/dev/lp0", &st) == 0 || ::stat("/dev/lp1", &st) == 0) GTEST_SKIP() << "a printer is attached";
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(1); }), pc::err::kDeviceUnavailable);
  EXPECT_EQ(ErrorOf([] { pc::PrinterOpen(2); }), pc::err::kDeviceUnavailable);
}

TEST_F(PrinterTarget, FullDiskIsErrorSixtyOne) {
  ::setenv("JDESK_LPT1", "/dev/full", 1);
  const int h = pc::PrinterOpen(1);
  EXPECT_EQ(ErrorOf([&] { pc::PrinterWrite(h, "abc"); }), pc::err::kDiskFull);
  pc::PrinterClose(h);
}

TEST_F(PrinterTarget, FailedChannelSendsNothingMore) {
  ::setenv("JDESK_LPT1", Path("out").c_str(), 1);
  const int h = pc::PrinterOpen(1);
  pc::InjectPrinterFault(pc::err::kOutOfPaper, 1);
  pc::PrinterWrite(h, "first");
  EXPECT_EQ(ErrorOf([&] { pc::PrinterWrite(h, "second"); }), pc::err::kOutOfPaper);
  EXPECT_EQ(ErrorOf([&] { pc::PrinterWrite(h, "third"); }), pc::err::kOutOfPaper);
  pc::PrinterCloseAll();
  EXPECT_EQ(pc::PrinterOpenCount(), 0);
  EXPECT_EQ(Slurp(Path("out")), "first");
}

TEST_F(PrinterTarget, TargetThatTakesNothingTimesOut) {
  ::setenv("JDESK_LPT_TIMEOUT", "0.2", 1);
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  const int reader = ::open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // Fill the pipe so that the printer cannot get a byte in.
  const int filler = ::open(Path("fifo").c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(filler, 0);
  const std::string block(4096, 'f');
  while (::write(filler, block.data(), block.size()) > 0) {
  }
  while (::write(filler, block.data(), 1) > 0) {
  }
  ::setenv("JDESK_LPT1", Path("fifo").c_str(), 1);
  const int h = pc::PrinterOpen(1);
  EXPECT_EQ(ErrorOf([&] { pc::PrinterWrite(h, "stuck"); }), pc::err::kDeviceTimeout);
  pc::PrinterClose(h);
  ::close(filler);
  ::close(reader);
}

TEST_F(PrinterTarget, CommandGetsTheBytesOnItsInput) {
  const std::string out = Path("printed");
  ::setenv("JDESK_LPT1", ("|cat > '" + out + "'").c_str(), 1);
  const int h = pc::PrinterOpen(1);
  pc::PrinterWrite(h, Printable(100) + "\r\n");
  pc::PrinterClose(h);  // waits for the command
  EXPECT_EQ(Slurp(out), Printable(80) + "\r\n" + Printable(20) + "\r\n");
}

TEST_F(PrinterTarget, CommandOutcomes) {
  struct Case {
    const char* command;
    int error;
  };
  ::setenv("JDESK_LPT_TIMEOUT", "0.3", 1);
  const Case cases[] = {
      {"|exit 3", pc::err::kDeviceIoError},
      {"|jdesk-no-such-command-here", pc::err::kDeviceUnavailable},
      {"|sleep 30", pc::err::kDeviceTimeout},  // never finishes: stopped
      {"|   ", pc::err::kDeviceUnavailable},
  };
  for (const Case& c : cases) {
    ::setenv("JDESK_LPT1", c.command, 1);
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
  ::setenv("JDESK_LPT1", "|exit 0", 1);
  const int h = pc::PrinterOpen(1);
  ::usleep(100000);  // the command is gone: the pipe has no reader
  EXPECT_EQ(ErrorOf([&] { pc::PrinterWrite(h, std::string(100000, 'x')); }), pc::err::kDeviceIoError);
  pc::PrinterCloseAll();
}

TEST_F(PrinterTarget, InterruptedCommandJobIsStopped) {
  // The command would record that its input ended; an abandoned printout
  // must not be finished.
  const std::string out = Path("printed");
  ::setenv("JDESK_LPT1", ("|cat > '" + out + "'; echo end >> '" + out + "'").c_str(), 1);
  const int h = pc::PrinterOpen(1);
  pc::PrinterWrite(h, "partial");
  pc::PrinterCloseAll();
  EXPECT_EQ(pc::PrinterOpenCount(), 0);
  ::usleep(100000);
  EXPECT_EQ(Slurp(out).find("end"), std::string::npos);
}

}  // namespace
