#include "platform/terminal/key_decoder.h"

#include "platform/cp437.h"

namespace terminal {
namespace {

constexpr char kEsc = '\x1b';

// Keys that terminals send as sequences, with their scan codes plain, with
// Shift, with Ctrl and with Alt (the enhanced keyboard's codes).
enum Named { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kInsert, kDelete,
             kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12, kNone };

struct Scans {
  int plain, shift, ctrl, alt;
};

constexpr Scans kScans[] = {
    {72, 72, 141, 152},  {80, 80, 145, 160},  {75, 75, 115, 155},  {77, 77, 116, 157},
    {71, 71, 119, 151},  {79, 79, 117, 159},  {73, 73, 132, 153},  {81, 81, 118, 161},
    {82, 82, 146, 162},  {83, 83, 147, 163},  {59, 84, 94, 104},   {60, 85, 95, 105},
    {61, 86, 96, 106},   {62, 87, 97, 107},   {63, 88, 98, 108},   {64, 89, 99, 109},
    {65, 90, 100, 110},  {66, 91, 101, 111},  {67, 92, 102, 112},  {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140},
};

// xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
std::string NamedKey(Named key, int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  const Scans& s = kScans[key];
  if (bits & 4) return ExtendedKey(s.ctrl);
  if (bits & 2) return ExtendedKey(s.alt);
  if (bits & 1) return ExtendedKey(s.shift);
  return ExtendedKey(s.plain);
}

// VT220 "CSI n ~" key numbers (also used by the Linux console, rxvt, screen, tmux).
Named TildeKey(int n) {
  switch (n) {
    case 1: case 7: return kHome;    // 7: rxvt
    case 2: return kInsert;
    case 3: return kDelete;
    case 4: case 8: return kEnd;     // 8: rxvt
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: return kF1; case 12: return kF2; case 13: return kF3; case 14: return kF4;
    case 15: return kF5; case 17: return kF6; case 18: return kF7; case 19: return kF8;
    case 20: return kF9; case 21: return kF10; case 23: return kF11; case 24: return kF12;
    default: return kNone;
  }
}

// Final letters of CSI and SS3 cursor and function keys.
Named LetterKey(char c) {
  switch (c) {
    case 'A': return kUp; case 'B': return kDown; case 'C': return kRight; case 'D': return kLeft;
    case 'H': return kHome; case 'F': return kEnd;
    case 'P': return kF1; case 'Q': return kF2; case 'R': return kF3; case 'S': return kF4;
    default: return kNone;
  }
}

// rxvt: Shift+arrow is CSI a-d, Ctrl+arrow SS3 a-d.
Named RxvtArrow(char c) {
  switch (c) {
    case 'a': return kUp; case 'b': return kDown; case 'c': return kRight; case 'd': return kLeft;
    default: return kNone;
  }
}

DecodeResult Key(InputEvent& event, std::string key) {
  event = InputEvent{};
  event.kind = InputEvent::Kind::Key;
  event.key = std::move(key);
  return event.key.empty() ? DecodeResult::Ignored : DecodeResult::Event;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One mouse report: b as the terminal encodes it (button in bits 0-1,
// motion 32, wheel 64), position 1-based, release = an SGR release.
DecodeResult MouseReport(KeyDecoder& d, int b, int x, int y, bool release, InputEvent& event) {
  event = InputEvent{};
  event.row = y;
  event.column = x;
  const int base = b & 3;
  // A PC mouse has no wheel: it turns as the arrow keys would.
  if (b & 64) {
    if (release || base > 1) return DecodeResult::Ignored;  // sideways
    event = InputEvent{};
    event.key = ExtendedKey(base == 0 ? 72 : 80);
    return DecodeResult::Event;
  }
  if (b & 32) {
    event.kind = InputEvent::Kind::Motion;
    return DecodeResult::Event;
  }
  static constexpr int kWord[4] = {1, 4, 2, 0};
  if (base == 3) d.buttons = 0;  // X10 release: which button is not said
  else if (release) d.buttons &= ~kWord[base];
  else d.buttons |= kWord[base];
  event.kind = InputEvent::Kind::Mouse;
  event.buttons = d.buttons;
  return DecodeResult::Event;
}

struct Csi {
  char prefix = 0;  // '<', '?', '>', '=' or 0
  int params[4] = {-1, -1, -1, -1};
  int count = 0;
  char final = 0;
};

int Param(const Csi& c, int i, int fallback) {
  return i < c.count && c.params[i] >= 0 ? c.params[i] : fallback;
}

// No terminal sends a longer sequence (an SGR mouse report with the largest
// coordinates is 20 bytes); a longer run of parameter and intermediate bytes
// is garbage, dropped rather than kept waiting for a final byte.
constexpr std::size_t kLongestSequence = 32;

// Pre: b starts with ESC and an introducer (ESC [ or ESC O); scanning
// starts at `start`. Reads parameters up to the final byte.
DecodeResult ScanSequence(std::string_view b, std::size_t start, Csi& csi, std::size_t& used) {
  std::size_t i = start;
  if (i < b.size() && (b[i] == '<' || b[i] == '?' || b[i] == '>' || b[i] == '=')) csi.prefix = b[i++];
  int value = -1;
  for (; i < b.size(); ++i) {
    if (i >= kLongestSequence) {
      used = i;
      return DecodeResult::Ignored;
    }
    const char c = b[i];
    if (IsDigit(c)) {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > 100000) value = 100000;
    } else if (c == ';' || c == ':') {
      if (csi.count < 4) csi.params[csi.count++] = value;
      value = -1;
    } else if ((c >= 0x40 && c <= 0x7E) || c == '$') {  // '$': rxvt's Shift keys
      if (csi.count < 4) csi.params[csi.count++] = value;
      csi.final = c;
      used = i + 1;
      return DecodeResult::Event;
    } else if (c >= 0x20 && c <= 0x2F) {
      continue;  // intermediate byte
    } else {
      used = i;  // a control or non-ASCII byte: the sequence is broken
      return DecodeResult::Ignored;
    }
  }
  return DecodeResult::NeedMore;
}

DecodeResult DecodeCsi(KeyDecoder& d, std::string_view b, InputEvent& event, std::size_t& used) {
  if (b.size() < 3) return DecodeResult::NeedMore;
  if (b[2] == '[') {  // Linux console F1-F5: ESC [ [ A-E
    if (b.size() < 4) return DecodeResult::NeedMore;
    used = 4;
    if (b[3] >= 'A' && b[3] <= 'E') return Key(event, NamedKey(static_cast<Named>(kF1 + (b[3] - 'A')), 1));
    return DecodeResult::Ignored;
  }
  if (b[2] == 'M') {  // X10 mouse: ESC [ M b x y, each + 32
    if (b.size() < 6) return DecodeResult::NeedMore;
    used = 6;
    const auto at = [&](int k) { return static_cast<unsigned char>(b[k]) - 32; };
    return MouseReport(d, at(3), at(4), at(5), false, event);
  }
  Csi csi;
  const DecodeResult scan = ScanSequence(b, 2, csi, used);
  if (scan != DecodeResult::Event) return scan;
  if (csi.prefix == '<') {
    if ((csi.final != 'M' && csi.final != 'm') || csi.count < 3) return DecodeResult::Ignored;
    return MouseReport(d, Param(csi, 0, 0), Param(csi, 1, 1), Param(csi, 2, 1), csi.final == 'm', event);
  }
  if (csi.prefix != 0) return DecodeResult::Ignored;  // replies to queries never sent
  const int modifier = Param(csi, 1, 1);
  switch (csi.final) {
    case '~': return Key(event, TildeKey(Param(csi, 0, 0)) == kNone ? "" : NamedKey(TildeKey(Param(csi, 0, 0)), modifier));
    case '^': case '$': case '@': {  // rxvt: Ctrl, Shift, Ctrl+Shift
      const Named k = TildeKey(Param(csi, 0, 0));
      if (k == kNone) return DecodeResult::Ignored;
      return Key(event, NamedKey(k, csi.final == '$' ? 2 : csi.final == '^' ? 5 : 6));
    }
    case 'M':  // urxvt mouse: CSI b ; x ; y M
      if (csi.count < 3) return DecodeResult::Ignored;
      return MouseReport(d, Param(csi, 0, 32) - 32, Param(csi, 1, 1), Param(csi, 2, 1), false, event);
    case 'Z': return Key(event, ExtendedKey(15));  // Shift+Tab
    case 'a': case 'b': case 'c': case 'd': return Key(event, NamedKey(RxvtArrow(csi.final), 2));
    default: {
      const Named k = LetterKey(csi.final);
      if (k == kNone) return DecodeResult::Ignored;
      return Key(event, NamedKey(k, modifier));
    }
  }
}

// SS3 (ESC O): cursor and F1-F4 keys in application mode, rxvt's Ctrl+arrows
// and the keypad.
DecodeResult DecodeSs3(std::string_view b, bool final, InputEvent& event, std::size_t& used) {
  if (b.size() < 3) {
    if (!final) return DecodeResult::NeedMore;
    used = 2;
    return Key(event, AltKey('O'));
  }
  Csi csi;
  const DecodeResult scan = ScanSequence(b, 2, csi, used);
  if (scan != DecodeResult::Event) return scan;
  const char f = csi.final;
  const int modifier = Param(csi, 0, 1);  // old xterm: ESC O 5 P
  if (f >= 'a' && f <= 'd') return Key(event, NamedKey(RxvtArrow(f), 5));
  if (f == 'M') return Key(event, "\r");
  if (f == 'X') return Key(event, "=");
  if (f >= 'j' && f <= 'y') {
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    return Key(event, std::string(1, kKeypad[f - 'j']));
  }
  const Named k = LetterKey(f);
  if (k == kNone) return DecodeResult::Ignored;
  return Key(event, NamedKey(k, modifier));
}

DecodeResult DecodeEscape(KeyDecoder& d, std::string_view b, bool final, InputEvent& event, std::size_t& used) {
  if (b.size() == 1) {
    if (!final) return DecodeResult::NeedMore;
    used = 1;
    return Key(event, "\x1b");
  }
  for (const auto& [seq, key] : d.extra) {
    if (b.substr(0, seq.size()) == seq) {
      used = seq.size();
      return Key(event, key);
    }
    if (!final && b.size() < seq.size() && seq.substr(0, b.size()) == b) return DecodeResult::NeedMore;
  }
  const char c1 = b[1];
  if (c1 == '[') return DecodeCsi(d, b, event, used);
  if (c1 == 'O') return DecodeSs3(b, final, event, used);
  if (c1 == kEsc && b.size() >= 3 && (b[2] == '[' || b[2] == 'O')) {
    // Alt + a key sequence (rxvt): the key, Alt dropped.
    const DecodeResult r = DecodeEscape(d, b.substr(1), final, event, used);
    if (r != DecodeResult::NeedMore) ++used;
    return r;
  }
  if (c1 == kEsc && b.size() == 2 && !final) return DecodeResult::NeedMore;
  used = 1;
  const std::string alt = AltKey(c1);
  if (!alt.empty()) {
    used = 2;
    return Key(event, alt);
  }
  return Key(event, "\x1b");  // Esc, then the next byte on its own
}

DecodeResult DecodeUtf8Char(std::string_view b, InputEvent& event, std::size_t& used) {
  const auto lead = static_cast<unsigned char>(b[0]);
  const std::size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead >= 0xF8) {
    used = 1;
    return DecodeResult::Ignored;
  }
  for (std::size_t k = 1; k < length && k < b.size(); ++k) {
    if ((static_cast<unsigned char>(b[k]) & 0xC0) != 0x80) {
      used = k;
      return DecodeResult::Ignored;
    }
  }
  if (b.size() < length) return DecodeResult::NeedMore;
  std::size_t i = 0;
  const char32_t cp = cp437::DecodeUtf8(b.substr(0, length), i);
  used = length;
  const int code = cp == 0xFFFFFFFF ? -1 : cp437::FromUnicode(cp);
  if (code <= 0) return DecodeResult::Ignored;  // no CP437 form
  return Key(event, std::string(1, static_cast<char>(code)));
}

}  // namespace

std::string ExtendedKey(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

std::string AltKey(char c) {
  static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int kFirst[] = {16, 30, 44};
  const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  for (int r = 0; r < 3; ++r) {
    const std::size_t at = kRows[r].find(up);
    if (up != 0 && at != std::string_view::npos) return ExtendedKey(kFirst[r] + static_cast<int>(at));
  }
  if (c >= '1' && c <= '9') return ExtendedKey(120 + (c - '1'));  // Alt+1 … Alt+9
  if (c == '0') return ExtendedKey(129);
  if (c == '-') return ExtendedKey(130);
  if (c == '=') return ExtendedKey(131);
  return "";
}

DecodeResult DecodeInput(KeyDecoder& decoder, std::string_view bytes, bool final, InputEvent& event,
                         std::size_t& used) {
  used = 0;
  if (bytes.empty()) return DecodeResult::NeedMore;
  const auto c = static_cast<unsigned char>(bytes[0]);
  if (c == 0x1B) return DecodeEscape(decoder, bytes, final, event, used);
  if (c >= 0x80) return DecodeUtf8Char(bytes, event, used);
  used = 1;
  switch (c) {
    case '\n': case '\r': return Key(event, "\r");
    case 0x7F: case 0x08: return Key(event, "\x08");
    case 0x00: return Key(event, ExtendedKey(3));  // Ctrl+2 / Ctrl+Space
    default: return Key(event, std::string(1, static_cast<char>(c)));
  }
}

std::vector<std::pair<std::string, std::string>> KeysBeyondBuiltIn(
    const std::vector<std::pair<std::string, std::string>>& keys) {
  std::vector<std::pair<std::string, std::string>> beyond;
  for (const auto& [seq, key] : keys) {
    KeyDecoder plain;
    InputEvent event;
    std::size_t used = 0;
    const bool same = DecodeInput(plain, seq, true, event, used) == DecodeResult::Event && used == seq.size() &&
                      event.kind == InputEvent::Kind::Key && event.key == key;
    bool prefix = false;
    for (const auto& other : keys) prefix = prefix || (other.first.size() > seq.size() && other.first.starts_with(seq));
    if (!same || prefix) beyond.emplace_back(seq, key);
  }
  return beyond;
}

bool TakeEvents(KeyDecoder& decoder, std::string_view bytes, bool final, std::vector<InputEvent>& events) {
  decoder.pending.append(bytes);
  std::size_t pos = 0;
  while (pos < decoder.pending.size()) {
    InputEvent event;
    std::size_t used = 0;
    const DecodeResult r = DecodeInput(decoder, std::string_view(decoder.pending).substr(pos), final, event, used);
    if (r == DecodeResult::NeedMore) break;
    if (r == DecodeResult::Event) events.push_back(std::move(event));
    pos += used > 0 ? used : 1;
  }
  decoder.pending.erase(0, pos);
  if (final || decoder.pending.empty()) return false;
  // Would the Esc delay decide the rest? (Only an Esc with nothing or an
  // introducer after it; a started sequence waits for its end.)
  KeyDecoder probe = decoder;
  InputEvent event;
  std::size_t used = 0;
  return DecodeInput(probe, probe.pending, true, event, used) != DecodeResult::NeedMore;
}

}  // namespace terminal
