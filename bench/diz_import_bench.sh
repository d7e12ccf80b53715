#!/usr/bin/env bash
# Benchmark of descriptions taken from archives (DizImport):
#   1. UPLOADS new uploads without a FILES.BBS line in 10 areas, each a zip
#      holding a FILE_ID.DIZ of 1 to 8 lines (a FILES.BBS holds at most 1999
#      lines): one announce describes and announces them all;
#      time per file and peak memory (heraldo and the archive readers it
#      starts, as GNU time sees them).
#   2. announce with nothing new on a board of AREAS x FILES files, with and
#      without DizImport, each beside a plain directory walk (find -printf)
#      as a ratio, as bench/board_bench.sh does.
#
# Usage: bench/diz_import_bench.sh [BUILD_DIR] [UPLOADS] [AREAS] [FILES_PER_AREA] [RUNS]
#        (default: build 1000 20 2000 3; best of RUNS runs is shown)
# heraldow is a stand-in that exits 0: the figures are heraldo's own.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
cd "$root"
build=${1:-build}
uploads=${2:-1000}
areas=${3:-20}
files=${4:-2000}
runs=${5:-3}
require_build "$build" heraldo
build=$(absolute "$build")
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (/usr/bin/time)"; exit 1; }

make_work diz-bench
mkdir "$work/bin"
cp "$build/heraldo" "$work/bin/heraldo"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/heraldow"
chmod +x "$work/bin/heraldow"
heraldo="$work/bin/heraldo"

# "wall-seconds cpu-seconds peak-RSS-kB" of one run; output in out.txt.
timed() {
  local t0 t1
  t0=$(now)
  /usr/bin/time -f "%U %S %M" -o "$work/usage.txt" "$@" > out.txt || {
    echo "$* failed; its output ended:"; tail -c 600 out.txt; exit 1; }
  t1=$(now)
  awk -v w="$(ms "$t0" "$t1")" '{ printf "%.3f %.2f %s\n", w / 1000, $1 + $2, $3 }' "$work/usage.txt"
}
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
announced() { grep -a -o '[0-9]* Files\? announced' out.txt | awk '{ n += $1 } END { print n + 0 }'; }

# --- 1. uploads described from their archives ------------------------------
board="$work/uploads"
upload_areas=10
mkdir -p "$board/lora" "$board/fb" "$board/msg"
for a in $(seq $upload_areas); do mkdir -p "$board/files/up$a"; done
python3 - "$board" "$upload_areas" <<'PY'
import struct, sys
board, areas = sys.argv[1], int(sys.argv[2])
records = b""
for n in range(1, areas + 1):
    record = bytearray(640)
    record[0:12] = b"Uploads area"
    struct.pack_into("<h", record, 70, n)
    path = (board + "/files/up%d/" % n).encode()
    record[112:112 + len(path)] = path
    struct.pack_into("<h", record, 203, 1)
    record[210] = 64
    tag = b"UPLOADS%d" % n
    record[235:235 + len(tag)] = tag
    records += bytes(record)
open(board + "/lora/SYSFILE.DAT", "wb").write(records)
open(board + "/HERALDO.CFG", "w").write(
    "Address 2:245/100\nSysop Bench Sysop\nTo All\nOrigin The Benchmark BBS\n"
    "LoraDir lora\nFilebaseDir fb\nArea msg\nDizImport\nSubject New files\nGroup 1\n")
PY
cd "$board"
"$heraldo" init > /dev/null
t0=$(now)
python3 - "$board/files" "$uploads" "$upload_areas" <<'PY'
import os, random, sys, time, zipfile
files, count, areas = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(1994)
words = "utility archive game shareware update driver editor viewer packer tool pack docs".split()
past = time.time() - 3600
for i in range(count):
    path = os.path.join(files, "up%d" % (1 + i % areas), "UP%05d.ZIP" % i)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        lines = [" ".join(rng.choice(words) for _ in range(6)) for _ in range(rng.randint(1, 8))]
        z.writestr("FILE_ID.DIZ", "\r\n".join(lines) + "\r\n")
        z.writestr("PROGRAM.EXE", os.urandom(rng.randint(1000, 20000)))
    os.utime(path, (past, past))
PY
t1=$(now)
echo "uploads: $uploads zips with a FILE_ID.DIZ in $upload_areas areas, no FILES.BBS (made in $(ms "$t0" "$t1") ms)"
read -r wall cpu rss <<< "$(timed "$heraldo" announce)"
[ "$(announced)" = "$uploads" ] || {
  echo "announced $(announced) of $uploads uploads; the run's other lines:"
  grep -a -v '^.UP\|^$' out.txt | cut -c1-200 | head -20; exit 1; }
described=$(cat files/up*/FILES.BBS | grep -c '^UP[0-9]*\.ZIP ')
[ "$described" = "$uploads" ] || { echo "FILES.BBS describes $described of $uploads uploads"; exit 1; }
printf 'announce, %d described: %s s wall, %s s cpu, %.1f ms per file, peak memory %s\n' \
  "$uploads" "$wall" "$cpu" "$(awk -v w="$wall" -v n="$uploads" 'BEGIN { print w * 1000 / n }')" "$(mb "$rss")"
read -r wall cpu rss <<< "$(timed "$heraldo" announce)"
[ "$(announced)" = 0 ] || { echo "the second run announced $(announced) files"; exit 1; }
printf 'announce again, nothing new: %s s wall, %s s cpu, peak memory %s\n' "$wall" "$cpu" "$(mb "$rss")"
cd "$work"
rm -rf "$board"

# --- 2. nothing new, with and without DizImport ---------------------------
board="$work/board"
python3 "$root/bench/make_board.py" create "$board" "$areas" "$files"
cd "$board"
"$heraldo" init > /dev/null
best() { # command...: best of $runs by wall time
  local result="" run
  for _ in $(seq "$runs"); do
    run=$(timed "$@")
    result=$(printf '%s\n%s\n' "$result" "$run" | awk 'NF' | sort -n | head -1)
  done
  echo "$result"
}
echo
echo "board: $areas areas x $files files (a tenth without a FILES.BBS line); best of $runs"
printf '%-34s %8s %8s %10s %8s\n' step wall cpu "peak mem" "x walk"
read -r walk_wall walk_cpu walk_rss <<< "$(best find "$board/files" -type f -printf '%s %T@ %p\n')"
printf '%-34s %8s %8s %10s %8s\n' "find -printf walk" "$walk_wall" "$walk_cpu" "$(mb "$walk_rss")" "1.00"
for mode in off on; do
  if [ $mode = on ]; then
    sed -i 's/^Subject/DizImport\nSubject/' HERALDO.CFG
  fi
  read -r wall cpu rss <<< "$(best "$heraldo" announce)"
  [ "$(announced)" = 0 ] || { echo "announce after init announced $(announced) files"; exit 1; }
  printf '%-34s %8s %8s %10s %8s\n' "announce, nothing new, DizImport $mode" "$wall" "$cpu" "$(mb "$rss")" \
    "$(awk -v a="$wall" -v b="$walk_wall" 'BEGIN { printf "%.2f", a / b }')"
done
