// What the terminal in use can do, found once at start: colours, UTF-8,
// the strings that enter and leave the full-screen mode, key strings.
//
// ncurses is used only through its terminfo layer (setupterm, tigetstr,
// tigetnum): curses' own output cannot send direct colour on most terminal
// descriptions and would hide the byte stream from the renderer, so the page
// is written by our own buffered writer and keys are decoded by our decoder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/colours.h"

namespace terminal {

struct Capabilities {
  ColourMode mode = ColourMode::Ansi16;
  bool utf8 = true;
  std::string enterScreen;  // alternate screen on (or a clear when there is none)
  std::string leaveScreen;  // alternate screen off
  std::string hideCursor;
  std::string showCursor;
  // Erasing fills with the current background colour (terminfo `bce`), and
  // a scrolling region can be set (`csr`): the renderer then erases runs of
  // blanks and scrolls rows that moved. Off for an unknown terminal.
  bool eraseKeepsBackground = false;
  bool scrollRegion = false;
  // The terminal can report the mouse: its description names a mouse key
  // (kmous; the Linux console's does so for gpm, and counts as without), or
  // it is a known xterm-compatible type.
  bool mouse = true;
  // It can move its cursor anywhere (cup); without that no full screen.
  bool cursorAddressing = true;
  // Key strings the terminal's description names, for the key decoder.
  std::vector<std::pair<std::string, std::string>> keys;
  // Seconds after which a lone Esc is the Esc key (ESCDELAY in ms may make
  // it shorter). Inside tmux, its own escape-time (500 ms by default; set
  // `escape-time 10` in tmux.conf) delays the Esc before it reaches us.
  double escDelay = 0.05;
};

// The colour mode from the environment and terminfo's colour count (-1 when
// unknown). NO_COLOR (set and not empty) wins; COLORTERM truecolor/24bit is
// trusted over terminfo, whose count is often wrong.
ColourMode ChooseColourMode(const char* colorterm, const char* noColor, int terminfoColours);

// True when the character-type locale (LC_ALL, LC_CTYPE, LANG) is UTF-8.
bool LocaleIsUtf8();

// Reads the terminal description named by TERM (for the terminal on `fd`)
// and the environment. Falls back to ANSI/xterm conventions when TERM is
// unknown.
Capabilities DetectCapabilities(int fd);

}  // namespace terminal
