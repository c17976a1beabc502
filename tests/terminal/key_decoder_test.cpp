#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using terminal::InputEvent;
using terminal::KeyDecoder;

std::string X(int scan) { return terminal::ExtendedKey(scan); }

InputEvent K(std::string key) {
  InputEvent e;
  e.key = std::move(key);
  return e;
}
InputEvent M(int buttons, int row, int column) {
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  e.buttons = buttons;
  e.row = row;
  e.column = column;
  return e;
}
InputEvent Move(int row, int column) {
  InputEvent e;
  e.kind = InputEvent::Kind::Motion;
  e.row = row;
  e.column = column;
  return e;
}

std::vector<InputEvent> DecodeAll(const std::string& bytes, bool settle = true) {
  KeyDecoder d;
  std::vector<InputEvent> events;
  if (terminal::TakeEvents(d, bytes, false, events) && settle) terminal::TakeEvents(d, {}, true, events);
  return events;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<InputEvent> expected;
};

TEST(KeyDecoder, DecodesWhatTerminalsSend) {
  const Case cases[] = {
      {"plain letters", "aZ", {K("a"), K("Z")}},
      {"Enter as CR and as LF", "\r\n", {K("\r"), K("\r")}},
      {"Backspace as DEL and BS", "\x7f\x08", {K("\x08"), K("\x08")}},
      {"Tab", "\t", {K("\t")}},
      {"Ctrl+letter stays its control code", "\x01\x1a", {K("\x01"), K("\x1a")}},
      {"xterm cursor keys", "\x1b[A\x1b[B\x1b[C\x1b[D", {K(X(72)), K(X(80)), K(X(77)), K(X(75))}},
      {"application cursor keys (SS3)", "\x1bOA\x1bOB\x1bOC\x1bOD", {K(X(72)), K(X(80)), K(X(77)), K(X(75))}},
      {"xterm Home/End", "\x1b[H\x1b[F\x1bOH\x1bOF", {K(X(71)), K(X(79)), K(X(71)), K(X(79))}},
      {"VT220 editing keys", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
       {K(X(71)), K(X(82)), K(X(83)), K(X(79)), K(X(73)), K(X(81))}},
      {"rxvt Home/End", "\x1b[7~\x1b[8~", {K(X(71)), K(X(79))}},
      {"F1 in xterm, VT220, the Linux console", "\x1bOP\x1b[11~\x1b[[A", {K(X(59)), K(X(59)), K(X(59))}},
      {"F2-F12", "\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {K(X(60)), K(X(61)), K(X(62)), K(X(63)), K(X(64)), K(X(65)), K(X(66)), K(X(67)), K(X(68)),
        K(X(133)), K(X(134))}},
      {"Ctrl+PgUp / Ctrl+PgDn (xterm)", "\x1b[5;5~\x1b[6;5~", {K(X(132)), K(X(118))}},
      {"Ctrl+PgUp / Ctrl+PgDn (rxvt)", "\x1b[5^\x1b[6^", {K(X(132)), K(X(118))}},
      {"Ctrl+arrows (xterm, rxvt)", "\x1b[1;5D\x1b[1;5C\x1bOd\x1bOc", {K(X(115)), K(X(116)), K(X(115)), K(X(116))}},
      {"Shift+arrow is the arrow", "\x1b[1;2A\x1b[a", {K(X(72)), K(X(72))}},
      {"Alt+arrow", "\x1b[1;3B", {K(X(160))}},
      {"Shift+F1, Ctrl+F1, Alt+F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", {K(X(84)), K(X(94)), K(X(104))}},
      {"Shift+Tab", "\x1b[Z", {K(X(15))}},
      {"Alt+letters by keyboard row", "\x1bq\x1bP\x1b" "a\x1bL\x1bz\x1bM",
       {K(X(16)), K(X(25)), K(X(30)), K(X(38)), K(X(44)), K(X(50))}},
      {"Alt+digits", "\x1b" "1\x1b" "0", {K(X(120)), K(X(129))}},
      {"Esc then a control key", "\x1b\r", {K("\x1b"), K("\r")}},
      {"Alt + a key sequence (rxvt) is the key", "\x1b\x1b[A", {K(X(72))}},
      {"keypad in application mode", "\x1bOM\x1bOp\x1bOy\x1bOk", {K("\r"), K("0"), K("9"), K("+")}},
      {"UTF-8 becomes CP437", "\xc3\xa9\xe2\x96\x91\xe2\x98\xba", {K("\x82"), K("\xb0"), K("\x01")}},
      {"characters without a CP437 form are ignored", "a\xe2\x82\xac" "b\xf0\x9f\x98\x80", {K("a"), K("b")}},
      {"malformed UTF-8 is dropped", "\xff\x80x", {K("x")}},
      {"unknown sequences are ignored", "\x1b[99~\x1b[?1;2c\x1b[200~x", {K("x")}},
      {"a broken sequence is dropped, the control byte kept", "\x1b[12\r", {K("\r")}},
      {"SGR mouse press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", {M(1, 5, 10), M(0, 5, 10)}},
      {"SGR right and middle", "\x1b[<2;1;1M\x1b[<1;1;1M\x1b[<2;1;1m\x1b[<1;1;1m",
       {M(2, 1, 1), M(6, 1, 1), M(4, 1, 1), M(0, 1, 1)}},
      {"SGR drag and free motion", "\x1b[<32;3;4M\x1b[<35;80;25M", {Move(4, 3), Move(25, 80)}},
      {"SGR wheel turns as Up and Down, sideways not at all", "\x1b[<64;3;4M\x1b[<65;3;4M\x1b[<66;3;4M\x1b[<67;3;4M",
       {K(X(72)), K(X(80))}},
      {"modifier bits on a click", "\x1b[<16;2;2M", {M(1, 2, 2)}},
      {"X10 mouse", "\x1b[M !!\x1b[M#!!", {M(1, 1, 1), M(0, 1, 1)}},
      {"urxvt mouse", "\x1b[32;7;8M\x1b[35;7;8M", {M(1, 8, 7), M(0, 8, 7)}},
      {"lone Esc after the delay", "\x1b", {K("\x1b")}},
      {"two Escs", "\x1b\x1b", {K("\x1b"), K("\x1b")}},
      {"Esc O alone is Alt+O", "\x1bO", {K(X(24))}},
      {"NUL is Ctrl+2", std::string(1, '\0'), {K(X(3))}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.expected) << c.name;
}

