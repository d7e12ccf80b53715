#!/usr/bin/env bash
# How the costs of heraldo and heraldow grow with what they work on,
# measured in one run and printed as ratios:
#
#   1. heraldow storing a batch of messages into a Squish and a JAM base that
#      already hold many messages, against storing it into an empty base
#      (target: at most 1.2);
#   2. init on 4 times as many areas (target: at most 4.5; linear is 4);
#   3. a search with many hits against `grep -a -i` writing the same lines
#      to a file (target: at most 1.5);
#   4. announce with nothing new against a walk that stats every file
#      (find -printf), and filelist against that walk plus reading every
#      FILES.BBS, on a large board;
#   5. the peak memory of every command on a 20-area and a 400-area board
#      whose areas hold the same number of files: memory follows the largest
#      area, not the board.
#
# usage: bench/scale_bench.sh [BUILD_DIR]     (default: build)
# SCALE=n multiplies the areas of the boards, the list and the base (default
# 1: a few minutes on two cores); RUNS sets how many runs each figure is the
# best of (default 3). Needs python3 and GNU time (package `time`).
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
cd "$root"
build=${1:-build}
scale=${SCALE:-1}
runs=${RUNS:-3}
parts=${PARTS:-1234}
require_build "$build" heraldo heraldow msgdump
build=$(absolute "$build")
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time; Debian package time)"; exit 1; }

base_messages=$((50000 * scale))
batch=1000
text_bytes=1000
init_small=$((2000 * scale))
init_large=$((8000 * scale))
list_lines=$((780000 * scale))
search_word=${SEARCH_WORD:-doom}
board_files=500
board_small=20
board_large=$((400 * scale))

make_work scale-bench

# heraldo starts the heraldow beside it: a wrapper that records heraldow's
# own peak memory, so that it is told apart from heraldo's.
mkdir "$work/bin"
cp "$build/heraldo" "$work/bin/heraldo"
cp "$build/heraldow" "$work/bin/heraldow.real"
cat > "$work/bin/heraldow" <<SH
#!/bin/sh
exec /usr/bin/time -f %M -a -o "$work/heraldow-rss.txt" "$work/bin/heraldow.real" "\$@"
SH
chmod +x "$work/bin/heraldow"
heraldo="$work/bin/heraldo"
heraldow="$work/bin/heraldow.real"
msgdump="$build/msgdump"

# One run: "wall-seconds cpu-seconds peak-RSS-kB" (cpu = user + system of
# the command and the programs it waited for), the output going to out.txt
# in the current directory.
cat > "$work/timed.py" <<'PY'
import subprocess, sys, time
with open("out.txt", "wb") as out:
    start = time.perf_counter()
    status = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", "usage.txt"] + sys.argv[1:],
                            stdout=out).returncode
    wall = time.perf_counter() - start
if status != 0:
    tail = open("out.txt", "rb").read()[-600:].decode("cp437")
    sys.exit("%s exited with %d; its output ended:\n%s" % (sys.argv[1:], status, tail))
