#!/usr/bin/env bash
# Shows that storing into a JAM base costs the same whatever the base
# already holds: times heraldow appending the same batch to an empty base
# and to bases already holding many messages, and prints ms per message.
#
# usage: bench/jam_append_bench.sh [BATCH [TEXT_BYTES [SIZES...]]]
#   defaults: 300 messages of 1000 bytes, into bases of 0 10000 50000 messages.
#   BUILD_DIR (default build) holds heraldow; it is built there when missing.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"

batch="${1:-300}"
text_bytes="${2:-1000}"
shift $(( $# > 2 ? 2 : $# ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(0 10000 50000)
build_heraldow
make_work jam-append-bench
cd "$work"

python3 "$root/bench/make_handoff.py" batch.bin "$batch" "$text_bytes" '!echo'
printf 'batch: %d messages of %d text bytes\n' "$batch" "$text_bytes"
for size in "${sizes[@]}"; do
  rm -f echo.j*
  if [ "$size" -gt 0 ]; then
    python3 "$root/bench/make_handoff.py" fill.bin "$size" 200 '!echo'
    "$build/heraldow" fill.bin >/dev/null
  fi
  t0=$(now)
  "$build/heraldow" batch.bin >/dev/null
  t1=$(now)
  awk -v s="$size" -v a="$t0" -v b="$t1" -v n="$batch" \
    'BEGIN { printf "base holding %6d messages: %8.1f ms, %.3f ms per message\n", s, (b - a) / 1e6, (b - a) / 1e6 / n }'
done