TEST(KeyDecoder, IncompleteSequencesWaitForTheirEnd) {
  const std::string partial[] = {"\x1b[", "\x1b[1;5", "\x1b[<0;10", "\x1b[<0;10;5", "\x1b[M !", "\x1b[[",
                                 "\xe2\x96", "\x1b[5"};
  for (const std::string& p : partial) {
    KeyDecoder d;
    std::vector<InputEvent> events;
    EXPECT_FALSE(terminal::TakeEvents(d, p, false, events)) << "no Esc delay for a started sequence";
    terminal::TakeEvents(d, {}, true, events);
    EXPECT_TRUE(events.empty()) << "leaked from a partial sequence";
    EXPECT_EQ(d.pending, p);
  }
}

TEST(KeyDecoder, LoneEscWaitsForTheDelayAndCompletesWithWhatFollows) {
  KeyDecoder d;
  std::vector<InputEvent> events;
  EXPECT_TRUE(terminal::TakeEvents(d, "\x1b", false, events));
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(terminal::TakeEvents(d, "[B", false, events));
  EXPECT_EQ(events, std::vector<InputEvent>{K(X(80))});
}

TEST(KeyDecoder, EventsAreTheSameHoweverTheStreamIsSplit) {
  const std::string stream =
      "a\x1b[<0;12;7M\x1b[<32;13;7M\x1b[<0;13;7m\x1b[5;5~\xc3\xa9\x1b[A\x1bOP\x1b[<35;1;1M\x1b[6^b"
      "\x1b[<2;80;25M\x1b[<2;80;25m\x1bx";
  const std::vector<InputEvent> whole = DecodeAll(stream);
  ASSERT_EQ(whole.size(), 14u);
  std::mt19937 random(7);
  for (int trial = 0; trial < 200; ++trial) {
    KeyDecoder d;
    std::vector<InputEvent> events;
    std::size_t at = 0;
    while (at < stream.size()) {
      const std::size_t n = std::min<std::size_t>(1 + random() % 6, stream.size() - at);
      terminal::TakeEvents(d, stream.substr(at, n), false, events);
      at += n;
    }
    EXPECT_EQ(events, whole) << "trial " << trial;
  }
}

TEST(KeyDecoder, TerminfoKeyStringsAreTriedFirst) {
  KeyDecoder d;
  d.extra = {{"\x1b[Q", X(59)}, {"\x1bOw", X(79)}};
  std::vector<InputEvent> events;
  terminal::TakeEvents(d, "\x1b[Q\x1bOw\x1b[A", false, events);
  EXPECT_EQ(events, (std::vector<InputEvent>{K(X(59)), K(X(79)), K(X(72))}));
}

TEST(KeyDecoder, OnlyKeyStringsTheTablesReadOtherwiseAreKeptToTryFirst) {
  using Keys = std::vector<std::pair<std::string, std::string>>;
  // xterm's: the tables read them the same way.
  EXPECT_EQ(terminal::KeysBeyondBuiltIn({{"\x1bOA", X(72)}, {"\x1b[1;2B", X(80)}, {"\x1b[6~", X(81)}}), Keys{});
  // A different key for a known sequence, and one the tables do not know.
  const Keys odd = {{"\x1b[Q", X(59)}, {"\x1bOA", X(80)}, {"\x1b[200x", X(60)}};
  EXPECT_EQ(terminal::KeysBeyondBuiltIn(odd), odd);
  // One that starts another stays, so that it still wins as before.
  const Keys nested = {{"\x1bOA", X(72)}, {"\x1bOAB", X(80)}};
  EXPECT_EQ(terminal::KeysBeyondBuiltIn(nested), nested);
  for (const Keys& keys : {odd, nested, Keys{{"\x1bOA", X(72)}, {"\x1b[6~", X(81)}}}) {
    KeyDecoder all, kept;
    all.extra = keys;
    kept.extra = terminal::KeysBeyondBuiltIn(keys);
    std::vector<InputEvent> a, b;
    const std::string typed = "\x1b[Q\x1bOA\x1bOAB\x1b[200x\x1b[6~";
    terminal::TakeEvents(all, typed, true, a);
    terminal::TakeEvents(kept, typed, true, b);
    EXPECT_EQ(a, b);
  }
}

TEST(KeyDecoder, AltKeyFollowsTheKeyboardRows) {
  EXPECT_EQ(terminal::AltKey('q'), X(16));
  EXPECT_EQ(terminal::AltKey('P'), X(25));
  EXPECT_EQ(terminal::AltKey('a'), X(30));
  EXPECT_EQ(terminal::AltKey('l'), X(38));
  EXPECT_EQ(terminal::AltKey('z'), X(44));
  EXPECT_EQ(terminal::AltKey('m'), X(50));
  EXPECT_EQ(terminal::AltKey('['), "");
}

}  // namespace
