#include "tools/slbtool/screen_source.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "toolkit/display/packed_screen.h"

namespace slbtool {
namespace {

constexpr char32_t kNulGlyph = U'\u2400';
constexpr char32_t kNoBreakSpace = U'\u00A0';
constexpr char kLegendAlphabet[] =
    ".abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!$%&'()*+,-/:;<=>?@[\\]^_`{|}~\"";

int Cp437Of(char32_t c) {
  if (c == kNulGlyph) return 0;
  if (c == kNoBreakSpace) return 255;
  return cp437::FromUnicode(c);
}

char32_t GlyphOf(unsigned char code) {
  if (code == 0) return kNulGlyph;
  if (code == 255) return kNoBreakSpace;
  return cp437::kToUnicode[code];
}

std::string CodePoint(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

std::string FileName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

bool LegendCharacter(char c) { return c > ' ' && c < 0x7F && c != '#'; }

// Converts UTF-8 to CP437 strictly; `column` gets the failing character's
// column (from 1) when the result is empty.
std::optional<std::string> StrictCp437(const std::string& utf8, int& column, std::string& why) {
  std::string out;
  column = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    ++column;
    const char32_t c = cp437::DecodeUtf8(utf8, i);
    if (c == 0xFFFFFFFF) {
      why = "malformed UTF-8";
      return std::nullopt;
    }
    const int code = Cp437Of(c);
    if (code < 0 || (code < 32 && c < 0x20)) {
      why = "character " + CodePoint(c) + " has no CP437 form";
      return std::nullopt;
    }
    out += static_cast<char>(code);
  }
  return out;
}

bool ParseInt(const std::string& s, int& value) {
  if (s.empty() || s.size() > 7) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  int v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  value = s[0] == '-' ? -v : v;
  return true;
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    std::size_t j = i;
    while (j < s.size() && !IsBlank(s[j])) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

class Parser {
 public:
  Parser(const std::string& text, const std::string& path) : path_(path) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(line);
      start = end + 1;
    }
    if (!lines_.empty() && lines_.back().empty()) lines_.pop_back();  // the final newline
    if (!lines_.empty() && lines_[0].compare(0, 3, "\xEF\xBB\xBF") == 0) lines_[0].erase(0, 3);
  }

  ScreenSource Run() {
    screen_.name = ScreenNameOfFile(path_);
    screen_.image.assign(4000, '\0');
    Header();
    for (int row = 1; row <= 25; ++row) CharacterLine(row);
    Expect("colours:", "the line \"colours:\" after the 25 character lines");
    for (int row = 1; row <= 25; ++row) ColourLine(row);
    for (; next_ < lines_.size(); ++next_)
      if (!Trim(lines_[next_]).empty()) Fail(LineNumber(), 1, "text after the 25 colour lines");
    return screen_;
  }

 private:
  [[noreturn]] void Fail(int line, int column, const std::string& message) const {
    throw SourceError(path_, line, column, message);
  }
  int LineNumber() const { return static_cast<int>(next_) + 1; }
  bool AtEnd() const { return next_ >= lines_.size(); }

  void Expect(const std::string& what, const std::string& description) {
    if (AtEnd()) Fail(LineNumber(), 0, "the file ends where " + description + " should be");
    const std::string line = Trim(lines_[next_]);
    if (line != what && !(what == "colours:" && line == "colors:"))
      Fail(LineNumber(), 1, "expected " + description);
    ++next_;
  }

