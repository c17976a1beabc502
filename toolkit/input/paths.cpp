#include "toolkit/input/paths.h"

#include "platform/pc.h"
#include "toolkit/display/video.h"

std::string ProgramPath() { return pc::ProgramPath(); }

void SplitPath(const std::string& Path, std::string& Dir, std::string& Name) {
  const auto cut = Path.find_last_of("\\:/");
  if (cut == std::string::npos) {
    Dir.clear();
    Name = Path;
    return;
  }
  Dir = Path.substr(0, cut + 1);
  Name = Path.substr(cut + 1);
}

namespace {
char ScreenChar(int row, int col) {
  return static_cast<char>(pc::PeekVideo(CrtSegment(), CellOffset(row, col)));
}
bool Blank(char c) { return c == ' ' || c == '\0'; }
}  // namespace

void ScreenWordAt(const int& Row, int& Col, std::string& Word) {
  Word.clear();
  if (Row < 1 || Row > 25 || Col < 1 || Col > 80) return;
  int step = 0;  // direction of the search: +1 right, -1 left, 0 on a word
  if (Blank(ScreenChar(Row, Col))) {
    for (int d = 1; d < 80 && step == 0; ++d) {
      if (Col + d <= 80 && !Blank(ScreenChar(Row, Col + d))) {
        Col += d;
        step = 1;
      } else if (Col - d >= 1 && !Blank(ScreenChar(Row, Col - d))) {
        Col -= d;
        step = -1;
      }
    }
    if (step == 0) return;
  }
  if (step == 1) {
    for (int c = Col; c <= 80 && !Blank(ScreenChar(Row, c)); ++c) Word += ScreenChar(Row, c);
  } else if (step == -1) {
    for (int c = Col; c >= 1 && !Blank(ScreenChar(Row, c)); --c) Word.insert(Word.begin(), ScreenChar(Row, c));
  } else {
    int start = Col;
    while (start > 1 && !Blank(ScreenChar(Row, start - 1))) --start;
    for (int c = start; c <= 80 && !Blank(ScreenChar(Row, c)); ++c) Word += ScreenChar(Row, c);
  }
}
