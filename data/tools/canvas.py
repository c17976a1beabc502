"""An 80x25 text screen of CP437 glyphs and attributes, drawn with a few
primitives and written in the screen-source form that slbtool builds into
JDESK.SLB."""

ROWS, COLS = 25, 80

# Every glyph a screen may hold: printable ASCII and the CP437 codes 128-254
# in their Unicode forms (255 and the control codes are left out: they show
# as blanks or depend on the terminal).
GLYPHS = set(chr(c) for c in range(32, 127)) | set(bytes(range(128, 255)).decode("cp437"))

# Attributes (foreground + 16 * background) with fixed legend letters, so a
# colours grid reads the same in every screen.
LEGEND_LETTERS = {
    0x17: ".",  # light grey on blue: the screen
    0x1F: "w",  # bright white on blue: headings
    0x1E: "y",  # yellow on blue: emphasis
    0x1B: "c",  # bright cyan on blue: notes
    0x30: "T",  # black on cyan: title bar, panels
    0x3E: "t",  # yellow on cyan: title bar emphasis
    0x07: "k",  # light grey on black: board
    0x0A: "b",  # light green on black: board outline
    0x0F: "W",  # bright white on black: silkscreen, other ports
    0x0E: "g",  # yellow on black: gold fingers
    0x70: "h",  # black on light grey: chips
    0x74: "m",  # red on light grey: notices
    0x5F: "I",  # IDE connector
    0x2F: "F",  # floppy connector
    0x3F: "S",  # serial connector
    0x4F: "L",  # parallel connector
    0x6F: "G",  # game connector
}
SPARE_LETTERS = "ABCDEHJKMNOPQRUVXYZadefijlnopqrsuvxz0123456789"

# The program's connector colours.
IDE, FDC, SER, LPT, GAM = 0x5F, 0x2F, 0x3F, 0x4F, 0x6F

BOX_STYLES = {
    "single": "┌┐└┘─│",
    "double": "╔╗╚╝═║",
}


class Canvas:
    def __init__(self, attr=0x17):
        self.chars = [[" "] * COLS for _ in range(ROWS)]
        self.attrs = [[attr] * COLS for _ in range(ROWS)]

    def put(self, row, col, ch, attr=None):
        """Writes one cell; rows and columns count from 1."""
        if not (1 <= row <= ROWS and 1 <= col <= COLS):
            raise ValueError(f"cell {row},{col} is off the screen")
        if ch not in GLYPHS:
            raise ValueError(f"{ch!r} has no CP437 glyph")
        self.chars[row - 1][col - 1] = ch
        if attr is not None:
            self.attrs[row - 1][col - 1] = attr

    def text(self, row, col, s, attr=None):
        for i, ch in enumerate(s):
            self.put(row, col + i, ch, attr)

    def centre(self, row, left, right, s, attr=None):
        self.text(row, left + (right - left + 1 - len(s)) // 2, s, attr)

    def fill(self, top, left, bottom, right, ch=" ", attr=None):
        for r in range(top, bottom + 1):
            for c in range(left, right + 1):
                self.put(r, c, ch, attr)

    def box(self, top, left, bottom, right, attr, style="single", title=None, fill=True):
        tl, tr, bl, br, h, v = BOX_STYLES[style]
        if fill:
            self.fill(top + 1, left + 1, bottom - 1, right - 1, " ", attr)
        self.text(top, left, tl + h * (right - left - 1) + tr, attr)
        self.text(bottom, left, bl + h * (right - left - 1) + br, attr)
        for r in range(top + 1, bottom):
            self.put(r, left, v, attr)
            self.put(r, right, v, attr)
        if title:
            self.centre(top, left, right, f" {title} ", attr)

    def row_text(self, row):
        return "".join(self.chars[row - 1])

    def source(self, name, description, comment, display=1):
        """The screen in the screen-source form."""
        if len(description) > 15:
            raise ValueError(f"{name}: description longer than 15 characters")
        used = sorted({a for row in self.attrs for a in row})
        letters, spare = {}, iter(SPARE_LETTERS)
        for a in used:
            letters[a] = LEGEND_LETTERS.get(a) or next(spare)
        out = [f"# {line}" if line else "#" for line in comment]
        out += [f"name: {name}", f"description: {description}", f"display: {display}", "legend:"]
        out += [f"{letters[a]} {a}" for a in used]
        out.append("characters:")
        out += ["|" + "".join(row) + "|" for row in self.chars]
        out.append("colours:")
        out += ["|" + "".join(letters[a] for a in row) + "|" for row in self.attrs]
        return "\n".join(out) + "\n"
