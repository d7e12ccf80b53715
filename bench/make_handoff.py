#!/usr/bin/env python3
"""Writes a hand-off file of announcement messages for heraldow.

usage: make_handoff.py OUTPUT COUNT TEXT_BYTES AREA_PATH [AREA_PATH ...]

Message i goes to AREA_PATH[i % len(AREA_PATHS)] ('$' prefix: Squish).
Each text is TEXT_BYTES long, CR line ends, no NUL.
"""
import struct
import sys


def field(text, width):
    data = text.encode("cp437")[: width - 1]
    return data + b"\0" * (width - len(data))


def record(i, area):
    control = "\x01MSGID: 2:244/1234 %08x\x01PID: Heraldo/2 v0.28b" % i
    return (field("Joe Sysop", 36) + field("All", 36) + field("New files %d" % i, 72)
            + field(control, 100) + field("07 Mar 95  14:05:09", 20)
            + struct.pack("<9H", 2, 244, 1234, 7, 3, 15, 9, 5, 14) + field(area, 100))


def text(i, size):
    line = ("FILE%05d.ZIP  12345  03-07-95  A file of message %d " % (i, i)).ljust(78, ".") + "\r"
    body = (line * (size // len(line) + 1))[:size]
    return body.encode("cp437")


def main():
    out, count, size, areas = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    with open(out, "wb") as f:
        for i in range(count):
            rec = record(i, areas[i % len(areas)])
            assert len(rec) == 382
            f.write(rec + text(i, size) + b"\0")


if __name__ == "__main__":
    main()