  void Header() {
    bool inLegend = false;
    std::vector<std::string> seen;
    for (;; ++next_) {
      if (AtEnd()) Fail(LineNumber(), 0, "the file ends before the line \"characters:\"");
      const std::string& raw = lines_[next_];
      const std::string line = Trim(raw);
      if (line.empty() || raw[0] == '#') continue;
      if (inLegend && LegendLine(raw)) continue;
      const auto colon = line.find(':');
      const std::string key = colon == std::string::npos ? line : line.substr(0, colon);
      const std::string value = colon == std::string::npos ? "" : Trim(line.substr(colon + 1));
      if (colon == std::string::npos)
        Fail(LineNumber(), 1, inLegend ? "a legend line is a character, a blank and an attribute 0-255"
                                       : "expected \"key: value\" or \"characters:\"");
      for (const std::string& k : seen)
        if (k == key) Fail(LineNumber(), 1, "\"" + key + ":\" given twice");
      seen.push_back(key);
      inLegend = false;
      if (key == "characters") {
        if (!value.empty()) Fail(LineNumber(), static_cast<int>(colon) + 2, "nothing may follow \"characters:\"");
        ++next_;
        return;
      }
      std::size_t valueAt = raw.find(':') + 1;
      while (valueAt < raw.size() && IsBlank(raw[valueAt])) ++valueAt;
      const int valueColumn = static_cast<int>(valueAt) + 1;
      if (key == "legend") {
        if (!value.empty()) Fail(LineNumber(), valueColumn, "the legend lines follow on the next lines");
        inLegend = true;
      } else if (key == "name" && path_ == "-") {
        try {
          screen_.name = CheckedScreenName(value);
        } catch (const std::invalid_argument& e) {
          Fail(LineNumber(), valueColumn, e.what());
        }
      } else if (key == "name") {
        int column = 0;
        std::string why;
        const auto name = StrictCp437(value, column, why);
        if (!name || slb::NormaliseScreenName(*name) != screen_.name)
          Fail(LineNumber(), valueColumn, "the name must be the file's name, " + cp437::ToUtf8(screen_.name));
      } else if (key == "description") {
        int column = 0;
        std::string why;
        const auto text = StrictCp437(value, column, why);
        if (!text) Fail(LineNumber(), valueColumn + column - 1, why);
        if (text->size() > 15) Fail(LineNumber(), valueColumn + 15, "a description has at most 15 characters");
        screen_.description = *text;
      } else if (key == "display") {
        if (!ParseInt(value, screen_.display) || screen_.display < -1 || screen_.display > 32767)
          Fail(LineNumber(), valueColumn, "display is -1 (bright background), 0 (blinking) or 1-32767 (unchanged)");
      } else if (key == "rect") {
        const auto w = Words(value);
        int r[4] = {0, 0, 0, 0};
        bool ok = w.size() == 4;
        for (std::size_t i = 0; ok && i < 4; ++i) ok = ParseInt(w[i], r[i]);
        if (!ok || !slb::ValidRectangle(r[0], r[1], r[2], r[3]))
          Fail(LineNumber(), valueColumn,
               "rect is TOP LEFT BOTTOM RIGHT with 1 <= TOP <= BOTTOM <= 25 and 1 <= LEFT <= RIGHT <= 80");
        screen_.top = r[0];
        screen_.left = r[1];
        screen_.bottom = r[2];
        screen_.right = r[3];
      } else {
        Fail(LineNumber(), 1, "unknown key \"" + key + "\"");
      }
    }
  }

  // "c N": one legend character, blanks, a decimal attribute.
  bool LegendLine(const std::string& raw) {
    if (raw.size() < 3 || !IsBlank(raw[1])) return false;
    const std::string value = Trim(raw.substr(1));
    int attribute = 0;
    if (!ParseInt(value, attribute)) return false;
    if (!LegendCharacter(raw[0])) Fail(LineNumber(), 1, "a legend character is printable ASCII other than '#'");
    if (attribute < 0 || attribute > 255) Fail(LineNumber(), 3, "an attribute is 0-255");
    if (legend_[static_cast<unsigned char>(raw[0])] >= 0)
      Fail(LineNumber(), 1, std::string("legend character '") + raw[0] + "' given twice");
    legend_[static_cast<unsigned char>(raw[0])] = attribute;
    return true;
  }

  // The code points between the frames of a block line; columns from 1.
  std::vector<char32_t> Framed(int row, const char* block) {
    if (AtEnd())
      Fail(LineNumber(), 0, std::string("the file ends at ") + block + " line " + std::to_string(row) + " of 25");
    std::string line = lines_[next_];
    while (!line.empty() && IsBlank(line.back())) line.pop_back();
    std::vector<char32_t> cps;
    for (std::size_t i = 0; i < line.size();) {
      const char32_t c = cp437::DecodeUtf8(line, i);
      if (c == 0xFFFFFFFF) Fail(LineNumber(), static_cast<int>(cps.size()) + 1, "malformed UTF-8");
      cps.push_back(c);
    }
    if (cps.empty() || cps.front() != U'|')
      Fail(LineNumber(), 1, std::string(block) + " line " + std::to_string(row) + " of 25 must begin with '|'");
    if (cps.size() < 2 || cps.back() != U'|')
      Fail(LineNumber(), static_cast<int>(cps.size()) + 1,
           std::string(block) + " line " + std::to_string(row) + " of 25 must end with '|'");
    if (cps.size() != 82)
      Fail(LineNumber(), static_cast<int>(std::min<std::size_t>(cps.size(), 82)),
           std::to_string(cps.size() - 2) + " characters between the '|' frames; a screen row has 80");
    return std::vector<char32_t>(cps.begin() + 1, cps.end() - 1);
  }

  void CharacterLine(int row) {
    const auto cps = Framed(row, "character");
    for (int c = 0; c < 80; ++c) {
      const int code = Cp437Of(cps[static_cast<std::size_t>(c)]);
      if (code < 0)
        Fail(LineNumber(), c + 2,
             "character " + CodePoint(cps[static_cast<std::size_t>(c)]) + " has no CP437 form (screen row " +
                 std::to_string(row) + ", column " + std::to_string(c + 1) + ")");
      screen_.image[static_cast<std::size_t>(((row - 1) * 80 + c) * 2)] = static_cast<char>(code);
    }
    ++next_;
  }

  void ColourLine(int row) {
    const auto cps = Framed(row, "colour");
    for (int c = 0; c < 80; ++c) {
      const char32_t ch = cps[static_cast<std::size_t>(c)];
      const int attribute = ch < 0x80 ? legend_[ch] : -1;
      if (attribute < 0) {
        std::string shown;
        cp437::AppendUtf8(shown, ch);
        Fail(LineNumber(), c + 2,
             "colour '" + shown + "' is not in the legend (screen row " + std::to_string(row) + ", column " +
                 std::to_string(c + 1) + ")");
      }
      screen_.image[static_cast<std::size_t>(((row - 1) * 80 + c) * 2 + 1)] = static_cast<char>(attribute);
    }
    ++next_;
  }

