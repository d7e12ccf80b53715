#!/usr/bin/env bash
# What the announce commit costs: `heraldo announce` (with the heraldow built
# beside it) on a board of 60 areas of 1,000 known files each, with 200 new
# described files in every area (12,000 new files), announced into a *.MSG
# area and a Squish base. Every run starts from the same state (snapshots
# and message areas copied back). With a second build directory, the same
# runs of that build are timed beside it and the ratio printed, e.g. to
# weigh the syncs of the queue commit against a build without them.
#
# usage: bench/announce_commit_bench.sh [BUILD_DIR] [OTHER_BUILD_DIR]
# AREAS, FILES, RUNS (default 60, 1000, 5; the best run counts). The board is
# made under TMPDIR (default /tmp): put it on the disk the board lives on,
# as syncs cost nothing on tmpfs.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
cd "$root"
build=${1:-build}
other=${2:-}
areas=${AREAS:-60}
files=${FILES:-1000}
runs=${RUNS:-5}
for dir in "$build" $other; do
  require_build "$dir" heraldo heraldow
done

make_work commit-bench
board=$work/board
python3 "$root/bench/make_board.py" create "$board" "$areas" "$files" > /dev/null
mkdir -p "$board/sq"
sed -i 's|^Area msg$|Area msg\nArea $sq/base|' "$board/HERALDO.CFG"
(cd "$board" && "$(absolute "$build")/heraldo" init > /dev/null)
added=$(python3 "$root/bench/make_board.py" add-new "$board" 20)
cp -a "$board/fb" "$work/fb.start"

# Best wall time of RUNS announce runs of one build, in milliseconds.
time_announce() {
  local bin=$work/bin-$1 best=""
  mkdir -p "$bin"
  cp "$(absolute "$2")/heraldo" "$(absolute "$2")/heraldow" "$bin/"
  for _ in $(seq "$runs"); do
    rm -rf "$board/fb" "$board/msg" "$board/sq"
    cp -a "$work/fb.start" "$board/fb"
    mkdir "$board/msg" "$board/sq"
    sync
    local start end
    start=$(now)
    (cd "$board" && "$bin/heraldo" announce > "$work/out.txt")
    end=$(now)
    local ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  grep -q "Written announce message" "$work/out.txt" || { echo "announce stored nothing:"; cat "$work/out.txt"; exit 1; }
  echo "$best"
}

echo "board: $areas areas of $files files, $added new files, a *.MSG area and a Squish base (best of $runs)"
mine=$(time_announce mine "$build")
printf '%-40s %8s ms\n' "announce, $build" "$mine"
if [ -n "$other" ]; then
  theirs=$(time_announce other "$other")
  printf '%-40s %8s ms\n' "announce, $other" "$theirs"
  awk -v a="$mine" -v b="$theirs" 'BEGIN { printf "%-40s %8.2f\n", "ratio", a / b }'
fi
