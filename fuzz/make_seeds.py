#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Usage: fuzz/make_seeds.py <path to a built heraldow>

The message-base seeds are real bases: heraldow stores hand-made
announcements into a *.MSG area, a Squish base and a JAM base, and their
files are packed into the input forms of the msg_area, squish and jam
targets.
"""
import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def seed(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def field(text, width):
    raw = text.encode("latin-1")[: width - 1]
    return raw + b"\0" * (width - len(raw))


def sysfile_record(description, number, path, group, level, tag, cdrom=0):
    r = bytearray(640)
    r[0:70] = field(description, 70)
    r[70:72] = struct.pack("<h", number)
    r[112:203] = field(path, 91)
    r[203:205] = struct.pack("<h", group)
    r[210] = level
    r[235:533] = field(tag, 298)
    r[533] = cdrom
    return bytes(r)


def sysfile_seeds():
    two = sysfile_record("Utilities", 1, "FILES\\UTIL\\", 1, 16, "UTIL") + \
        sysfile_record("CD-ROM shareware", 300, "D:\\CD\\", 2, 32, "CDROM", 1)
    seed("sysfile", "two_areas", two)
    seed("sysfile", "short_tail", two + b"\x41" * 20)
    seed("sysfile", "no_nul", b"\x41" * 640)
    seed("sysfile", "negative", sysfile_record("", -1, "/srv/files/", -7, 255, "NEG"))
    seed("sysfile", "empty", b"")


def filearea_seeds():
    ctl = (
        "; Maximus file areas\r\n"
        "Area 1 ; first\r\n"
        "    FileInfo  Uploads from callers\r\n"
        "    Download  C:\\MAX\\FILE\\UPLOAD\\\r\n"
        "    FileAccess Normal/a\r\n"
        "End Area\r\n"
        "\r\n"
        "AREA PROGS\r\n"
        "\tFileInfo Programs\r\n"
        "    FileAccess Disgrace/7b\r\n"
        "    Download /srv/files/progs/\r\n"
        "End Area\r\n"
        "Area NODESC\r\n"
        "End Area\r\n"
        "Area " + "L" * 220 + "\r\n"
        "    FileInfo " + "long description " * 14 + "\r\n"
        "End Area\r\n"
        "Area OPEN\r\n"
        "    FileInfo never closed\r\n"
    )
    seed("filearea", "blocks", ctl.encode("latin-1"))
    seed("filearea", "missing_argument", b"Area 1\nFileInfo\nEnd Area\n")
    seed("filearea", "no_line_end", b"area X\nend area")


def maximus3_seeds():
    # The same target reads each input as FILEAREA.CTL and as areas.toml.
    seed("maximus3", "ctl", b"FileDivisionBegin files Normal f.bbs Files\nFileArea util\n\tACS Normal/b\n"
         b"\tDesc Utilities\n\tDownload spool/file/util\n\tType CD\nEnd FileArea\nFileDivisionEnd\n")
    seed("maximus3", "toml", b'[[area]]\nname = "util"\ndivision = "files"\nacs = "Normal/b"\n'
         b'download = "data/files/util"\nfilelist = "x.bbs"\ntypes = ["CD", "Slow"]\n')


def list_entry_seeds():
    bbs = (
        "FOO.ZIP    [12] A fine archive of tools for the sysop who wants everything - "
        "and a long description/with slashes to split\r\n"
        " | second line of FOO\r\n"
        " +third line\r\n"
        "bar.txt Plain words\r\n"
        "README\r\n"
        "A-B.LZH [0] " + "x" * 120 + "\r\n"
        "  indented continuation\r\n"
        "foo.zip duplicate, never used\r\n"
        "NUL.ZIP before\0after\r\n"
    )
    data = bbs.encode("latin-1")
    seed("list_entry", "counters", bytes([5, 0, 200, 0x1C]) + data)
    seed("list_entry", "nocounter_forcemulti", bytes([5, 3, 3, 0x44]) + data)
    seed("list_entry", "wide_space", bytes([60, 1 | 4, 9, 0x20]) + data)
    seed("list_entry", "no_final_line_end", bytes([0, 0, 1, 1]) + b"FOO.ZIP " + b"w-" * 40)


def snapshot_record(name, size, date, time):
    return field(name, 13) + b"\0\0" + struct.pack("<IHH", size, date, time)


def snapshot_seeds():
    records = snapshot_record("FOO.ZIP", 1234, 0x1C62, 0x7000) + \
        snapshot_record("FILES.BBS", 99, 0x1C62, 0x7001) + \
        snapshot_record("ABCDEFGHIJKL", 0xFFFFFFFF, 0, 0)
    seed("snapshot", "three_records", bytes([2]) + records)
    seed("snapshot", "partial_tail", bytes([3]) + records + b"PARTIAL")
    seed("snapshot", "name_without_nul", bytes([1]) + b"N" * 23)
    seed("snapshot", "empty", bytes([1]))
    # A long name in the hashed form beside one cut to 12 characters by an
    # earlier version; the names to append come out long.
    long_names = snapshot_record("LON~D8F51410", 10, 0x5863, 0x6000) + \
        snapshot_record("LONGFILENAME", 10, 0x5863, 0x6000)
    seed("snapshot", "long_names", bytes([4]) + long_names)


def handoff_record(area, subject="New files", control=None):
    control = control if control is not None else \
        "\x01MSGID: 2:244/1234 0123abcd\x01PID: Heraldo/2 v0.28"
    r = field("Joe Sysop", 36) + field("All", 36) + field(subject, 72) + \
        field(control, 100) + field("07 Mar 95  14:05:09", 20)
    r += struct.pack("<9H", 2, 244, 1234, 7, 3, 15, 9, 5, 14)
    r += field(area, 100)
    assert len(r) == 382
    return r


def handoff_seeds():
    one = handoff_record("$sq/base") + b"New files\rFOO.ZIP  12k\r\r--- Heraldo\r\0"
    two = handoff_record("msgs", "Other") + b"second text\r\0"
    seed("handoff", "two_messages", one + two)
    seed("handoff", "text_without_nul", one + handoff_record("msgs") + b"cut short")
    seed("handoff", "record_cut_short", one + handoff_record("msgs")[:200])
    seed("handoff", "empty_text", handoff_record("$x", control="") + b"\0")
    return one + two


def pack_msg_area(directory):
    names = ["1.msg", "2.msg", "3.MSG", "10.msg", "0012.msg", "99.Msg", "0.msg", "lastread",
             "foo.msg", "12.msg.bak", ".hidden", "7.msg/", "4.msg", "5.msg"]
    out = b""
    for file in sorted(os.listdir(directory)):
        if file not in names:
            continue
        with open(os.path.join(directory, file), "rb") as f:
            data = f.read()
        out += bytes([names.index(file)]) + struct.pack("<H", len(data)) + data
    return out


def base_seeds(heraldow):
    with tempfile.TemporaryDirectory() as work:
        messages = b""
        for i in range(3):
            messages += handoff_record("$sq/base", "msg %d" % i) + b"text %d\r\0" % i
            messages += handoff_record("msgs", "msg %d" % i) + b"text %d\r\0" % i
            messages += handoff_record("!sq/echo", "msg %d" % i) + b"text %d\r\0" % i
        with open(os.path.join(work, "h"), "wb") as f:
            f.write(messages)
        os.mkdir(os.path.join(work, "sq"))
        subprocess.run([heraldow, "h"], cwd=work, check=True, stdout=subprocess.DEVNULL)
        msgs = pack_msg_area(os.path.join(work, "msgs"))
        seed("msg_area", "three_messages", msgs)
        seed("msg_area", "with_others", msgs + bytes([7, 3, 0]) + b"abc" + bytes([11, 0, 0]))
        seed("msg_area", "empty", b"")
        with open(os.path.join(work, "sq", "base.sqd"), "rb") as f:
            sqd = f.read()
        with open(os.path.join(work, "sq", "base.sqi"), "rb") as f:
            sqi = f.read()
        seed("squish", "three_messages", struct.pack("<H", len(sqd)) + sqd + sqi)
        seed("squish", "empty_base", struct.pack("<H", 256) + sqd[:256] + b"")
        seed("squish", "index_cut_short", struct.pack("<H", len(sqd)) + sqd + sqi[:-5])
        jam = {}
        for ext in ("jhr", "jdt", "jdx"):
            with open(os.path.join(work, "sq", "echo." + ext), "rb") as f:
                jam[ext] = f.read()

        def jam_seed(name, jhr, jdt, jdx):
            seed("jam", name, struct.pack("<HH", len(jhr), len(jdt)) + jhr + jdt + jdx)

        jam_seed("three_messages", jam["jhr"], jam["jdt"], jam["jdx"])
        jam_seed("empty_base", jam["jhr"][:1024], b"", b"")
        jam_seed("index_record_cut_short", jam["jhr"], jam["jdt"], jam["jdx"][:-3])
        deleted = jam["jdx"][:8] + b"\xff" * 8 + jam["jdx"][16:]
        jam_seed("deleted_record", jam["jhr"], jam["jdt"], deleted)
        # A count one short in a base whose message numbers are used up: the
        # open repairs the count, then the append is refused.
        full = bytearray(jam["jhr"])
        struct.pack_into("<I", full, 12, 2)
        struct.pack_into("<I", full, 20, 0xFFFFFFFD)
        jam_seed("count_short_numbers_used_up", bytes(full), jam["jdt"], jam["jdx"])


def crc16(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def lha_stored(members, level):
    """LHA with -lh0- (stored) members, level 0 or 1 headers (no LHA
    creator is packaged for Debian)."""
    out = b""
    for name, data in members:
        header = b"-lh0-" + struct.pack("<IIHHBBB", len(data), len(data), 0, 0x5A21, 0x20,
                                        level, len(name)) + name + struct.pack("<H", crc16(data))
        if level == 1:
            header += b"M" + struct.pack("<H", 0)
        out += bytes([len(header), sum(header) & 0xFF]) + header + data
    return out + b"\0"


def zip_stored(members):
    import zlib
    out, central = b"", b""
    for name, data in members:
        fields = struct.pack("<HHHHHIIIHH", 10, 0, 0, 0, 0x5A21, zlib.crc32(data), len(data),
                             len(data), len(name), 0)
        central += struct.pack("<IH", 0x02014B50, 20) + fields + \
            struct.pack("<HHHII", 0, 0, 0, 0, len(out)) + name
        out += struct.pack("<I", 0x04034B50) + fields + name + data
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(members), len(members), len(central),
                      len(out), 0)
    return out + central + end


def archive_description_seeds():
    """Archives made by hand; the ones made by zip, 7-Zip and tar are kept
    as they are in the corpus (zip_deflate, seven_zip, tar_gz)."""
    diz = b"\x1b[1;33m\xdb\xdb Tool v1.0\x1b[0m\r\n\tby someone   \r\n\r\n\x1a junk"
    sdi = b"The SDI text\n"
    seed("archive_description_text", "lha_level0", lha_stored([(b"A.EXE", b"MZ"), (b"FILE_ID.DIZ", diz)], 0))
    seed("archive_description_text", "lha_level1", lha_stored([(b"file_id.diz", diz)], 1))
    seed("archive_description_text", "zip_sdi_then_diz",
         zip_stored([(b"DESC.SDI", sdi), (b"DIR/FILE_ID.DIZ", b"no"), (b"FILE_ID.DIZ", diz)]))
    seed("archive_description_text", "plain_text", diz)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_seeds.py <heraldow>")
    sysfile_seeds()
    filearea_seeds()
    maximus3_seeds()
    list_entry_seeds()
    snapshot_seeds()
    handoff_seeds()
    archive_description_seeds()
    base_seeds(os.path.abspath(sys.argv[1]))


if __name__ == "__main__":
    main()
