#!/usr/bin/env bash
# What the announcement queue and the tosser's list cost, in time and peak
# memory (the largest resident size of heraldo or the heraldow it ran):
#   1. `heraldo announce` that lists its areas in an EchoTossLog of LOG_MB
#      megabytes (default 66) the tosser has not emptied;
#   2. ITEMS announcements (default 400) made to wait one by one (heraldow
#      failing): the time to build them up, then one run with all of them
#      waiting, then the run that delivers them all with the real heraldow.
#
# usage: bench/queue_bench.sh [BUILD_DIR]
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
cd "$root"
build=${1:-build}
log_mb=${LOG_MB:-66}
items=${ITEMS:-400}
require_build "$build" heraldo heraldow
build=$(absolute "$build")

make_work queue-bench
board=$work/board

# Runs a command in the board; prints its wall time, peak memory and status.
measure() {
  (cd "$board" && python3 - "$@" <<'EOF'
import resource, subprocess, sys, time
start = time.monotonic()
status = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
wall = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"{wall:.2f} s, peak RSS {peak:.1f} MB, status {status}")
EOF
  )
}

python3 "$root/bench/make_board.py" create "$board" 4 100 > /dev/null
sed -i 's|^Area msg$|Area msg\nTag BENCH.FILES\nEchoTossLog echotoss.log|' "$board/HERALDO.CFG"
mkdir -p "$work/real" "$work/failing"
cp "$build/heraldo" "$build/heraldow" "$work/real/"
cp "$build/heraldo" "$work/failing/"
printf '#!/bin/sh\nexit 1\n' > "$work/failing/heraldow"
chmod +x "$work/failing/heraldow"
(cd "$board" && "$work/real/heraldo" init > /dev/null)

# 1. A long tosser's list.
python3 - "$board/echotoss.log" "$log_mb" <<'EOF'
import sys
path, megabytes = sys.argv[1], int(sys.argv[2])
line_count = megabytes * 1024 * 1024 // 16
with open(path, "w") as f:
    for start in range(0, line_count, 65536):
        f.write("".join("AREA.%010d\n" % n for n in range(start, min(start + 65536, line_count))))
EOF
python3 "$root/bench/make_board.py" add-new "$board" 5 > /dev/null
echo "announce, EchoTossLog of $(( $(stat -c %s "$board/echotoss.log") / 1048576 )) MB: $(measure "$work/real/heraldo" announce)"
: > "$board/echotoss.log"

# 2. A long queue, one new file and one waiting item per run.
arrive() {
  printf 'Q%06d.ZIP   Queue bench file %d\r\n' "$1" "$1" >> "$board/files/a0001/FILES.BBS"
  head -c 1000 /dev/zero > "$board/files/a0001/Q$(printf %06d "$1").ZIP"
}
start=$(date +%s.%N)
for i in $(seq "$items"); do
  arrive "$i"
  (cd "$board" && "$work/failing/heraldo" announce > /dev/null) || true
done
end=$(date +%s.%N)
waiting=$(ls "$board/fb" | grep -c '^QUEUED\.[0-9]*$' || true)
echo "building up $waiting waiting items, one run each: $(python3 -c "print(f'{$end - $start:.1f} s')")"
arrive $((items + 1))
echo "announce with $waiting items waiting (heraldow failing): $(measure "$work/failing/heraldo" announce)"
echo "announce delivering all of them: $(measure "$work/real/heraldo" announce)"
