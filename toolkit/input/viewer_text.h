// The text of the file viewer: one string in memory, its lines found by
// scanning for carriage returns from the top position each time the window
// is drawn. Positions are 1-based positions in the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kViewerTextLimit = 32000;

// At most the first 32000 bytes; every TAB becomes one blank (no tab stops);
// the CR LF pairs at the end are dropped and one blank is appended, so the
// text is never empty and always ends in that blank.
std::string PrepareViewerText(std::string_view Raw);

// The position of the first CR at or after Pos, 0 when there is none.
int NextCr(const std::string& Text, int Pos);
// Where the line after the one starting at Pos starts: two characters after
// its CR (the LF after it is skipped, a lone CR swallows the next character),
// or the text's last character when no CR follows.
int NextLineStart(const std::string& Text, int Pos);
// The line-up step: the start of the line before the one at Pos (Pos > 1).
int PreviousLineStart(const std::string& Text, int Pos);

// Writes Rows lines from TopPos at Row, Col, each the Width characters after
// Offset, padded with blanks, in Attr. Returns the below position.
int DrawViewerLines(const std::string& Text, int TopPos, int Offset, int Row, int Col, int Rows,
                    int Width, int Attr);

// The effect of one key on the positions (Rows visible rows, Below from the
// last drawing). Returns 0 for a key without a meaning, 27 for Esc, 1
// otherwise.
int ViewerKey(const std::string& Text, int Key, int Rows, int Below, int& TopPos, int& Offset);
