#!/usr/bin/env python3
"""Writes the screen sources data/screens/NAME.scr of every card and cable
screen from the descriptions in card_screens.py and cable_screens.py.

    python3 data/tools/make_screens.py [OUTPUT_DIR]

The .scr files are committed; the build reads them, not this script. To
change a drawing, change its description here and run the script again."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from card_screens import CARDS, card_screen  # noqa: E402
from cable_screens import CABLES, cable_screen  # noqa: E402

COMMENT = [
    "Written by data/tools/make_screens.py from its card descriptions:",
    "change the description there and run it again rather than editing here.",
    "Row 1 is covered by the pull-down bar of the card screen.",
]


def all_screens():
    for card in CARDS:
        yield card_screen(card)
    for name in CABLES:
        yield cable_screen(name)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "screens")
    os.makedirs(out_dir, exist_ok=True)
    count = 0
    for name, description, canvas in all_screens():
        text = canvas.source(name, description, [f"{name}: {description}", ""] + COMMENT)
        with open(os.path.join(out_dir, f"{name}.scr"), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        count += 1
    print(f"wrote {count} screen sources to {os.path.normpath(out_dir)}")


if __name__ == "__main__":
    main()
