#!/usr/bin/env python3
"""Writes a large all-files list in the layout heraldo filelist writes.

Usage: make_alllist.py OUTPUT [MIN_LINES]

The list has a header copy, area sections (two empty lines, a rule, the
"     Area: " line, a rule, an empty line), entries of one to four lines
(first line with name, size, date and description; continuation lines
indented by 29 spaces), one empty line after the last area, and the
trailer. Lines end in CR LF. The content is fixed by a seed, so every run
writes the same file.
"""
import random
import sys

WORDS = (
    "doom quake archive shareware utility game level editor packer viewer "
    "modem terminal fido mailer tosser nodelist door bbs sysop offline reader "
    "graphics sound music player tracker demo intro font printer driver disk "
    "backup copy compress zip arj lha rar text editor spell checker database "
    "spreadsheet calendar clock timer screen saver virus scanner cleaner os/2 "
    "dos windows presentation manager rexx script source code pascal basic "
    "assembler compiler library tutorial manual update patch fix release beta "
    "version new improved fast small complete collection pack set of with for "
    "and the from by to in on all more extra best top registered free public"
).split()
EXTENSIONS = ("ZIP", "ARJ", "LZH", "EXE", "TXT", "RAR")
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
RULE = "=" * 76


def description(rng, words):
    return " ".join(rng.choice(WORDS) for _ in range(words))


def entry_lines(rng):
    name = "".join(rng.choice(LETTERS) for _ in range(rng.randint(3, 8)))
    name += "." + rng.choice(EXTENSIONS)
    size = rng.randint(1, 4000)
    unit = "k" if rng.random() < 0.9 else "b"
    date = "%02d-%02d-%d" % (rng.randint(1, 28), rng.randint(1, 12), rng.randint(90, 125))
    first = "%-12s%5d%s%9s  %s" % (name, size, unit, date, description(rng, 6)[:50])
    lines = [first]
    for _ in range(rng.choice((0, 0, 1, 1, 2, 3))):
        lines.append(" " * 29 + description(rng, 7)[:50])
    return lines


def main():
    out_path = sys.argv[1]
    min_lines = int(sys.argv[2]) if len(sys.argv) > 2 else 500000
    rng = random.Random(1994)
    lines = ["Welcome to the file list of The Benchmark BBS", "Updated daily", ""]
    area = 0
    while len(lines) < min_lines:
        area += 1
        tag = "AREA%04d" % area
        lines += ["", "", "  " + RULE,
                  "     Area: %-12s      %s" % (tag, description(rng, 5)[:49]),
                  "  " + RULE, ""]
        for _ in range(rng.randint(50, 600)):
            lines += entry_lines(rng)
    lines += ["", "FileList by Heraldo/2 v0.28b", ""]
    with open(out_path, "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")
    print("%d lines, %d areas" % (len(lines), area))


if __name__ == "__main__":
    main()
