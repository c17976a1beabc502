"""The two cable screens: how the 10-pin serial header of a card is wired to
the DB9 (or DB25) connector of its bracket, in the two wirings found on
cables of the period. Each screen shows one wiring in detail, names the
signal the other wiring has on each header pin, and says how to tell the
two apart with a continuity tester."""

from canvas import Canvas, SER

# Header pin -> (signal, DB9 pin, DB25 pin); pin 10 is the key.
CROSSED = {1: ("DCD", 1, 8), 2: ("DSR", 6, 6), 3: ("RXD", 2, 3), 4: ("RTS", 7, 4),
           5: ("TXD", 3, 2), 6: ("CTS", 8, 5), 7: ("DTR", 4, 20), 8: ("RI", 9, 22),
           9: ("GND", 5, 7)}
STRAIGHT = {1: ("DCD", 1, 8), 2: ("RXD", 2, 3), 3: ("TXD", 3, 2), 4: ("DTR", 4, 20),
            5: ("GND", 5, 7), 6: ("DSR", 6, 6), 7: ("RTS", 7, 4), 8: ("CTS", 8, 5),
            9: ("RI", 9, 22)}

# The signal on each DB9 pin (the same for both wirings).
DB9 = {1: "DCD", 2: "RXD", 3: "TXD", 4: "DTR", 5: "GND", 6: "DSR", 7: "RTS", 8: "CTS", 9: "RI"}

CABLES = {
    "CABSTYL1": dict(style=1, wiring=CROSSED, other=STRAIGHT, kind="CROSSED WIRING (ROWS MATCHED)",
                     description="SERIAL CABLE #1",
                     how="Each header row feeds one DB9 row: pins 1 3 5 7 9 give DB9 pins 1 2 3 4 5.",
                     ground="header pin 9 here (crossed, STYLE #1), header pin 5 on STYLE #2 (straight)."),
    "CABSTYL2": dict(style=2, wiring=STRAIGHT, other=CROSSED, kind="STRAIGHT WIRING (NUMBERS MATCHED)",
                     description="SERIAL CABLE #2",
                     how="Header pin n goes to DB9 pin n (1 to 9), so the signals alternate rows.",
                     ground="header pin 5 here (straight, STYLE #2), header pin 9 on STYLE #1 (crossed)."),
}


def draw_table(c, wiring, other, other_style):
    left, rows = 2, range(1, 11)
    c.text(4, left, "┌────────┬────────┬─────┬──────┬──────────┐", 0x1F)
    c.text(5, left, "│ HEADER │ SIGNAL │ DB9 │ DB25 │ STYLE #" + str(other_style) + " │", 0x1F)
    c.text(6, left, "├────────┼────────┼─────┼──────┼──────────┤", 0x1F)
    for i, pin in enumerate(rows):
        if pin in wiring:
            signal, db9, db25 = wiring[pin]
            cells = [f"{pin:^8}", f"{signal:^8}", f"{db9:^5}", f"{db25:^6}", f"{other[pin][0]:^10}"]
        else:
            cells = [f"{pin:^8}", f"{'key/n.c.':^8}", f"{'-':^5}", f"{'-':^6}", f"{'key/n.c.':^10}"]
        row = 7 + i
        c.text(row, left, "│" + "│".join(cells) + "│", 0x1F)
        c.text(row, left + 10, cells[1], SER if pin in wiring else 0x17)
        c.text(row, left + 32, cells[4], 0x17)
    c.text(17, left, "└────────┴────────┴─────┴──────┴──────────┘", 0x1F)


def draw_header(c, wiring, top, left):
    """The 2x5 header with its pin numbers and the signal on each pin."""
    c.text(top, left, "CARD HEADER, 2 ROWS OF 5", 0x1F)
    c.text(top + 1, left, "┌───┬───┬───┬───┬───┐", 0x1F)
    c.text(top + 4, left, "├───┼───┼───┼───┼───┤", 0x1F)
    c.text(top + 7, left, "└───┴───┴───┴───┴───┘", 0x1F)
    for r in (2, 3, 5, 6):
        c.text(top + r, left, "│   │   │   │   │   │", 0x1F)
    for i in range(5):
        odd, even = 2 * i + 1, 2 * i + 2
        col = left + 1 + 4 * i
        c.text(top + 2, col, f"{odd:^3}", 0x1E)
        c.text(top + 3, col, f"{wiring[odd][0]:^3}", SER)
        c.text(top + 5, col, f"{wiring[even][0] if even in wiring else 'key':^3}",
               SER if even in wiring else 0x17)
        c.text(top + 6, col, f"{even:^3}", 0x1E)


def draw_db9(c, top, left):
    """The DB9 with pins 1-5 on the long row and 6-9 on the short one."""
    c.text(top, left, "DB9 CONNECTOR", 0x1F)
    c.text(top + 1, left, "  1   2   3   4   5", 0x1E)
    c.text(top + 2, left, "\\", 0x1F)
    c.text(top + 2, left + 1, "".join(f"{DB9[p]:^4}" for p in range(1, 6))[:19], SER)
    c.text(top + 2, left + 20, "/", 0x1F)
    c.text(top + 3, left + 1, "\\", 0x1F)
    c.text(top + 3, left + 2, "".join(f"{DB9[p]:^4}" for p in range(6, 10))[:17] + " ", SER)
    c.text(top + 3, left + 19, "/", 0x1F)
    c.text(top + 4, left, "    6   7   8   9", 0x1E)


def cable_screen(name):
    d = CABLES[name]
    c = Canvas()
    c.fill(2, 1, 2, 80, " ", 0x30)
    c.text(2, 3, f"SERIAL SIGNAL CONNECTORS - STYLE #{d['style']}", 0x30)
    c.text(2, 79 - len(d["kind"]), d["kind"], 0x3E)
    c.text(3, 2, "10-pin header on the card, cable to the DB9 (or DB25) on the bracket", 0x1B)
    draw_table(c, d["wiring"], d["other"], 3 - d["style"])
    draw_header(c, d["wiring"], 4, 50)
    draw_db9(c, 13, 50)
    c.box(18, 1, 24, 80, 0x30, title="WIRING NOTES")
    lines = [
        d["how"],
        "Tell the wirings apart with a continuity tester: DB9 pin 5 (GND) reaches",
        d["ground"],
        "A wrong cable can half work: a port that seems dead may only have the wrong",
        "cable. Pin 10 is the key. DB25 pins: the usual DB9-to-DB25 signal match.",
    ]
    for i, line in enumerate(lines):
        c.text(19 + i, 3, line, 0x30)
    c.centre(25, 1, 80, "Sources differ in what they call these wirings; see JDESK.DOC, References.", 0x1B)
    return name, d["description"], c
