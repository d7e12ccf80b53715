#!/usr/bin/env python3
"""Writes a sound Squish base (name.sqd, name.sqi) of COUNT messages.

usage: make_squish.py NAME COUNT [TEXT_BYTES]

The messages look like heraldow's announcements (addressee "All", a MSGID
and PID control block, TEXT_BYTES of text with CR line ends). Writing them
directly takes seconds where storing them one by one with a sync each would
take minutes; `msgdump` checks the result in full.
"""
import struct
import sys

FRAME_ID = 0xAFAE4453


def field(text, width):
    data = text.encode("cp437")[: width - 1]
    return data + b"\0" * (width - len(data))


def name_hash(name):
    h = 0
    for c in name.encode("cp437"):
        if 0x41 <= c <= 0x5A:
            c += 0x20
        h = ((h << 4) & 0xFFFFFFFF) + c
        g = h & 0xF0000000
        if g:
            h |= (g >> 24)
            h |= g
    return h & 0x7FFFFFFF


def message_header(umsgid, subject):
    address = struct.pack("<4H", 2, 244, 1234, 0)
    stamp = struct.pack("<2H", 0x1E67, 0x70A4)
    return (struct.pack("<I", 0x00020100) + field("Joe Sysop", 36) + field("All", 36)
            + field(subject, 72) + address + address + stamp + stamp
            + b"\0" * 42 + struct.pack("<I", umsgid) + field("07 Mar 95  14:05:09", 20))


def text(i, size):
    line = ("FILE%05d.ZIP  12345  03-07-95  A file of message %d " % (i, i)).ljust(78, ".") + "\r"
    return (line * (size // len(line) + 1))[:size].encode("cp437")


def main():
    name, count = sys.argv[1], int(sys.argv[2])
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    hash_all = name_hash("All")
    offset, previous = 256, 0
    index = bytearray()
    with open(name + ".sqd", "wb") as sqd:
        sqd.write(b"\0" * 256)
        for k in range(1, count + 1):
            control = ("\x01MSGID: 2:244/1234 %08x\x01PID: Heraldo/2 v0.28b\0" % k).encode()
            body = message_header(k, "New files %d" % k) + control + text(k, size)
            following = offset + 28 + len(body) if k < count else 0
            sqd.write(struct.pack("<6I2H", FRAME_ID, following, previous, len(body), len(body),
                                  len(control), 0, 0))
            sqd.write(body)
            index += struct.pack("<3I", offset, k, hash_all)
            previous, offset = offset, offset + 28 + len(body)
        header = bytearray(256)
        struct.pack_into("<H", header, 0, 256)
        struct.pack_into("<III", header, 4, count, count, 0)
        struct.pack_into("<I", header, 20, count + 1)
        header[24:24 + len(name[-79:])] = name[-79:].encode()
        struct.pack_into("<5I", header, 104, 256 if count else 0, previous, 0, 0, offset)
        struct.pack_into("<H", header, 130, 28)
        sqd.seek(0)
        sqd.write(header)
    with open(name + ".sqi", "wb") as sqi:
        sqi.write(index)


if __name__ == "__main__":
    main()
