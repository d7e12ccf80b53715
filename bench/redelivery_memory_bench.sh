#!/usr/bin/env bash
# Peak memory of heraldow repeating a delivery (--skip-stored) into a large
# base of each kind: it looks for the MSGIDs it is about to store while it
# reads the base one message at a time, so its memory should stay that of
# one message, whatever the base holds. Prints heraldow's peak resident set
# size per kind, and the wall time of the run.
#
# usage: bench/redelivery_memory_bench.sh [MESSAGES [TEXT_BYTES [BATCH]]]
#   defaults: bases of 100000 messages of 2000 text bytes, a hand-off file
#   of 20 messages (all but the first already in the base).
#   BUILD_DIR (default build) holds heraldow; it is built there when missing.
#   KINDS (default "squish jam msg") picks the kinds.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"

messages="${1:-100000}"
text_bytes="${2:-2000}"
batch="${3:-20}"
kinds="${KINDS:-squish jam msg}"
build_heraldow
make_work redelivery-bench
cd "$work"

# A *.MSG area of COUNT messages, MSGIDs as the other base builders give them.
make_msg_area() {
  python3 - "$1" "$2" "$3" <<'PY'
import os, struct, sys
directory, count, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
os.makedirs(directory, exist_ok=True)
def field(text, width):
    data = text.encode("cp437")[: width - 1]
    return data + b"\0" * (width - len(data))
line = ("A file of an announcement ".ljust(78, ".") + "\r").encode()
body = (line * (size // len(line) + 1))[:size]
for k in range(1, count + 1):
    header = (field("Joe Sysop", 36) + field("All", 36) + field("New files %d" % k, 72)
              + field("07 Mar 95  14:05:09", 20) + b"\0" * 26)
    control = ("\x01MSGID: 2:244/1234 %08x\r\x01PID: Heraldo/2 v0.28b\r" % k).encode()
    with open(os.path.join(directory, "%d.msg" % (k + 1)), "wb") as f:
        f.write(header + control + body + b"\0")
PY
}

# The hand-off file: message i (from 0) has MSGID i, as base message i
# has, so all but message 0 are in the base already.
peak() {  # area path; prints "peak RSS, wall time"
  local path="$1"
  python3 "$root/bench/make_handoff.py" handoff.bin "$batch" "$text_bytes" "$path"
  /usr/bin/time -f '%M %e' -o time.txt "$build/heraldow" --skip-stored handoff.bin >out.txt 2>err.txt || {
    echo "heraldow failed:"; cat out.txt err.txt; return 1; }
  read -r kb seconds <time.txt
  printf '%-7s base of %6d messages: peak RSS %7.1f MB, %5.2f s (%d stored, %d already there)\n' \
    "$kind" "$messages" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$seconds" \
    "$(grep -c 'Written' out.txt || true)" "$(grep -c 'already' out.txt || true)"
}

printf 'bases of %d messages of %d text bytes; a re-delivery of %d messages\n' \
  "$messages" "$text_bytes" "$batch"
for kind in $kinds; do
  case "$kind" in
    squish) python3 "$root/bench/make_squish.py" base "$messages" "$text_bytes"; peak '$base' ;;
    jam)    python3 "$root/bench/make_jam.py" base "$messages" "$text_bytes"; peak '!base' ;;
    msg)    make_msg_area base "$messages" "$text_bytes"; peak 'base' ;;
  esac
  rm -rf base base.*
done