user, system, rss = open("usage.txt").read().split()[-3:]
print("%.3f %.2f %s" % (wall, float(user) + float(system), rss))
PY
# prepare command...: the smallest wall and cpu times and the largest peak
# memory of $runs runs; `prepare`, when not empty, runs before each, untimed.
# Standard input comes from $INPUT (default /dev/null).
measure() {
  local prepare=$1; shift
  local best="" run
  for _ in $(seq "$runs"); do
    [ -z "$prepare" ] || "$prepare"
    run=$(python3 "$work/timed.py" "$@" < "${INPUT:-/dev/null}")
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
best() { echo "$1 $2" | awk '{ print ($1 < $4 ? $1 : $4), ($2 < $5 ? $2 : $5), ($3 > $6 ? $3 : $6) }'; }
wall() { echo "$1" | cut -d' ' -f1; }
cpu() { echo "$1" | cut -d' ' -f2; }
rss() { echo "$1" | cut -d' ' -f3; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) ? "ok" : "ABOVE TARGET" }'; }
line() { printf '%-50s %7s %6s %7s %6s  %s\n' "$@"; }
# name result [baseline-result target]: one row, with the ratios to the baseline
row() {
  if [ $# -lt 3 ]; then line "$1" "$(wall "$2")" "$(cpu "$2")" "" "" ""; return; fi
  local r
  r=$(ratio "$(wall "$2")" "$(wall "$3")")
  line "$1" "$(wall "$2")" "$(cpu "$2")" "$r" "$(ratio "$(cpu "$2")" "$(cpu "$3")")" \
    "${4:+target <= $4: $(verdict "$r" "$4")}"
}

echo "heraldo scale benchmark: SCALE=$scale, best of $runs runs; times are wall seconds"

# --- 1. heraldow: a batch into a large base against the same into an empty one
msgbase_ratio() { # kind prefix make-base
  local kind=$1 prefix=$2 dir="$work/$1"
  mkdir -p "$dir/full" "$dir/empty"
  cd "$dir"
  python3 "$root/bench/make_handoff.py" empty.bin "$batch" "$text_bytes" "${prefix}empty/base"
  python3 "$root/bench/make_handoff.py" full.bin "$batch" "$text_bytes" "${prefix}full/base"
  "$3" "$dir/full.orig/base"
  local held
  held=$("$msgdump" "${prefix}full.orig/base" | awk 'NR == 1 { print $(NF - 1) }')
  [ "$held" = "$base_messages" ] || { echo "the large $kind base holds $held messages"; exit 1; }
  reset_empty() { rm -rf "$dir/empty"; mkdir "$dir/empty"; }
  reset_full() { rm -rf "$dir/full"; cp -a "$dir/full.orig" "$dir/full"; }
  local e f
  e=$(measure reset_empty "$heraldow" empty.bin)
  f=$(measure reset_full "$heraldow" full.bin)
  held=$("$msgdump" "${prefix}full/base" | awk 'NR == 1 { print $(NF - 1) }')
  [ "$held" = $((base_messages + batch)) ] || { echo "the $kind base holds $held messages after the batch"; exit 1; }
  row "heraldow, $batch messages into an empty $kind base" "$e"
  row "  the same into one of $base_messages messages" "$f" "$e" 1.2
  cd "$work"
  rm -rf "$dir"
}
make_squish() { mkdir -p "$(dirname "$1")"; python3 "$root/bench/make_squish.py" "$1" "$base_messages" "$text_bytes"; }
make_jam() { mkdir -p "$(dirname "$1")"; python3 "$root/bench/make_jam.py" "$1" "$base_messages" "$text_bytes"; }
echo
line "step" "wall" "cpu" "x wall" "x cpu" ""
if [[ $parts == *1* ]]; then
  msgbase_ratio Squish '$' make_squish
  msgbase_ratio JAM '!' make_jam
fi

# --- 2. init on 4 times as many areas
init_time() { # areas: sets init_result, the best times of init on a board of that many areas of 3 files
  local board="$work/init-$1"
  python3 "$root/bench/make_board.py" create "$board" "$1" 3
  cd "$board"
  clear_snapshots() { rm -rf "$board/fb"; mkdir "$board/fb"; }
  local r
  r=$(measure clear_snapshots "$heraldo" init)
  [ "$(ls fb | grep -c '^FILEBASE')" = "$1" ] || { echo "init wrote $(ls fb | wc -l) snapshots for $1 areas"; exit 1; }
  cd "$work"
  rm -rf "$board"
  init_result=$r
}
if [[ $parts == *2* ]]; then
  init_time "$init_small"; small=$init_result
  init_time "$init_large"; large=$init_result
  row "init, $init_small areas" "$small"
  row "init, $init_large areas" "$large" "$small" 4.5
fi

# --- 3. a search with many hits against grep -a -i writing the same lines
search_setup() { # dir word list-or-lines: the list (copied, or made) and the input to search it
  mkdir -p "$1"
  cd "$1"
  if [ -f "$3" ]; then cp "$3" ALLFILES.TXT; else python3 "$root/bench/make_alllist.py" ALLFILES.TXT "$3" > /dev/null; fi
  cat > HERALDO.CFG <<CFG
Address 2:245/100
Sysop Bench Sysop
To All
Origin The Benchmark BBS
LoraDir lora
FilebaseDir heraldo
Area msg
Subject New files
Group 1
AllListName ALLFILES.TXT
ResultFile RESULT.TXT
CFG
  # The text, no options, then a space at every "-more-".
  { printf '%s\n\n' "$2"; head -c $(($(wc -l < ALLFILES.TXT) / 20 + 100)) /dev/zero | tr '\0' ' '; } > input.txt
}
search_rss=""
if [[ $parts == *3* ]]; then
  search_setup "$work/search" "$search_word" "$list_lines"
  s=$(INPUT=input.txt measure "" "$heraldo" search)
  hits=$(grep -a -o '[0-9]* Files\? found by Heraldo' RESULT.TXT | cut -d' ' -f1)
  entries=$(grep -a -c '^[^ ]' ALLFILES.TXT)
  g=$(measure "" sh -c 'grep -a -i -- "$1" ALLFILES.TXT > grep-hits.txt' sh "$search_word")
  s=$(best "$s" "$(INPUT=input.txt measure "" "$heraldo" search)")
  g=$(best "$g" "$(measure "" sh -c 'grep -a -i -- "$1" ALLFILES.TXT > grep-hits.txt' sh "$search_word")")
  row "grep -a -i \"$search_word\" > file: $(grep -c '' grep-hits.txt) lines" "$g"
  row "search \"$search_word\": $hits of $entries entries" "$s" "$g" 1.5
  search_rss=$(rss "$s")
  cd "$work"
  rm -rf "$work/search"
fi

# --- 4 and 5. announce and filelist on a large board against their
# baselines, and the peak memory of every command on a small and a large one
declare -A peak
board_run() { # areas: times the commands on a board of that many areas; fills peak[areas,command]
  local areas=$1 board="$work/board-$1"
  python3 "$root/bench/make_board.py" create "$board" "$areas" "$board_files"
  cd "$board"
  local walk walk_read r
  clear_snapshots() { rm -rf "$board/fb"; mkdir "$board/fb"; }
  r=$(measure clear_snapshots "$heraldo" init); peak[$areas,init]=$(rss "$r")
  # The baselines are measured beside the commands, with the files as warm
  # in the cache as for them.
  walk=$(measure "" find "$board/files" -type f -printf '%s %T@ %p\n')
  r=$(measure "" "$heraldo" announce); peak[$areas,announce]=$(rss "$r")
  # Checked before the next measurement writes its own out.txt.
  local announced
  announced=$({ grep -a -o '[0-9]* Files\? announced' out.txt || true; } | awk '{ n += $1 } END { print n + 0 }')
  [ "$announced" = 0 ] || { echo "announce after init announced $announced files"; exit 1; }
  walk=$(best "$walk" "$(measure "" find "$board/files" -type f -printf '%s %T@ %p\n')")
  if [ "$areas" = "$board_large" ]; then
    row "find walk over $((areas * board_files)) files" "$walk"
    row "announce, nothing new, $areas areas" "$r" "$walk"
  fi
  walk_read=$(measure "" sh -c 'find "$1/files" -type f -printf "%s %T@ %p\n" > walk.txt; cat "$1"/files/*/FILES.BBS > filesbbs.txt' sh "$board")
  r=$(measure "" "$heraldo" filelist); peak[$areas,filelist]=$(rss "$r")
  walk_read=$(best "$walk_read" "$(measure "" sh -c 'find "$1/files" -type f -printf "%s %T@ %p\n" > walk.txt; cat "$1"/files/*/FILES.BBS > filesbbs.txt' sh "$board")")
  if [ "$areas" = "$board_large" ]; then
    row "find walk + reading every FILES.BBS" "$walk_read"
    row "filelist, $areas areas" "$r" "$walk_read"
  fi
  # 1% new files: announce (heraldo) stores their messages through heraldow.
  local added
  added=$(python3 "$root/bench/make_board.py" add-new "$board" 1)
  cp -a "$board/fb" "$board/fb.before"
  restore_snapshots() { rm -rf "$board/fb"; cp -a "$board/fb.before" "$board/fb"; rm -f "$work/heraldow-rss.txt"; }
  r=$(measure restore_snapshots "$heraldo" announce)
  peak[$areas,announce-new]=$(rss "$r")
  peak[$areas,heraldow]=$(sort -n "$work/heraldow-rss.txt" | tail -1)
  announced=$({ grep -a -o '[0-9]* Files\? announced' out.txt || true; } | awk '{ n += $1 } END { print n + 0 }')
  [ "$announced" = "$added" ] || { echo "announced $announced of $added new files"; exit 1; }
  # search over this board's all-files list
  search_setup "$board/search" archive "$board/ALLFILES.TXT"
  r=$(INPUT=input.txt measure "" "$heraldo" search); peak[$areas,search]=$(rss "$r")
  cd "$work"
  rm -rf "$board"
}
[[ $parts == *4* ]] || exit 0
echo
board_run "$board_large"
board_run "$board_small"

echo
echo "peak memory, boards of $board_files files per area:"
printf '  %-34s %10s %10s\n' command "$board_small areas" "$board_large areas"
for command in init announce filelist announce-new heraldow search; do
  case $command in
    announce) label="announce, nothing new" ;;
    announce-new) label="announce, 1% new (heraldo)" ;;
    heraldow) label="heraldow storing those" ;;
    *) label=$command ;;
  esac
  printf '  %-34s %10s %10s\n' "$label" "$(mb "${peak[$board_small,$command]}")" "$(mb "${peak[$board_large,$command]}")"
done
[ -z "$search_rss" ] || printf '  %-34s %10s\n' "search, $list_lines-line list" "$(mb "$search_rss")"
