#!/usr/bin/env bash
# Golden-file test: heraldo init, announce (with a stand-in heraldow that
# keeps the hand-off file) and filelist on the fixture board in board/, with
# the clock and the MSGID seed pinned, compared byte for byte with expected/.
#
#   tests/golden/run.sh BUILD_DIR            compare
#   tests/golden/run.sh BUILD_DIR --update   write expected/ anew (check the
#                                            diff before committing it)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
update=${2:-}

export TZ=UTC
export HERALDO_FIXED_NOW="2026-06-15 12:00:00"
export HERALDO_FIXED_SEED=4242
work=$(mktemp -d "${TMPDIR:-/tmp}/heraldo-golden-XXXXXX")
trap 'rm -rf "$work"' EXIT

# heraldo runs the heraldow beside it: a copy of heraldo next to a stand-in
# that keeps the hand-off file and succeeds.
mkdir -p "$work/bin" "$work/out"
cp "$build/heraldo" "$work/bin/heraldo"
cat > "$work/bin/heraldow" <<STANDIN
#!/bin/sh
cp "\$1" "$work/out/handoff.bin"
STANDIN
chmod +x "$work/bin/heraldow"

# The fixture board; file dates are absolute or days before the pinned day.
board=$work/board
cp -r "$here/board" "$board"
find "$board" -exec touch -d "2026-06-01 12:00 UTC" {} +
make_files() {
  grep -v '^#' "$1" | while read -r path size date; do
    [ -n "$path" ] || continue
    mkdir -p "$(dirname "$board/$path")"
    truncate -s "$size" "$board/$path"
    case $date in
      -*) touch -d "2026-06-15 12:00 UTC ${date#-} days ago" "$board/$path" ;;
      *) touch -d "$date 12:00 UTC" "$board/$path" ;;
    esac
  done
}
make_files "$board/files.txt"
"$build/mksysfile" "$board/lora/areas.txt" "$board/lora/SYSFILE.DAT" >/dev/null
export HERALDO_DRIVE_C=$board
cd "$board"

# The elapsed-time line is the one thing that may differ between runs.
run() { "$work/bin/heraldo" "$1" | sed -E 's/^[0-9]+ seconds?\.$/N seconds./' > "$work/out/$1.out"; }
# check only reads: on the board as laid out, then with faults a new sysop
# meets added to a copy of its configuration; paths shown without $board.
check() {
  set +e
  "$work/bin/heraldo" check | sed -E -e 's/^[0-9]+ seconds?\.$/N seconds./' -e "s|$board|<board>|g" > "$work/out/$1"
  local status=${PIPESTATUS[0]}
  set -e
  echo "status $status" >> "$work/out/$1"
}
check check.out
cp HERALDO.CFG "$work/HERALDO.CFG"
printf 'AnnounceTo 2 3\r\n  Group 4\r\nMinLevel Foo\r\nSysop\tJan Sysop\r\nGroupListName C:\\NOLISTS\\GAMES.TXT\r\n' >> HERALDO.CFG
check check-broken.out
cp "$work/HERALDO.CFG" HERALDO.CFG
run init
cp heraldo/FILEBASE.* "$work/out/"
make_files "$here/arrivals/files.txt"
for area in utils games; do cat "$here/arrivals/files/$area/FILES.BBS" >> "files/$area/FILES.BBS"; done
run announce
run filelist
cp lists/* "$work/out/"

if [ "$update" = --update ]; then
  rm -rf "$here/expected"
  cp -r "$work/out" "$here/expected"
  echo "golden: expected/ written anew ($(ls "$here/expected" | wc -l) files)"
  exit 0
fi
if diff -r "$here/expected" "$work/out" > "$work/diff.txt"; then
  echo "golden: $(ls "$here/expected" | wc -l) files as expected"
else
  head -n 60 "$work/diff.txt"
  echo "golden: outputs differ from tests/golden/expected (after an intended change:"
  echo "  tests/golden/run.sh build --update, and check the diff before committing it)"
  exit 1
fi
