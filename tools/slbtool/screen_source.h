// Screen sources (.scr): one library screen as UTF-8 text, readable and
// editable, with the characters and the colours of its 25 x 80 cells in two
// blocks of framed lines:
//
//   # comment lines start with '#' (anywhere before "characters:")
//   name: GW232                 optional; must agree with the file name
//   description: Serial card    optional, up to 15 characters
//   display: 1                  optional (1): 0 blink, -1 bright background
//   rect: 1 1 25 80             optional: only this part is stored
//   legend:                     one line per colour: character, attribute
//   . 15
//   characters:                 25 lines of |80 CP437 glyphs|
//   colours:                    25 lines of |80 legend characters|
//
// Legend characters are printable ASCII other than '#'. Besides the glyphs
// of the code page, U+2400 (␀) stands for character 0 and U+00A0 (no-break
// space) for character 255, so that every screen has a source.
#pragma once

#include <stdexcept>
#include <string>

namespace slbtool {

struct ScreenSource {
  std::string name;         // CP437, capitals, 1-8 characters
  std::string description;  // CP437, up to 15 characters
  int display = 1;
  int top = 1, left = 1, bottom = 25, right = 80;
  std::string image;  // the 4000-byte screen the lines describe
};

// A fault in a source: "FILE:LINE:COLUMN: message".
struct SourceError : std::runtime_error {
  SourceError(const std::string& file, int line, int column, const std::string& message);
  int line;
  int column;  // 0 when the fault is the whole line
};

// The screen name a file stands for: its name without the directory and
// ".scr", in capitals, as CP437. Throws SourceError for one that cannot be a
// screen name.
std::string ScreenNameOfFile(const std::string& path);
// A screen name from a user (UTF-8): CP437 capitals, 1-8 characters, no
// blanks or control characters. Throws std::invalid_argument.
std::string CheckedScreenName(const std::string& utf8);

// Parses the text of a source; `path` names it in messages and gives the
// screen its name. A source read from standard input (`path` "-") takes its
// name from its "name:" line.
ScreenSource ParseScreenSource(const std::string& text, const std::string& path);

// The source text of a screen (cells outside its rectangle are written as
// blanks). `comment` becomes the first line. Throws std::runtime_error when
// the screen uses more colours than there are legend characters.
std::string FormatScreenSource(const ScreenSource& screen, const std::string& comment);

}  // namespace slbtool
