#!/usr/bin/env python3
"""Gives every file under DIR a modification time on a random day among the
last DAYS days (the same days on every run), as files arrive on a real
board.

Usage: spread_dates.py DIR DAYS
"""
import os
import random
import sys
import time

root, days = sys.argv[1], int(sys.argv[2])
rng = random.Random(1994)
today = time.time()
for directory, _, names in os.walk(root):
    for name in sorted(names):
        if name == "FILES.BBS":
            continue
        stamp = today - rng.randrange(days) * 86400
        os.utime(os.path.join(directory, name), (stamp, stamp))
