#!/usr/bin/env bash
# Times heraldow storing 1,000 announcements in a Squish base, a JAM base and
# a *.MSG area, beside writing the same hand-off bytes to one plain file, and prints
# the figures and the ratios.
#
# usage: bench/msgbase_bench.sh [COUNT [TEXT_BYTES]]
#   BUILD_DIR (default build) holds heraldow; it is built there when missing.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"

count="${1:-1000}"
text_bytes="${2:-2000}"
build_heraldow
make_work msgbase-bench
mkdir "$work/sq"
python3 "$root/bench/make_handoff.py" "$work/squish.bin" "$count" "$text_bytes" '$sq/base'
python3 "$root/bench/make_handoff.py" "$work/msg.bin" "$count" "$text_bytes" 'msgs'
python3 "$root/bench/make_handoff.py" "$work/jam.bin" "$count" "$text_bytes" '!sq/echo'

div() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

cd "$work"
t0=$(now); "$build/heraldow" squish.bin >/dev/null; t1=$(now)
"$build/heraldow" msg.bin >/dev/null; t2=$(now)
cat squish.bin >plain.out; t3=$(now)
cat squish.bin >plain-synced.out; sync plain-synced.out; t4=$(now)
"$build/heraldow" jam.bin >/dev/null; t5=$(now)

squish_ms=$(ms "$t0" "$t1")
msg_ms=$(ms "$t1" "$t2")
plain_ms=$(ms "$t2" "$t3")
synced_ms=$(ms "$t3" "$t4")
jam_ms=$(ms "$t4" "$t5")
bytes=$(stat -c %s squish.bin)
stored=$(ls msgs | wc -l)

printf 'messages:                %d of %d text bytes (%d hand-off bytes); %d *.MSG files\n' \
  "$count" "$text_bytes" "$bytes" "$stored"
printf 'Squish base:             %8.1f ms  (%.2f ms per message)\n' "$squish_ms" \
  "$(div "$squish_ms" "$count")"
printf 'JAM base:                %8.1f ms  (%.2f ms per message)\n' "$jam_ms" \
  "$(div "$jam_ms" "$count")"
printf '*.MSG area:              %8.1f ms  (%.2f ms per message)\n' "$msg_ms" \
  "$(div "$msg_ms" "$count")"
printf 'plain file:              %8.1f ms\n' "$plain_ms"
printf 'plain file + one sync:   %8.1f ms\n' "$synced_ms"
printf 'ratio Squish / plain:    %8.1f   (/ synced plain: %.1f)\n' \
  "$(div "$squish_ms" "$plain_ms")" "$(div "$squish_ms" "$synced_ms")"
printf 'ratio JAM / plain:       %8.1f   (/ synced plain: %.1f)\n' \
  "$(div "$jam_ms" "$plain_ms")" "$(div "$jam_ms" "$synced_ms")"
printf 'ratio *.MSG / plain:     %8.1f   (/ synced plain: %.1f)\n' \
  "$(div "$msg_ms" "$plain_ms")" "$(div "$msg_ms" "$synced_ms")"
