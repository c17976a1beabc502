#!/usr/bin/env python3
"""Checks screen sources (data/screens/*.scr) against the screen-source
form: name, description of at most 15 characters, display word, a legend of
one printable character per attribute, and 25 framed lines of exactly 80
CP437 glyphs and 80 legend characters.

    python3 data/tools/check_screens.py [FILE.scr ...]

Exit status 1 and one line per fault when a file breaks the form."""

import glob
import os
import re
import sys

from canvas import GLYPHS

FIELDS = ("name", "description", "display")


def check(path):
    faults = []
    lines = open(path, encoding="utf-8").read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    body = [l for l in lines if not l.startswith("#")]
    fields, legend, grids, section = {}, {}, {"characters": [], "colours": []}, None
    for n, line in enumerate(body, 1):
        if section in grids and line.startswith("|"):
            if len(line) != 82 or not line.endswith("|"):
                faults.append(f"{section} line {len(grids[section]) + 1}: not |80 characters|")
            grids[section].append(line[1:-1])
        elif line in ("legend:", "characters:", "colours:"):
            section = line[:-1]
        elif section == "legend":
            m = re.fullmatch(r"([!-~]) (\d{1,3})", line)
            if not m or int(m.group(2)) > 255:
                faults.append(f"legend line {line!r} is not 'CHAR ATTRIBUTE'")
            elif m.group(1) in legend:
                faults.append(f"legend character {m.group(1)!r} given twice")
            else:
                legend[m.group(1)] = int(m.group(2))
        elif section is None and ":" in line:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
        else:
            faults.append(f"unexpected line {line!r}")
    for key in FIELDS:
        if key not in fields:
            faults.append(f"no {key}: line")
    stem = os.path.splitext(os.path.basename(path))[0]
    if fields.get("name") != stem or stem != stem.upper() or len(stem) > 8:
        faults.append(f"name {fields.get('name')!r} does not match the file name in capitals")
    if len(fields.get("description", "")) > 15:
        faults.append("description longer than 15 characters")
    if not re.fullmatch(r"-?\d+", fields.get("display", "")) or int(fields["display"]) < -1:
        faults.append("display is not -1, 0 or more")
    for section, grid in grids.items():
        if len(grid) != 25:
            faults.append(f"{section}: {len(grid)} lines, not 25")
    for r, row in enumerate(grids["characters"], 1):
        bad = sorted({ch for ch in row if ch not in GLYPHS})
        if bad:
            faults.append(f"characters line {r}: no CP437 glyph for {bad}")
    for r, row in enumerate(grids["colours"], 1):
        bad = sorted({ch for ch in row if ch not in legend})
        if bad:
            faults.append(f"colours line {r}: not in the legend: {bad}")
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    paths = sys.argv[1:] or sorted(glob.glob(os.path.join(here, "..", "screens", "*.scr")))
    failed = 0
    for path in paths:
        for fault in check(path):
            print(f"{path}: {fault}")
            failed = 1
    if not failed:
        print(f"{len(paths)} screen sources are well formed")
    return failed


if __name__ == "__main__":
    sys.exit(main())
