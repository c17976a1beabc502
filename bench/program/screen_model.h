// The benchmark driver's own picture of the terminal: a libvterm instance fed
// with every byte a program writes, read back cell by cell with the exact
// colour encoding (default, palette index or RGB). It also answers what the
// terminal would send for a key in the modes the program has set (cursor
// keys in application mode after `smkx`, as dialog and less ask).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace bench {

struct Colour {
  enum Kind : std::uint8_t { Default, Indexed, Rgb };
  Kind kind = Default;
  std::uint8_t a = 0, b = 0, c = 0;  // index in a, or red, green, blue
  bool operator==(const Colour&) const = default;
};

// What an SGR sequence sets.
struct Pen {
  Colour fg, bg;
  bool bold = false, underline = false, italic = false, blink = false, reverse = false, strike = false;
  bool operator==(const Pen&) const = default;
};

// A cell as it looks: on a blank without underline, reverse or strike-out
// the foreground, bold, italic and blink show nothing, so they are kept at
// their defaults (programs leave whatever pen was current there).
struct Cell {
  char32_t ch = U' ';
  Pen pen;
  bool operator==(const Cell&) const = default;
};

struct Snapshot {
  int rows = 0, columns = 0;
  std::vector<Cell> cells;  // row by row
  const Cell& At(int row, int column) const {  // 1-based
    return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
  }
  bool operator==(const Snapshot&) const = default;
};

enum class Key { Up, Down, Home, Enter, Esc };

class ScreenModel {
 public:
  ScreenModel(int rows, int columns);
  ~ScreenModel();
  ScreenModel(const ScreenModel&) = delete;
  ScreenModel& operator=(const ScreenModel&) = delete;

  void Feed(std::string_view bytes);
  std::size_t BytesFed() const { return fed_; }

  Snapshot Take() const;

  // The bytes the terminal sends for `key` in its current modes.
  std::string KeyBytes(Key key);

 private:
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_, columns_;
  std::size_t fed_ = 0;
  std::string keyOut_;

  friend struct ScreenModelOutput;
};

// The floor for the bytes that bring a terminal from `before` to `after`:
// the UTF-8 bytes of the glyphs of the cells that look different, and
// nothing for controls. A program that scrolls the terminal or erases
// stretches of blanks can send less.
std::size_t ChangedCellBytes(const Snapshot& before, const Snapshot& after);
// The whole screen as text, for messages.
std::string Text(const Snapshot& s);

}  // namespace bench
