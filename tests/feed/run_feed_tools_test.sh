#!/usr/bin/env bash
# The feed of new files read by real tools: heraldo filelist writes the
# feed of the sample board (with and without WebBaseUrl) and of a board
# whose texts try to break it; the distribution's feedparser must read each
# without error (check_feed.py) and jing must find each valid against the
# RELAX NG schema of RFC 4287 (atom.rnc). Exits 77 (skipped) when jing or
# feedparser is missing (apt-get install jing python3-feedparser).
#
# Usage: run_feed_tools_test.sh <build dir>   (KEEP=1 keeps the boards and feeds)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "$1" && pwd)

# Debian's feedparser belongs to the distribution's python3.
python=/usr/bin/python3
if ! command -v jing >/dev/null || ! "$python" -c 'import feedparser' 2>/dev/null; then
  echo "skipped: needs jing and feedparser (apt-get install jing python3-feedparser)"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/heraldo-feed-XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
failed=0

# Lays out the sample board in $work/$1 with the extra HERALDO.CFG lines $2.
sample_board() {
  mkdir "$work/$1"
  "$root/scripts/sample-board" "$bin" "$work/$1" >/dev/null
  printf '%b' "$2" >> "$work/$1/HERALDO.CFG"
}

filelist() {
  (cd "$work/$1" && HERALDO_DRIVE_C="$work/$1" "$bin/heraldo" filelist >/dev/null)
}

# Checks the feed $work/$1/lists/NEW.XML: its entries ($2) and the texts
# that must come back.
check() {
  local board=$1 entries=$2
  shift 2
  local feed="$work/$board/lists/NEW.XML"
  if ! jing -c "$here/atom.rnc" "$feed"; then
    echo "FAIL: $board: the feed is not valid Atom"
    failed=1
  fi
  if ! "$python" "$here/check_feed.py" "$feed" "$entries" "$@"; then
    echo "FAIL: $board: feedparser"
    failed=1
  fi
}

# The sample board has three files of the last 30 days; a feed of two is
# cut.
sample_board site 'FeedName C:\\LISTS\\NEW.XML\nWebBaseUrl https://bbs.example.org/files\n'
filelist site
check site 3
sample_board plain 'FeedName C:\\LISTS\\NEW.XML\nFeedLength 2\n'
filelist plain
check plain 2

# Markup, entities, the end of a CDATA section, code page 437 and every
# control byte in the area's description, and in a file's description and
# its continuation line (there but line feed and carriage return, which end
# a line of FILES.BBS, and Ctrl-Z, which ends it; a NUL ends a description).
sample_board hostile 'FeedName C:\\LISTS\\NEW.XML\nWebBaseUrl https://bbs.example.org/files\n'
"$python" - "$work/hostile/lora/SYSFILE.DAT" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
text = b"<b>Utils</b> & ]]> \x81ber " + bytes(range(1, 32)) + b"\x7f"
data[0:70] = text + bytes(70 - len(text))  # the first area's description
open(path, "wb").write(data)
PY
controls=$(printf '\001\002\003\004\005\006\007\010\t\013\014\016\017\020\021\022\023\024\025\026\027\030\031\033\034\035\036\037\177')
printf 'LIST92.ZIP [ 3] <script>alert(1)</script> & &amp; ]]> "q" %s\r\n | \263 <![CDATA[ x ]]> %s\r\nREADME.1ST [ 0] \000 nul\r\n' \
  "$controls" "$controls" > "$work/hostile/files/utils/FILES.BBS"
filelist hostile
check hostile 3 '<script>alert(1)</script> & &amp; ]]> "q" ' '<b>Utils</b> & ]]> über' '│ <![CDATA[ x ]]>'

exit $failed
