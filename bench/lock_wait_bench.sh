#!/usr/bin/env bash
# How long heraldow waits for a Squish or JAM base that another program
# keeps locked (a record lock on the first byte of the .sqd or .jhr, as
# tossers take it) before it gives up on the message: prints the wall time
# of a heraldow run storing one message into each kind of locked base.
#
# usage: bench/lock_wait_bench.sh
#   BUILD_DIR (default build) holds heraldow; it is built there when missing.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"

build_heraldow
make_work lock-wait-bench
holder=""
# The stand-in tosser still holding its lock goes before the work directory.
before_cleanup() { [ -z "$holder" ] || kill "$holder" 2>/dev/null || true; }
cd "$work"

for kind in '$sq' '!jam'; do
  # A base with one message, then locked by a stand-in tosser.
  python3 "$root/bench/make_handoff.py" one.bin 1 100 "$kind"
  "$build/heraldow" one.bin >/dev/null
  lockfile=$([ "$kind" = '$sq' ] && echo sq.sqd || echo jam.jhr)
  python3 - "$lockfile" <<'PY' &
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 0)
open("locked", "w").close()
time.sleep(120)
PY
  holder=$!
  while [ ! -e locked ]; do sleep 0.05; done
  start=$(now)
  status=0
  "$build/heraldow" one.bin >/dev/null 2>err.txt || status=$?
  end=$(now)
  kill "$holder"; wait "$holder" 2>/dev/null || true; holder=""; rm -f locked
  awk -v k="$kind" -v a="$start" -v b="$end" -v s="$status" -v e="$(cat err.txt)" \
    'BEGIN { printf "%-5s base locked by another program: heraldow gave up after %5.2f s (status %d: %s)\n", k, (b - a) / 1e9, s, e }'
done
