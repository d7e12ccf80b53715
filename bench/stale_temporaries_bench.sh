#!/usr/bin/env bash
# What removing a killed run's temporaries costs, and what it gives back:
# `heraldo filelist` on a board of AREAS areas of FILES files, once clean and
# once with LEFT temporary files (sparse, 2.3 MB each as a killed filelist's
# lists were) beside the lists and in FilebaseDir, plus as many files of
# similar names that are not ours. Prints the best wall time of RUNS runs of
# each, the temporaries left after the run, and the similar names kept.
#
# usage: bench/stale_temporaries_bench.sh [BUILD_DIR]
# AREAS, FILES, LEFT, RUNS (default 20, 500, 261, 3).
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
cd "$root"
build=${1:-build}
areas=${AREAS:-20}
files=${FILES:-500}
left=${LEFT:-261}
runs=${RUNS:-3}
require_build "$build" heraldo
build=$(absolute "$build")

make_work stale-bench
board=$work/board
python3 "$root/bench/make_board.py" create "$board" "$areas" "$files" > /dev/null
(cd "$board" && "$build/heraldo" init > /dev/null)

# LEFT temporaries of our form and LEFT names that only look alike.
litter() {
  python3 - "$board" "$left" <<'PY'
import os, random, string, sys
board, left = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
alphabet = string.digits + string.ascii_lowercase
for i in range(left):
    where = board if i % 2 else os.path.join(board, "fb")
    ours = os.path.join(where, ".heraldo-" + "".join(rng.choice(alphabet) for _ in range(12)) + ".tmp")
    with open(ours, "wb") as f:
        f.truncate(2_300_000)
    with open(os.path.join(board, "heraldo-%012d.tmp" % i), "wb") as f:
        f.write(b"the sysop's")
PY
}

best_ms() {  # best wall time of $runs filelist runs; litters first when $1 is "litter"
  local best=
  for _ in $(seq "$runs"); do
    [ "$1" = litter ] && litter
    local t0 t1
    t0=$(now)
    (cd "$board" && "$build/heraldo" filelist > /dev/null)
    t1=$(now)
    local ms=$(((t1 - t0) / 1000000))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

clean=$(best_ms clean)
littered=$(best_ms litter)
remaining=$(find "$board" -name '.heraldo-*.tmp' | wc -l)
kept=$(find "$board" -maxdepth 1 -name 'heraldo-*.tmp' | wc -l)
echo "areas $areas, files per area $files, temporaries left per run $left ($((left * 23 / 10)) MB)"
echo "filelist, clean board:              ${clean} ms"
echo "filelist, after a killed run's files: ${littered} ms"
echo "temporaries left after the runs:    $remaining"
echo "similar names kept:                 $kept"
