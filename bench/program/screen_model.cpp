/*
 * Keeps a virtual terminal that a program's output is fed into, and copies its screen out as
 * snapshots that can be compared cell by cell. The same terminal encodes keys, so their bytes
 * follow the modes the program has set; output must therefore be fed before a key is encoded.
 */
#include "bench/program/screen_model.h"

#include <vterm.h>

#include "platform/cp437.h"

namespace bench {

struct ScreenModelOutput {
  static void Collect(const char* bytes, std::size_t n, void* user) {
    static_cast<ScreenModel*>(user)->keyOut_.append(bytes, n);
  }
};

namespace {

Colour FromVterm(const VTermColor& c, bool background) {
  Colour out;
  // Tested first, because libvterm marks a default colour with a flag beside its indexed or RGB
  // value. The default stays a kind of its own.
  if (background ? VTERM_COLOR_IS_DEFAULT_BG(&c) : VTERM_COLOR_IS_DEFAULT_FG(&c)) return out;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    out.kind = Colour::Indexed;
    out.a = c.indexed.idx;
  } else {
    out.kind = Colour::Rgb;
    out.a = c.rgb.red;
    out.b = c.rgb.green;
    out.c = c.rgb.blue;
  }
  return out;
}

}  // namespace

ScreenModel::ScreenModel(int rows, int columns) : rows_(rows), columns_(columns) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // Without this libvterm ignores the switch to the alternate screen that full-screen programs
  // make.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_output_set_callback(vt_, &ScreenModelOutput::Collect, this);
  vterm_screen_reset(screen_, 1);
}

ScreenModel::~ScreenModel() { vterm_free(vt_); }

void ScreenModel::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  vterm_input_write(vt_, bytes.data(), bytes.size());
  fed_ += bytes.size();
  keyOut_.clear();  // answers to terminal queries are not keys
}

Snapshot ScreenModel::Take() const {
  Snapshot s;
  s.rows = rows_;
  s.columns = columns_;
  s.cells.resize(static_cast<std::size_t>(rows_ * columns_));
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      VTermScreenCell v{};
      vterm_screen_get_cell(screen_, VTermPos{r, c}, &v);
      Cell& cell = s.cells[static_cast<std::size_t>(r * columns_ + c)];
      // An erased cell holds no character; reading it as a space makes it equal to a written one.
      cell.ch = v.chars[0] == 0 ? U' ' : static_cast<char32_t>(v.chars[0]);
      cell.pen.fg = FromVterm(v.fg, false);
      cell.pen.bg = FromVterm(v.bg, true);
      cell.pen.bold = v.attrs.bold != 0;
      cell.pen.underline = v.attrs.underline != 0;
      cell.pen.italic = v.attrs.italic != 0;
      cell.pen.blink = v.attrs.blink != 0;
      cell.pen.reverse = v.attrs.reverse != 0;
      cell.pen.strike = v.attrs.strike != 0;
      const bool onlyBackgroundShows = !cell.pen.underline && !cell.pen.reverse && !cell.pen.strike;
      // A plain space shows just its background, so white on blue and red on blue spaces must
      // compare equal.
      if (cell.ch == U' ' && onlyBackgroundShows) cell.pen = Pen{Colour{}, cell.pen.bg};
    }
  }
  return s;
}

std::string ScreenModel::KeyBytes(Key key) {
  // Indexed by the value of Key, so the order here must follow its enumerators.
  static constexpr VTermKey kKeys[] = {VTERM_KEY_UP, VTERM_KEY_DOWN, VTERM_KEY_HOME, VTERM_KEY_ENTER,
                                       VTERM_KEY_ESCAPE};
  keyOut_.clear();
  vterm_keyboard_key(vt_, kKeys[static_cast<int>(key)], VTERM_MOD_NONE);
  std::string bytes = keyOut_;
  keyOut_.clear();
  return bytes;
}

std::size_t ChangedCellBytes(const Snapshot& before, const Snapshot& after) {
  std::size_t bytes = 0;
  std::string glyph;
  for (std::size_t i = 0; i < after.cells.size(); ++i) {
    // A change of colour alone counts too, at the cost of the glyph: a highlight over 20 ASCII
    // cells adds 20 bytes, while a box-drawing line takes 3 a cell.
    if (i < before.cells.size() && after.cells[i] == before.cells[i]) continue;
    glyph.clear();
    cp437::AppendUtf8(glyph, after.cells[i].ch);
    bytes += glyph.size();
  }
  return bytes;
}

std::string Text(const Snapshot& s) {
  std::string text;
  for (int r = 1; r <= s.rows; ++r) {
    for (int c = 1; c <= s.columns; ++c) cp437::AppendUtf8(text, s.At(r, c).ch);
    text += '\n';
  }
  return text;
}

}  // namespace bench
