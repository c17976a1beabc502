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
      cell.ch = v.chars[0] == 0 ? U' ' : static_cast<char32_t>(v.chars[0]);
      cell.pen.fg = FromVterm(v.fg, false);
      cell.pen.bg = FromVterm(v.bg, true);
      cell.pen.bold = v.attrs.bold != 0;
      cell.pen.underline = v.attrs.underline != 0;
      cell.pen.italic = v.attrs.italic != 0;
      cell.pen.blink = v.attrs.blink != 0;
      cell.pen.reverse = v.attrs.reverse != 0;
      cell.pen.strike = v.attrs.strike != 0;
      if (IsBlank(cell) && OnlyBackgroundShows(cell.pen)) cell.pen = Pen{Colour{}, cell.pen.bg};
    }
  }
  return s;
}

Pen ScreenModel::CurrentPen() const {
  const VTermState* state = vterm_obtain_state(vt_);
  VTermValue v{};
  Pen pen;
  auto flag = [&](VTermAttr attr) {
    vterm_state_get_penattr(state, attr, &v);
    return attr == VTERM_ATTR_UNDERLINE ? v.number != 0 : v.boolean != 0;
  };
  pen.bold = flag(VTERM_ATTR_BOLD);
  pen.underline = flag(VTERM_ATTR_UNDERLINE);
  pen.italic = flag(VTERM_ATTR_ITALIC);
  pen.blink = flag(VTERM_ATTR_BLINK);
  pen.reverse = flag(VTERM_ATTR_REVERSE);
  pen.strike = flag(VTERM_ATTR_STRIKE);
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
  pen.fg = FromVterm(v.color, false);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
  pen.bg = FromVterm(v.color, true);
  return pen;
}

void ScreenModel::Cursor(int& row, int& column) const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  row = pos.row + 1;
  column = pos.col + 1;
}

std::string ScreenModel::KeyBytes(Key key) {
  static constexpr VTermKey kKeys[] = {VTERM_KEY_UP,     VTERM_KEY_DOWN,     VTERM_KEY_HOME,  VTERM_KEY_END,
                                       VTERM_KEY_PAGEUP, VTERM_KEY_PAGEDOWN, VTERM_KEY_ENTER, VTERM_KEY_ESCAPE};
  keyOut_.clear();
  vterm_keyboard_key(vt_, kKeys[static_cast<int>(key)], VTERM_MOD_NONE);
  std::string bytes = keyOut_;
  keyOut_.clear();
  return bytes;
}

bool OnlyBackgroundShows(const Pen& pen) { return !pen.underline && !pen.reverse && !pen.strike; }

bool IsBlank(const Cell& cell) { return cell.ch == U' '; }

bool LooksLike(const Pen& pen, const Cell& cell) {
  if (IsBlank(cell) && OnlyBackgroundShows(cell.pen)) return OnlyBackgroundShows(pen) && pen.bg == cell.pen.bg;
  return pen == cell.pen;
}

std::size_t Utf8Length(char32_t ch) {
  std::string s;
  cp437::AppendUtf8(s, ch);
  return s.size();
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