  std::string path_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::array<int, 128> legend_ = [] {
    std::array<int, 128> a{};
    a.fill(-1);
    return a;
  }();
  ScreenSource screen_;
};

}  // namespace

namespace {
std::string Located(const std::string& file, int line, int column, const std::string& message) {
  std::string text = file;
  text += ':';
  text += std::to_string(line);
  if (column > 0) {
    text += ':';
    text += std::to_string(column);
  }
  text += ": ";
  text += message;
  return text;
}
}  // namespace

SourceError::SourceError(const std::string& file, int l, int c, const std::string& message)
    : std::runtime_error(Located(file, l, c, message)), line(l), column(c) {}

std::string CheckedScreenName(const std::string& utf8) {
  int column = 0;
  std::string why;
  const auto name = StrictCp437(utf8, column, why);
  if (!name) throw std::invalid_argument("screen name \"" + utf8 + "\": " + why);
  const std::string upper = slb::NormaliseScreenName(*name);
  if (upper.empty() || upper.size() > 8)
    throw std::invalid_argument("screen name \"" + utf8 + "\": a screen name has 1 to 8 characters");
  for (unsigned char c : upper)
    if (c <= ' ' || c == 0x7F || c == 0xFF)
      throw std::invalid_argument("screen name \"" + utf8 + "\": no blanks or control characters in a screen name");
  return upper;
}

std::string ScreenNameOfFile(const std::string& path) {
  std::string base = FileName(path);
  if (base.size() >= 4) {
    std::string ext = base.substr(base.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (ext == ".scr") base.resize(base.size() - 4);
  }
  try {
    return CheckedScreenName(base);
  } catch (const std::invalid_argument& e) {
    throw SourceError(path, 1, 0, std::string("the file name gives no screen name: ") + e.what());
  }
}

ScreenSource ParseScreenSource(const std::string& text, const std::string& path) {
  return Parser(text, path).Run();
}

std::string FormatScreenSource(const ScreenSource& screen, const std::string& comment) {
  const bool full = screen.top == 1 && screen.left == 1 && screen.bottom == 25 && screen.right == 80;
  auto inside = [&](int r, int c) { return r >= screen.top && r <= screen.bottom && c >= screen.left && c <= screen.right; };
  auto cell = [&](int r, int c, int byte) {
    const std::size_t at = static_cast<std::size_t>(((r - 1) * 80 + c - 1) * 2 + byte);
    return at < screen.image.size() ? static_cast<unsigned char>(screen.image[at]) : 0;
  };
  // Legend characters in the order the colours first appear; cells outside
  // the rectangle are not stored and take the first colour.
  std::array<int, 256> charOf{};
  charOf.fill(-1);
  std::string order;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      if (!inside(r, c)) continue;
      const int a = cell(r, c, 1);
      if (charOf[static_cast<std::size_t>(a)] >= 0) continue;
      if (order.size() + 1 >= sizeof kLegendAlphabet)
        throw std::runtime_error("the screen uses more colours than the source format has legend characters");
      charOf[static_cast<std::size_t>(a)] = kLegendAlphabet[order.size()];
      order += static_cast<char>(a);
    }
  std::string out;
  if (!comment.empty()) out += "# " + comment + "\n";
  out += "name: " + cp437::ToUtf8(screen.name) + "\n";
  std::string description = screen.description;
  while (!description.empty() && description.back() == ' ') description.pop_back();
  std::string shown;
  for (unsigned char b : description) cp437::AppendUtf8(shown, GlyphOf(b));
  out += "description: " + shown + "\n";
  out += "display: " + std::to_string(screen.display) + "\n";
  if (!full)
    out += "rect: " + std::to_string(screen.top) + " " + std::to_string(screen.left) + " " +
           std::to_string(screen.bottom) + " " + std::to_string(screen.right) + "\n";
  out += "legend:\n";
  for (unsigned char a : order) out += std::string(1, static_cast<char>(charOf[a])) + " " + std::to_string(a) + "\n";
  out += "characters:\n";
  for (int r = 1; r <= 25; ++r) {
    out += '|';
    for (int c = 1; c <= 80; ++c) cp437::AppendUtf8(out, inside(r, c) ? GlyphOf(static_cast<unsigned char>(cell(r, c, 0))) : U' ');
    out += "|\n";
  }
  out += "colours:\n";
  const char outsideColour = order.empty() ? '.' : kLegendAlphabet[0];
  for (int r = 1; r <= 25; ++r) {
    out += '|';
    for (int c = 1; c <= 80; ++c)
      out += inside(r, c) ? static_cast<char>(charOf[static_cast<std::size_t>(cell(r, c, 1))]) : outsideColour;
    out += "|\n";
  }
  return out;
}

}  // namespace slbtool
