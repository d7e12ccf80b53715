#!/usr/bin/env bash
# Benchmark of heraldo search: searches a generated all-files list of at
# least 500,000 lines, with the pager fed by a stream of keys, and prints its
# time beside `grep -c -i` for the same text on the same file, as a ratio.
#
# Usage: bench/search_bench.sh [BUILD_DIR] [MIN_LINES]   (default: build 500000)
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
cd "$root"
build=${1:-build}
min_lines=${2:-500000}
require_build "$build" heraldo
heraldo="$(absolute "$build")/heraldo"

make_work search-bench
cd "$work"
python3 "$root/bench/make_alllist.py" ALLFILES.TXT "$min_lines"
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
lines=$(wc -l < ALLFILES.TXT)
bytes=$(wc -c < ALLFILES.TXT)
echo "list: $lines lines, $bytes bytes"

# Best of three runs of a command (its output to a file: grep stops at the
# first match when it writes to /dev/null): "wall-seconds cpu-seconds".
measure() {
  local best="" run
  for _ in 1 2 3; do
    run=$( { TIMEFORMAT='%R %U %S'; time "$@" > out.txt; } 2>&1 )
    best=$(echo "$run" | awk -v b="$best" '{
      wall = $1; cpu = $2 + $3
      if (b == "") { print wall, cpu; exit }
      split(b, old, " ")
      if (wall < old[1]) old[1] = wall
      if (cpu < old[2]) old[2] = cpu
      print old[1], old[2] }')
  done
  echo "$best"
}

# The two lines, then one key per page (a space goes on at every "-more-").
write_input() { # text options
  { printf '%s\n%s\n' "$1" "$2"; head -c $((lines / 24 + 100)) /dev/zero | tr '\0' ' '; } > input.txt
}
run_search() { "$heraldo" search < input.txt; }
run_grep() { grep -c -i -- "$1" ALLFILES.TXT; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }'; }

echo "best of 3; wall = elapsed seconds, cpu = user + system seconds"
printf '%-16s %7s %7s %7s %7s %7s %7s %7s %7s\n' text options hits \
  "s wall" "s cpu" "g wall" "g cpu" "x wall" "x cpu"
for spec in "doom|" "sysop offline|" "doom|w" "zip|d" "os/2|i"; do
  text=${spec%%|*}
  options=${spec#*|}
  write_input "$text" "$options"
  read -r s_wall s_cpu <<< "$(measure run_search)"
  hits=$(grep -a -o '[0-9]* Files\? found by Heraldo' RESULT.TXT | cut -d' ' -f1 || true)
  read -r g_wall g_cpu <<< "$(measure run_grep "$text")"
  printf '%-16s %7s %7s %7s %7s %7s %7s %7s %7s\n' "\"$text\"" "${options:--}" "${hits:-0}" \
    "$s_wall" "$s_cpu" "$g_wall" "$g_cpu" "$(ratio "$s_wall" "$g_wall")" "$(ratio "$s_cpu" "$g_cpu")"
done
