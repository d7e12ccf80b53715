#!/usr/bin/env python3
"""Builds a synthetic LoraBBS board for the heraldo board benchmark.

  make_board.py create BOARD AREAS FILES   board with AREAS areas of FILES files each
  make_board.py add-new BOARD PERCENT      adds PERCENT % new described files per area

Layout: BOARD/lora/SYSFILE.DAT (640-byte area records), BOARD/files/aNNNN/
(the area's files and its FILES.BBS), BOARD/fb/ (filebasedir), BOARD/msg/
(a *.MSG message area), BOARD/HERALDO.CFG. File contents are sparse, so a
board of 400,000 files takes little disk space.
"""
import os
import random
import struct
import sys

WORDS = ("utility archive game shareware freeware update patch driver editor "
         "viewer packer OS/2 DOS Windows 32-bit fast small new tool pack "
         "collection sound graphics fonts docs source C++ Pascal mailer "
         "tosser BBS door FidoNet nodelist offline reader").split()


def area_dir(board, n):
    return os.path.join(board, "files", "a%04d" % n)


def sysfile_record(n, download_path):
    record = bytearray(640)
    description = ("Benchmark area %d" % n).encode()
    tag = ("AREA%04d" % n).encode()
    path = download_path.encode()
    assert len(path) < 91, "board path too long for the download path field"
    record[0:len(description)] = description
    struct.pack_into("<h", record, 70, n)
    record[112:112 + len(path)] = path
    struct.pack_into("<h", record, 203, 1)  # group number
    record[210] = 64                         # access level: normal
    record[235:235 + len(tag)] = tag
    return bytes(record)


def description(rng, name, continuation):
    count = rng.randint(0, 999)
    words = [rng.choice(WORDS) for _ in range(rng.choice((4, 8, 14, 22)))]
    line = "%s [%d] %s" % (name, count, " ".join(words))
    if continuation:
        line += "\r\n | " + " ".join(rng.choice(WORDS) for _ in range(6))
    return line + "\r\n"


# FILES.BBS holds at most 1999 lines: of an area's first files every tenth
# has no description (as on real boards) and one in twenty has a
# continuation line; files added later all have a one-line description.
def add_files(rng, directory, names, first=False):
    lines = []
    for i, name in enumerate(names):
        path = os.path.join(directory, name.lower())
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        os.ftruncate(fd, rng.randint(100, 5_000_000))
        os.close(fd)
        if first and i % 10 == 9:
            continue
        lines.append(description(rng, name, first and rng.random() < 0.05))
    with open(os.path.join(directory, "FILES.BBS"), "a", newline="") as bbs:
        bbs.write("".join(lines))


def create(board, areas, files):
    rng = random.Random(1994)
    for sub in ("lora", "fb", "msg", "files"):
        os.makedirs(os.path.join(board, sub), exist_ok=True)
    records = []
    for n in range(1, areas + 1):
        directory = area_dir(board, n)
        os.makedirs(directory)
        add_files(rng, directory, ["F%05d.ZIP" % i for i in range(files)], first=True)
        records.append(sysfile_record(n, directory + "/"))
    with open(os.path.join(board, "lora", "SYSFILE.DAT"), "wb") as f:
        f.write(b"".join(records))
    with open(os.path.join(board, "HERALDO.CFG"), "w") as cfg:
        cfg.write("Address 2:245/100\nSysop Bench Sysop\nTo All\nOrigin The Benchmark BBS\n"
                  "LoraDir lora\nFilebaseDir fb\nArea msg\n"
                  "AllListName ALLFILES.TXT\nNewListName NEWFILES.TXT\n"
                  "MakeTopList\nMakeAreaStat\n"
                  "Subject New files\nGroup 1\n")


def add_new(board, percent):
    rng = random.Random(2001)
    added = 0
    for entry in sorted(os.listdir(os.path.join(board, "files"))):
        directory = os.path.join(board, "files", entry)
        existing = len(os.listdir(directory)) - 1
        count = max(1, existing * percent // 100)
        add_files(rng, directory, ["N%05d.ARJ" % i for i in range(count)])
        added += count
    print(added)


def main(argv):
    if len(argv) == 5 and argv[1] == "create":
        create(argv[2], int(argv[3]), int(argv[4]))
    elif len(argv) == 4 and argv[1] == "add-new":
        add_new(argv[2], int(argv[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
