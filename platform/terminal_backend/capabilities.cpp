#include "platform/terminal_backend/capabilities.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/key_decoder.h"

// term.h defines many lower-case macros (lines, columns, …): it is included
// last and only here.
#include <term.h>

namespace terminal {
namespace {

std::string StringCapability(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return "";
  return s;
}

// The terminfo key capabilities with the PC key each one stands for.
struct KeyCapability {
  const char* name;
  int scan;
};
constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", 72}, {"kcud1", 80}, {"kcub1", 75}, {"kcuf1", 77}, {"khome", 71}, {"kend", 79},
    {"kpp", 73},   {"knp", 81},   {"kich1", 82}, {"kdch1", 83}, {"kf1", 59},   {"kf2", 60},
    {"kf3", 61},   {"kf4", 62},   {"kf5", 63},   {"kf6", 64},   {"kf7", 65},   {"kf8", 66},
    {"kf9", 67},   {"kf10", 68},  {"kf11", 133}, {"kf12", 134}, {"kcbt", 15},
};

// Terminal types that send xterm's mouse reports, by the start of TERM.
constexpr const char* kMouseTerminals[] = {"xterm", "rxvt", "screen", "tmux", "alacritty", "kitty", "foot",
                                           "wezterm", "st-", "vte", "gnome", "konsole", "putty", "mintty",
                                           "iterm", "contour", "mlterm"};

// Whether a terminal of type `term` (without a terminfo mouse key) is one
// known to report the mouse as xterm does.
bool KnownMouseTerminal(const char* term) {
  if (term == nullptr) return false;
  for (const char* prefix : kMouseTerminals)
    if (std::strncmp(term, prefix, std::strlen(prefix)) == 0) return true;
  return std::strcmp(term, "st") == 0;
}

}  // namespace

ColourMode ChooseColourMode(const char* colorterm, const char* noColor, int terminfoColours) {
  if (noColor != nullptr && noColor[0] != '\0') return ColourMode::Mono;
  if (colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColourMode::TrueColour;
  if (terminfoColours >= 256) return ColourMode::Palette256;
  if (terminfoColours >= 16) return ColourMode::Ansi16;
  if (terminfoColours >= 8) return ColourMode::Ansi8;
  if (terminfoColours < 0) return ColourMode::Ansi16;  // no description: assume an ANSI terminal
  return ColourMode::Mono;
}

bool LocaleIsUtf8() {
  const char* saved = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = saved != nullptr ? saved : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = nl_langinfo(CODESET);
    utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

Capabilities DetectCapabilities(int fd) {
  Capabilities caps;
  const char* term = std::getenv("TERM");
  int error = 0;
  const bool described = setupterm(nullptr, fd, &error) == 0 && error == 1;
  caps.mouse = KnownMouseTerminal(term);
  caps.cursorAddressing = term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
  const int colours = described ? tigetnum(const_cast<char*>("colors")) : -1;
  caps.mode = ChooseColourMode(std::getenv("COLORTERM"), std::getenv("NO_COLOR"), described ? std::max(colours, 0) : -1);
  caps.utf8 = LocaleIsUtf8();

  caps.enterScreen = "\x1b[?1049h";
  caps.leaveScreen = "\x1b[?1049l";
  caps.hideCursor = "\x1b[?25l";
  caps.showCursor = "\x1b[?25h";
  if (described) {
    const std::string smcup = StringCapability("smcup"), rmcup = StringCapability("rmcup");
    // Without an alternate screen (the Linux console) the screen is cleared
    // on the way in and out instead.
    caps.enterScreen = smcup.empty() ? "\x1b[H\x1b[2J" : smcup;
    caps.leaveScreen = rmcup.empty() ? "\x1b[0m\x1b[H\x1b[2J" : rmcup;
    const std::string civis = StringCapability("civis"), cnorm = StringCapability("cnorm");
    if (!civis.empty()) caps.hideCursor = civis;
    if (!cnorm.empty()) caps.showCursor = cnorm;
    caps.eraseKeepsBackground = tigetflag(const_cast<char*>("bce")) > 0;
    // The Linux console's description names a mouse key for gpm, but a
    // program on it gets no reports unless gpm forwards them: keys only.
    caps.mouse = caps.mouse || (!StringCapability("kmous").empty() && term != nullptr && std::strncmp(term, "linux", 5) != 0);
    caps.cursorAddressing = caps.cursorAddressing && !StringCapability("cup").empty();
    caps.scrollRegion = !StringCapability("csr").empty();
    for (const KeyCapability& k : kKeyCapabilities) {
      const std::string s = StringCapability(k.name);
      if (s.size() >= 2 && s[0] == '\x1b') caps.keys.emplace_back(s, ExtendedKey(k.scan));
    }
  }
  if (const char* delay = std::getenv("ESCDELAY")) {
    const int ms = std::atoi(delay);
    if (ms > 0 && ms < 50) caps.escDelay = ms / 1000.0;
  }
  return caps;
}

}  // namespace terminal
