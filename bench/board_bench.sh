#!/usr/bin/env bash
# Benchmark of heraldo on a large synthetic LoraBBS board (by default 200
# areas of 2,000 files, each with its FILES.BBS): init, announce with
# nothing new, announce with 1% new files, and filelist, each beside a plain
# directory walk that stats the same files (find -printf), as a ratio. Also
# prints each run's peak memory, and that of the same runs on a board a
# tenth the size: memory follows the largest area, not the board.
#
# Usage: bench/board_bench.sh [BUILD_DIR] [AREAS] [FILES_PER_AREA] [RUNS]
#        (default: build 200 2000 3; best of RUNS runs is shown)
# heraldow is the one built beside heraldo; BENCH_STANDIN_WRITER=1 (or a
# build without heraldow) uses a stand-in that exits 0, to time heraldo alone.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
cd "$root"
build=${1:-build}
areas=${2:-200}
files=${3:-2000}
runs=${4:-3}
require_build "$build" heraldo
build=$(absolute "$build")

make_work board-bench

# heraldo looks for heraldow beside its own executable first.
mkdir "$work/bin"
cp "$build/heraldo" "$work/bin/heraldo"
if [ -x "$build/heraldow" ] && [ "${BENCH_STANDIN_WRITER:-0}" != 1 ]; then
  cp "$build/heraldow" "$work/bin/heraldow"
  writer="real heraldow"
else
  printf '#!/bin/sh\nexit 0\n' > "$work/bin/heraldow"
  chmod +x "$work/bin/heraldow"
  writer="stand-in heraldow (exits 0)"
fi
heraldo="$work/bin/heraldo"

# One run of a command: "wall-seconds cpu-seconds peak-RSS-kB" (output to
# out.txt). GNU time reports the command's own cpu time and peak memory.
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (/usr/bin/time)"; exit 1; }
cat > "$work/timed.py" <<'PY'
import subprocess, sys, time
start = time.perf_counter()
with open("out.txt", "wb") as out:
    status = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", "usage.txt"] + sys.argv[1:],
                            stdout=out).returncode
wall = time.perf_counter() - start
if status != 0:
    tail = open("out.txt", "rb").read()[-600:].decode("cp437")
    sys.exit("%s exited with %d; its output ended:\n%s" % (sys.argv[1:], status, tail))
user, system, rss = open("usage.txt").read().split()[-3:]
print("%.3f %.2f %s" % (wall, float(user) + float(system), rss))
PY

# Best of $runs: the smallest wall and cpu times, the largest peak memory.
# A `prepare` function, when given, runs before each run, outside the timing.
measure() {
  local prepare=$1; shift
  local best="" run
  for _ in $(seq "$runs"); do
    [ -n "$prepare" ] && "$prepare"
    run=$(python3 "$work/timed.py" "$@")
    best=$(echo "$run" | awk -v b="$best" '{
      if (b == "") { print; exit }
      split(b, old, " ")
      if ($1 < old[1]) old[1] = $1
      if ($2 < old[2]) old[2] = $2
      if ($3 > old[3]) old[3] = $3
      print old[1], old[2], old[3] }')
  done
  echo "$best"
}

mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
announced() { grep -a -o '[0-9]* Files\? announced' out.txt | awk '{ n += $1 } END { print n + 0 }'; }
restore_snapshots() { rm -rf "$board/fb"; cp -a "$board/fb.before" "$board/fb"; }

declare -A peak
row() { # name heraldo-result walk-result
  local h_wall h_cpu h_rss w_wall w_cpu w_rss
  read -r h_wall h_cpu h_rss <<< "$2"
  read -r w_wall w_cpu w_rss <<< "$3"
  printf '%-22s %9s %9s %10s %9s %9s %8s\n' "$1" "$h_wall" "$h_cpu" "$(mb "$h_rss")" \
    "$w_wall" "$w_cpu" "$(ratio "$h_wall" "$w_wall")"
  peak[$1]=$h_rss
}

run_board() { # areas files: prints the table for one board
  board="$work/board-$1"
  local t0 t1
  t0=$(date +%s.%N)
  python3 "$root/bench/make_board.py" create "$board" "$1" "$2"
  t1=$(date +%s.%N)
  cd "$board"
  echo
  echo "board: $1 areas x $2 files = $(($1 * $2)) files, FILES.BBS in every area" \
       "(made in $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f", b - a }') s); $writer"
  echo "best of $runs; times in seconds (cpu = user + system); walk = find -printf over the area files"
  printf '%-22s %9s %9s %10s %9s %9s %8s\n' step "wall" "cpu" "peak mem" "walk wall" "walk cpu" "x wall"

  local walk_result
  walk_result=$(measure "" find "$board/files" -type f -printf '%s %T@ %p\n')
  row "init" "$(measure "" "$heraldo" init)" "$walk_result"
  row "announce, nothing new" "$(measure "" "$heraldo" announce)" "$walk_result"
  [ "$(announced)" = 0 ] || { echo "announce after init announced $(announced) files"; exit 1; }

  local added
  added=$(python3 "$root/bench/make_board.py" add-new "$board" 1)
  cp -a "$board/fb" "$board/fb.before"
  walk_result=$(measure "" find "$board/files" -type f -printf '%s %T@ %p\n')
  row "announce, 1% new" "$(measure restore_snapshots "$heraldo" announce)" "$walk_result"
  [ "$(announced)" = "$added" ] || { echo "announced $(announced) of $added new files"; exit 1; }
  row "filelist" "$(measure "" "$heraldo" filelist)" "$walk_result"
  echo "($added new files announced; all-files list $(wc -l < ALLFILES.TXT) lines)"
  cd "$work"
  rm -rf "$board"
}

run_board "$areas" "$files"
declare -A large
for k in "${!peak[@]}"; do large[$k]=${peak[$k]}; done
small_areas=$(( areas / 10 > 0 ? areas / 10 : 1 ))
run_board "$small_areas" "$files"

echo
echo "peak memory, $areas areas against $small_areas areas of $files files:"
for step in "init" "announce, nothing new" "announce, 1% new" "filelist"; do
  printf '  %-22s %10s %10s\n' "$step" "$(mb "${large[$step]}")" "$(mb "${peak[$step]}")"
done
