#!/usr/bin/env python3
"""Writes a sound JAM base (stem.jhr, .jdt, .jdx, .jlr) of COUNT messages.

usage: make_jam.py STEM COUNT [TEXT_BYTES]

The messages look like heraldow's announcements (addressee "All", MSGID and
PID subfields, TEXT_BYTES of text with CR line ends). Writing them directly
takes seconds where storing them one by one with a sync each would take
many minutes; `msgdump` reads the result back in full.
"""
import struct
import sys
import zlib

SIGNATURE = b"JAM\0"


def jam_crc(text):
    lowered = bytes(c + 0x20 if 0x41 <= c <= 0x5A else c for c in text.encode("cp437"))
    return ~zlib.crc32(lowered) & 0xFFFFFFFF


def subfield(lo_id, value):
    data = value.encode("cp437")
    return struct.pack("<HHI", lo_id, 0, len(data)) + data


def text(i, size):
    line = ("FILE%05d.ZIP  12345  03-07-95  A file of message %d " % (i, i)).ljust(78, ".") + "\r"
    return (line * (size // len(line) + 1))[:size].encode("cp437")


def main():
    stem, count = sys.argv[1], int(sys.argv[2])
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    receiver_crc = jam_crc("All")
    written = 794585109  # 07 Mar 95 14:05:09, local time stored as if UTC
    with open(stem + ".jhr", "wb") as jhr, open(stem + ".jdt", "wb") as jdt, \
            open(stem + ".jdx", "wb") as jdx:
        jhr.write(SIGNATURE + struct.pack("<5I", written, count, count, 0xFFFFFFFF, 1)
                  + b"\0" * 1000)
        header_offset, text_offset = 1024, 0
        for k in range(1, count + 1):
            msgid = "2:244/1234 %08x" % k
            subfields = (subfield(0, "2:244/1234") + subfield(2, "Joe Sysop") + subfield(3, "All")
                         + subfield(4, msgid) + subfield(6, "New files %d" % k)
                         + subfield(7, "Heraldo/2 v0.28b"))
            body = text(k, size)
            fixed = (SIGNATURE + struct.pack("<HHIII", 1, 0, len(subfields), 0, jam_crc(msgid))
                     + struct.pack("<IIIIIIIII", 0xFFFFFFFF, 0, 0, 0, written, 0, 0, k, 0x01000001)
                     + struct.pack("<IIIII", 0, text_offset, len(body), 0xFFFFFFFF, 0))
            assert len(fixed) == 76
            jhr.write(fixed + subfields)
            jdt.write(body)
            jdx.write(struct.pack("<II", receiver_crc, header_offset))
            header_offset += len(fixed) + len(subfields)
            text_offset += len(body)
    open(stem + ".jlr", "wb").close()


if __name__ == "__main__":
    main()
