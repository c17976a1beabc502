// Where the program lives, path splitting, and reading a word off the screen.
#pragma once

#include <string>

// The running program's full path.
std::string ProgramPath();
// Dir = Path up to and including its last '\', ':' or '/'; Name = the rest.
void SplitPath(const std::string& Path, std::string& Dir, std::string& Name);
// The blank-delimited word shown at Row, Col (see keyboard and mouse input).
void ScreenWordAt(const int& Row, int& Col, std::string& Word);
