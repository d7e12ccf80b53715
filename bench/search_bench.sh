#!/usr/bin/env bash
# Benchmark of heraldo search: searches a generated all-files list of at
# least 500,000 lines, with the pager fed by a stream of keys, and prints its
# time beside `grep -c -i` for the same text on the same file, as a ratio.
#
# Usage: bench/search_bench.sh [BUILD_DIR] [MIN_LINES]   (default: build 500000)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
min_lines=${2:-500000}
heraldo="$root/$build/heraldo"
[ -x "$heraldo" ] || { echo "no $heraldo: build first (cmake -S . -B $build && cmake --build $build)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/heraldo-search-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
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

# Best of three wall-clock times of a command, in seconds.
best_of_3() {
  local best="" start end
  for _ in 1 2 3; do
    start=$EPOCHREALTIME; "$@" > /dev/null; end=$EPOCHREALTIME
    best=$(awk -v s="$start" -v e="$end" -v b="$best" \
      'BEGIN { t = e - s; if (b == "" || t < b) b = t; printf "%.3f", b }')
  done
  echo "$best"
}

# One key per page is enough; a space goes on at every "-more-".
keys_file() { # text options
  { printf '%s\n%s\n' "$1" "$2"; head -c $((lines / 24 + 100)) /dev/zero | tr '\0' ' '; } > input.txt
}
run_search() { "$heraldo" search < input.txt; }
run_grep() { grep -c -i -- "$1" ALLFILES.TXT; }

printf '%-22s %8s %10s %9s %9s %7s\n' "text" "options" "hits" "search s" "grep s" "ratio"
for spec in "doom|" "sysop offline|" "doom|w" "zip|d"; do
  text=${spec%%|*}
  options=${spec#*|}
  keys_file "$text" "$options"
  t_search=$(best_of_3 run_search)
  hits=$(grep -a -o '[0-9]* Files\? found by Heraldo' RESULT.TXT | cut -d' ' -f1 || true)
  t_grep=$(best_of_3 run_grep "$text")
  printf '%-22s %8s %10s %9s %9s %7s\n' "\"$text\"" "${options:--}" "${hits:-0}" \
    "$t_search" "$t_grep" "$(awk -v a="$t_search" -v b="$t_grep" 'BEGIN { printf "%.2f", a / b }')"
done
