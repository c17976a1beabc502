// The screen source format (.scr): parsing, its faults with file, line and
// column, and the way back from a screen to its source.
#include <gtest/gtest.h>

#include "tools/slbtool/screen_source.h"

namespace {

using slbtool::ParseScreenSource;
using slbtool::ScreenSource;
using slbtool::SourceError;

// A valid source: header lines, 25 character lines, 25 colour lines. Row 2
// holds a box corner and a line, the rest is blank on colour '.'.
// A character line that starts with kRaw is written without its frames.
constexpr char kRaw[] = "\x01";
struct SourceText {
  std::vector<std::string> header = {"# a test screen", "name: TEST", "description: Test screen", "display: -1",
                                     "legend:", ". 31", "b 14"};
  std::vector<std::string> characters = std::vector<std::string>(25, std::string(80, ' '));
  std::vector<std::string> colours = std::vector<std::string>(25, std::string(80, '.'));
  SourceText() {
    characters[1] = "┌──" + std::string(77, ' ');
    colours[1] = "bbb" + std::string(77, '.');
  }
  std::string Text() const {
    std::string t;
    for (const auto& h : header) t += h + "\n";
    t += "characters:\n";
    for (const auto& c : characters) t += (c.rfind(kRaw, 0) == 0 ? c.substr(1) : "|" + c + "|") + "\n";
    t += "colours:\n";
    for (const auto& c : colours) t += "|" + c + "|\n";
    return t;
  }
};

std::uint8_t Char(const ScreenSource& s, int r, int c) {
  return static_cast<std::uint8_t>(s.image[static_cast<std::size_t>(((r - 1) * 80 + c - 1) * 2)]);
}
std::uint8_t Attr(const ScreenSource& s, int r, int c) {
  return static_cast<std::uint8_t>(s.image[static_cast<std::size_t>(((r - 1) * 80 + c - 1) * 2 + 1)]);
}

TEST(ScreenSource, ParsesHeaderCharactersAndColours) {
  const ScreenSource s = ParseScreenSource(SourceText().Text(), "data/screens/test.scr");
  EXPECT_EQ(s.name, "TEST");
  EXPECT_EQ(s.description, "Test screen");
  EXPECT_EQ(s.display, -1);
  EXPECT_EQ(std::vector<int>({s.top, s.left, s.bottom, s.right}), std::vector<int>({1, 1, 25, 80}));
  ASSERT_EQ(s.image.size(), 4000u);
  EXPECT_EQ(Char(s, 2, 1), 0xDA);
  EXPECT_EQ(Char(s, 2, 2), 0xC4);
  EXPECT_EQ(Attr(s, 2, 3), 14);
  EXPECT_EQ(Char(s, 2, 4), ' ');
  EXPECT_EQ(Attr(s, 2, 4), 31);
  EXPECT_EQ(Attr(s, 25, 80), 31);
}

TEST(ScreenSource, DefaultsCommentsLineEndsAndSpecialGlyphs) {
  SourceText src;
  src.header = {"\xEF\xBB\xBF# made by hand", "", "legend:", "# comment inside the legend", ". 7", "rect: 2 1 3 80"};
  src.characters[2] = "\u2400\u00A0☺⌂" + std::string(76, 'x');
  src.colours[1] = std::string(80, '.');
  std::string text = src.Text();
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const ScreenSource s = ParseScreenSource(crlf, "GW-2.SCR");
  EXPECT_EQ(s.name, "GW-2");
  EXPECT_EQ(s.description, "");
  EXPECT_EQ(s.display, 1);
  EXPECT_EQ(std::vector<int>({s.top, s.left, s.bottom, s.right}), std::vector<int>({2, 1, 3, 80}));
  EXPECT_EQ(Char(s, 3, 1), 0);
  EXPECT_EQ(Char(s, 3, 2), 255);
  EXPECT_EQ(Char(s, 3, 3), 1);
  EXPECT_EQ(Char(s, 3, 4), 127);
}

TEST(ScreenSource, FaultsNameFileLineAndColumn) {
  const struct {
    const char* what;
    void (*change)(SourceText&);
    std::string where;    // "file:line:column" or "file:line"
    std::string message;  // part of the message
  } cases[] = {
      {"no CP437 form", [](SourceText& s) { s.characters[4] = "ab€" + std::string(77, ' '); }, "TEST.scr:13:4",
       "U+20AC has no CP437 form (screen row 5, column 3)"},
      {"line too short", [](SourceText& s) { s.characters[0].pop_back(); }, "TEST.scr:9:81",
       "79 characters between the '|' frames"},
      {"line too long", [](SourceText& s) { s.characters[24] += "x"; }, "TEST.scr:33:82", "81 characters"},
      {"no opening frame", [](SourceText& s) { s.characters[3] = kRaw + ("x" + s.characters[3] + "|"); }, "TEST.scr:12:1",
       "character line 4 of 25 must begin with '|'"},
      {"colour not in the legend", [](SourceText& s) { s.colours[6][9] = 'z'; }, "TEST.scr:41:11",
       "colour 'z' is not in the legend (screen row 7, column 10)"},
      {"24 character lines", [](SourceText& s) { s.characters.pop_back(); }, "TEST.scr:33:1",
       "character line 25 of 25 must begin with '|'"},
      {"26 character lines", [](SourceText& s) { s.characters.push_back(std::string(80, ' ')); }, "TEST.scr:34:1",
       "expected the line \"colours:\""},
      {"24 colour lines", [](SourceText& s) { s.colours.pop_back(); }, "TEST.scr:59", "the file ends at colour line 25"},
      {"text after the colours", [](SourceText& s) { s.colours.push_back(std::string(80, '.')); }, "TEST.scr:60:1",
       "text after the 25 colour lines"},
      {"duplicate legend", [](SourceText& s) { s.header.push_back(". 7"); }, "TEST.scr:8:1", "given twice"},
      {"attribute 256", [](SourceText& s) { s.header.push_back("c 256"); }, "TEST.scr:8:3", "0-255"},
      {"unknown key", [](SourceText& s) { s.header.insert(s.header.begin() + 1, "colour: 7"); }, "TEST.scr:2:1",
       "unknown key \"colour\""},
      {"display -2", [](SourceText& s) { s.header[3] = "display: -2"; }, "TEST.scr:4:10", "display is -1"},
      {"bad rect", [](SourceText& s) { s.header.insert(s.header.begin() + 1, "rect: 5 10 4 20"); }, "TEST.scr:2:7",
       "rect is TOP LEFT BOTTOM RIGHT"},
      {"long description", [](SourceText& s) { s.header[2] = "description: sixteen chars long"; }, "TEST.scr:3:29",
       "at most 15"},
      {"name differs", [](SourceText& s) { s.header[1] = "name: OTHER"; }, "TEST.scr:2:7", "the file's name, TEST"},
      {"no characters line", [](SourceText& s) { s.header = {"legend:"}; }, "TEST.scr:", "ends before"},
      {"malformed UTF-8", [](SourceText& s) { s.characters[0][5] = '\xC3'; }, "TEST.scr:9:7", "malformed UTF-8"},
  };
  for (const auto& c : cases) {
    SourceText src;
    c.change(src);
    std::string text = src.Text();
    if (std::string(c.what) == "no characters line") text = "legend:\n. 7\n";
    try {
      ParseScreenSource(text, "TEST.scr");
      ADD_FAILURE() << c.what << ": no fault found";
    } catch (const SourceError& e) {
      const std::string m = e.what();
      EXPECT_EQ(m.rfind(c.where, 0), 0u) << c.what << ": " << m;
      EXPECT_NE(m.find(c.message), std::string::npos) << c.what << ": " << m;
    }
  }
}

TEST(ScreenSource, FileNameGivesTheScreenName) {
  EXPECT_EQ(slbtool::ScreenNameOfFile("data/screens/gw232.scr"), "GW232");
  EXPECT_EQ(slbtool::ScreenNameOfFile("x/CABSTYL1.SCR"), "CABSTYL1");
  EXPECT_EQ(slbtool::ScreenNameOfFile("g\xC3\xA4r.scr"), "G\x8ER");  // ä -> Ä
  for (const char* bad : {"NINECHARS.scr", "a b.scr", ".scr", "x/€.scr"})
    EXPECT_THROW(slbtool::ScreenNameOfFile(bad), SourceError) << bad;
}

TEST(ScreenSource, FormattedSourceParsesBackToTheSameScreen) {
  ScreenSource s;
  s.name = "ROUND";
  s.description = "R\x94und trip";  // ö
  s.display = 0;
  s.top = 3;
  s.left = 5;
  s.bottom = 20;
  s.right = 70;
  s.image.assign(4000, '\0');
  for (int i = 0; i < 2000; ++i) {
    s.image[static_cast<std::size_t>(2 * i)] = static_cast<char>(i % 256);
    s.image[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>((i / 7) % 60);
  }
  const std::string text = slbtool::FormatScreenSource(s, "ROUND from a test");
  EXPECT_EQ(text.rfind("# ROUND from a test\nname: ROUND\ndescription: Röund trip\ndisplay: 0\nrect: 3 5 20 70\n", 0), 0u);
  const ScreenSource back = ParseScreenSource(text, "ROUND.scr");
  EXPECT_EQ(back.description, s.description);
  EXPECT_EQ(back.display, 0);
  EXPECT_EQ(std::vector<int>({back.top, back.left, back.bottom, back.right}), std::vector<int>({3, 5, 20, 70}));
  for (int r = 3; r <= 20; ++r)
    for (int c = 5; c <= 70; ++c) {
      ASSERT_EQ(Char(back, r, c), Char(s, r, c)) << r << "," << c;
      ASSERT_EQ(Attr(back, r, c), Attr(s, r, c)) << r << "," << c;
    }
}

TEST(ScreenSource, TooManyColoursCannotBeWritten) {
  ScreenSource s;
  s.name = "MANY";
  s.image.assign(4000, 'x');
  for (int i = 0; i < 2000; ++i) s.image[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>(i % 200);
  EXPECT_THROW(slbtool::FormatScreenSource(s, ""), std::runtime_error);
}

}  // namespace
