#!/usr/bin/env bash
# What a deleted message costs an append to a large JAM base: with one
# message deleted, ActiveMsgs no longer equals the index records, so heraldow
# counts the messages through (to repair a count a killed writer left short);
# it does so once per run. Prints the time of storing a batch into the same
# base without and with one deleted message.
#
# usage: bench/jam_deleted_append_bench.sh [MESSAGES [BATCH]]
#   defaults: a base of 100000 messages, a batch of 50.
#   BUILD_DIR (default build) holds heraldow; it is built there when missing.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"

messages="${1:-100000}"
batch="${2:-50}"
build_heraldow
make_work jam-deleted-bench
cd "$work"

python3 "$root/bench/make_jam.py" orig "$messages" 200
python3 "$root/bench/make_handoff.py" batch.bin "$batch" 200 '!base'
for deleted in 0 1; do
  for ext in jhr jdt jdx jlr; do cp "orig.$ext" "base.$ext"; done
  if [ "$deleted" = 1 ]; then
    # The first message marked Deleted, and ActiveMsgs one lower, as a
    # reader deleting it leaves the base.
    python3 - <<'PY'
import struct
with open("base.jhr", "r+b") as f:
    f.seek(1024 + 52); attribute = struct.unpack("<I", f.read(4))[0]
    f.seek(1024 + 52); f.write(struct.pack("<I", attribute | 0x80000000))
    f.seek(12); active = struct.unpack("<I", f.read(4))[0]
    f.seek(12); f.write(struct.pack("<I", active - 1))
PY
  fi
  t0=$(now)
  "$build/heraldow" batch.bin >/dev/null
  t1=$(now)
  awk -v d="$deleted" -v s="$messages" -v a="$t0" -v b="$t1" -v n="$batch" \
    'BEGIN { printf "base of %d messages, %d deleted: %d messages stored in %8.1f ms\n", s, d, n, (b - a) / 1e6 }'
done
