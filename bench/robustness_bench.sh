#!/usr/bin/env bash
# How `heraldo announce` stands up to what a careless or unlucky sysop does
# to a board, over repeated trials on small boards made under TMPDIR. Prints
# figures; it is no test and fails on nothing.
#
#   1. lock removed: while a run holds the board, HERALDO.LCK is deleted (odd
#      trials) or replaced by a new empty file (even trials), and a second
#      run starts at once. Files announced twice or lost, counted in a *.MSG
#      area and a Squish base.
#   2. areas changed while items wait: delivery fails (heraldow cannot be
#      found), then an Area line is inserted before the others, or one is
#      removed; the next runs have heraldow again. Whether every file reaches
#      its own area once, and what the runs said.
#   3. random kills: `announce` killed with SIGKILL after a random delay
#      (the process group in even trials, heraldo alone in odd ones), then a
#      clean run. Files announced twice or lost, and trials after which a tag
#      of an area that received messages is missing from EchoTossLog.
#
# usage: bench/robustness_bench.sh [BUILD_DIR]   (default build; it needs
# heraldo, heraldow and msgdump). LOCK_TRIALS (20), KILL_TRIALS (100, at
# most 100), FILES (files per area and trial, 40, at most 100), SEED (1).
set -uo pipefail
. "$(dirname "$0")/bench_common.sh"
cd "$root"
build=$(absolute "${1:-build}")
require_build "$build" heraldo heraldow msgdump
lock_trials=${LOCK_TRIALS:-20}
kill_trials=${KILL_TRIALS:-100}
files=${FILES:-40}
seed=${SEED:-1}
[ "$kill_trials" -le 100 ] && [ "$files" -le 100 ] || { echo "KILL_TRIALS and FILES: 100 at most"; exit 1; }

make_work robustness
started=()  # background runs of this script, ended before the work goes
before_cleanup() {
  for pid in "${started[@]}"; do kill -KILL -- "-$pid" 2>/dev/null; kill -KILL "$pid" 2>/dev/null; done
  wait 2>/dev/null
}

# heraldo alone, where it finds no heraldow (not beside it, not on PATH).
mkdir -p "$work/no-heraldow"
cp "$build/heraldo" "$work/no-heraldow/heraldo"

# Boards: areas from bench/make_board.py's SYSFILE.DAT records; batches of
# new described 8.3 files named <tag>A<area>F<nn>.ZIP, each batch's
# FILES.BBS describing that batch only (earlier ones are known from the
# snapshots); counts of the entries stored in message bases.
cat > "$work/board.py" <<'EOF'
import os, re, struct, subprocess, sys
sys.path.insert(0, os.environ["BENCH_DIR"])
from make_board import sysfile_record

def areas_of(board):
    return sorted(int(d[1:]) for d in os.listdir(os.path.join(board, "files")))

def main(argv):
    cmd, board = argv[1], argv[2]
    if cmd == "sysfile":  # one area per argument, the argument its group
        records = []
        for n, group in enumerate(argv[3:], 1):
            directory = os.path.join(board, "files", "a%d" % n)
            os.makedirs(directory, exist_ok=True)
            record = bytearray(sysfile_record(n, directory + "/"))
            struct.pack_into("<h", record, 203, int(group))
            records.append(bytes(record))
        os.makedirs(os.path.join(board, "lora"), exist_ok=True)
        with open(os.path.join(board, "lora", "SYSFILE.DAT"), "wb") as f:
            f.write(b"".join(records))
    elif cmd == "batch":  # tag files: prints the names, one a line
        tag, count = argv[3], int(argv[4])
        for n in areas_of(board):
            directory = os.path.join(board, "files", "a%d" % n)
            lines = []
            for i in range(count):
                name = "%sA%dF%02d.ZIP" % (tag, n, i)
                with open(os.path.join(directory, name), "wb") as f:
                    f.write(b"x" * (100 + i))
                lines.append("%s  File %s of the robustness bench\r\n" % (name, name))
                print(name)
            with open(os.path.join(directory, "FILES.BBS"), "w", newline="") as f:
                f.write("".join(lines))
    elif cmd == "count":  # msgdump names-file base...: "lost doubled" per base, then in all
        msgdump, names = argv[3], [l.strip() for l in open(argv[4]) if l.strip()]
        pattern = re.compile(r"^(\S+) ", re.M)
        for base in argv[5:]:
            seen = {}
            if os.path.exists(base) or os.path.exists(base + ".sqd"):
                dump = subprocess.run([msgdump, base], capture_output=True, text=True, errors="replace").stdout
                for m in pattern.finditer(dump):
                    seen[m.group(1)] = seen.get(m.group(1), 0) + 1
            lost = sum(1 for n in names if seen.get(n, 0) == 0)
            doubled = sum(seen.get(n, 0) - 1 for n in names if seen.get(n, 0) > 1)
            print(lost, doubled)

main(sys.argv)
EOF
export BENCH_DIR="$root/bench"
board_py() { python3 "$work/board.py" "$@"; }
# Prints "lost doubled" for each base: the names in $1 expected once in each.
count_in() { local names=$1; shift; board_py count x "$build/msgdump" "$names" "$@"; }

config() {  # board, then the lines after the system ones
  local board=$1; shift
  { printf 'Address 2:245/100\nSysop Bench Sysop\nTo All\nOrigin The Robustness Bench\n'
    printf 'LoraDir lora\nFilebaseDir fb\n'
    printf '%s\n' "$@"; } > "$board/HERALDO.CFG"
}

new_board() {  # dir, groups of the areas
  local board=$1; shift
  mkdir -p "$board/fb" "$board/msg" "$board/sq"
  board_py sysfile "$board" "$@"
}

run_in() { local board=$1; shift; (cd "$board" && exec "$@"); }
# Still running: not ended, nor ended and not yet waited for (a zombie).
alive() { local _p _c state; { read -r _p _c state _ < "/proc/$1/stat"; } 2>/dev/null && [ "$state" != Z ]; }
now_us() { echo $(( $(now) / 1000 )); }
# A random delay in seconds, uniform in [low, high) microseconds.
delay() { awk -v s="$1" -v lo="$2" -v hi="$3" 'BEGIN { srand(s); printf "%.6f", (lo + rand() * (hi - lo)) / 1e6 }'; }

echo "robustness bench: $build, $files files per area and trial, seed $seed"
echo

# --- 1. the lock removed mid-run ---------------------------------------------
# Even trials: the first run is held in its delivery by a heraldow stand-in
# (beside a copy of heraldo, where heraldo looks first) while the lock file
# is cleaned up, and released half a second after the second run started.
# Odd trials: the cleanup comes at a random moment of an unhindered run.
board=$work/lock
new_board "$board" 1 1 1 1
config "$board" "Area msg" "Area \$sq/base" "Subject New files" "Group 1"
mkdir -p "$work/held-bin"
cp "$build/heraldo" "$work/held-bin/heraldo"
cat > "$work/held-bin/heraldow" <<EOF
#!/bin/sh
PATH=/usr/bin:/bin
if [ -e '$work/hold' ] && mkdir '$work/held' 2>/dev/null; then
  i=0
  while [ ! -e '$work/go' ] && [ \$i -lt 200 ]; do sleep 0.05; i=\$((i+1)); done
fi
exec '$build/heraldow' "\$@"
EOF
chmod +x "$work/held-bin/heraldow"
lock_run() { run_in "$board" env HERALDO_LOCK_WAIT=120 PATH=/nonexistent "$work/held-bin/heraldo" announce; }
run_in "$board" "$build/heraldo" init > /dev/null
board_py batch "$board" C00 "$files" > /dev/null
t0=$(now_us); lock_run > /dev/null; span=$(( $(now_us) - t0 ))
: > "$work/lock.names"
held_at_cleanup=0; second_busy=0; second_ok=0; first_failed=0
for trial in $(seq 0 $((lock_trials - 1))); do
  tag=$(printf 'L%02d' "$trial")
  board_py batch "$board" "$tag" "$files" >> "$work/lock.names"
  rm -rf "$work/hold" "$work/held" "$work/go"
  wait_for=$(delay $((seed * 1000 + trial)) 0 "$span")
  if [ $((trial % 2)) -eq 0 ]; then touch "$work/hold"; fi
  lock_run > "$work/lock.first" 2>&1 &
  first=$!; started+=("$first")
  if [ $((trial % 2)) -eq 0 ]; then
    for _ in $(seq 200); do { [ -e "$work/held" ] || ! alive "$first"; } && break; sleep 0.05; done
  else
    sleep "$wait_for"
  fi
  if alive "$first"; then held_at_cleanup=$((held_at_cleanup + 1)); fi
  rm -f "$board/fb/HERALDO.LCK"
  if [ $((trial % 4)) -lt 2 ]; then : > "$board/fb/HERALDO.LCK"; fi  # replaced, else deleted
  lock_run > "$work/lock.second" 2>&1 &
  second=$!; started+=("$second")
  sleep 0.5
  touch "$work/go"
  wait "$second"; second_status=$?
  wait "$first" || first_failed=$((first_failed + 1))
  if grep -q "Another heraldo run is working" "$work/lock.second"; then second_busy=$((second_busy + 1)); fi
  if [ "$second_status" -eq 0 ]; then second_ok=$((second_ok + 1)); fi
done
read -r lost_msg doubled_msg lost_sq doubled_sq < <(count_in "$work/lock.names" "$board/msg" "$board/sq/base" | tr '\n' ' ')
total=$(wc -l < "$work/lock.names")
echo "1. lock file deleted or replaced while a run holds the board, a second run started at once"
echo "   $lock_trials trials of $((4 * files)) new files ($total in all, each to a *.MSG area and a Squish base); an unhindered run takes about $((span / 1000)) ms"
echo "   first run still working at the cleanup: $held_at_cleanup of $lock_trials (every even trial is held in its delivery); first run ended with a status other than 0: $first_failed"
echo "   second run: ended with status 0: $second_ok, said the board is busy: $second_busy"
echo "   announced twice: $((doubled_msg + doubled_sq)) (*.MSG $doubled_msg, Squish $doubled_sq); lost: $((lost_msg + lost_sq)) (*.MSG $lost_msg, Squish $lost_sq)"
echo

# --- 2. Area lines changed while announcements wait --------------------------
# Area 1 (group 1) announces into a *.MSG area, area 2 (group 2) into a
# Squish base. The first run finds no heraldow, so its item waits.
area_board() {
  local board=$1
  new_board "$board" 1 2
  config "$board" "Area msg" "Tag AREA.MSG" "Area \$sq/base" "Tag AREA.SQ" \
    "Subject Area one" "Group 1" "AnnounceTo 1" "Subject Area two" "Group 2" "AnnounceTo 2"
  run_in "$board" "$build/heraldo" init > /dev/null
  board_py batch "$board" "$2" "$files" > "$board.names"
  grep 'A1F' "$board.names" > "$board.one"
  grep 'A2F' "$board.names" > "$board.two"
  run_in "$board" env PATH=/nonexistent "$work/no-heraldow/heraldo" announce > "$board.out0" 2>&1
  echo $?
}
says() {  # the lines of a run's output about the queue and the areas written, indented
  local pattern="queue|wait|aside|deliver|written|define|area"
  LC_ALL=C grep -a -i -E "$pattern" "$1" | LC_ALL=C grep -a -v -E "Files? announced \(total" |
    sed 's/^\xfe //; s/^/        /' | head -8 | grep . || echo "        (nothing about it)"
}
echo "2. Area lines changed while an announcement waits (heraldow not found on the first run)"

board=$work/inserted
status0=$(area_board "$board" I01)
mkdir -p "$board/new"
config "$board" "Area new" "Tag AREA.NEW" "Area msg" "Tag AREA.MSG" "Area \$sq/base" "Tag AREA.SQ" \
  "Subject Area one" "Group 1" "AnnounceTo 2" "Subject Area two" "Group 2" "AnnounceTo 3"
run_in "$board" "$build/heraldo" announce > "$board.out1" 2>&1; status1=$?
read -r one_msg_lost one_msg_doubled one_sq_lost one_sq_doubled < <(count_in "$board.one" "$board/msg" "$board/sq/base" | tr '\n' ' ')
read -r two_msg_lost two_msg_doubled two_sq_lost two_sq_doubled < <(count_in "$board.two" "$board/msg" "$board/sq/base" | tr '\n' ' ')
one=$(wc -l < "$board.one"); two=$(wc -l < "$board.two")
new_entries=$(count_in "$board.names" "$board/new" | awk -v n="$((one + two))" '{ print n - $1 }')
echo "   inserted before the others: first run status $status0, next run (heraldow found) status $status1"
echo "     area one's $one files in its *.MSG area: $((one - one_msg_lost)) once or more, $one_msg_doubled extra; in the Squish base: $((one - one_sq_lost))"
echo "     area two's $two files in its Squish base: $((two - two_sq_lost)) once or more, $two_sq_doubled extra; in the *.MSG area: $((two - two_msg_lost))"
echo "     files in the inserted area: $new_entries"
if [ $((one - one_msg_lost)) -eq "$one" ] && [ "$one_msg_doubled" -eq 0 ] && [ $((one - one_sq_lost)) -eq 0 ] &&
   [ $((two - two_sq_lost)) -eq "$two" ] && [ "$two_sq_doubled" -eq 0 ] && [ $((two - two_msg_lost)) -eq 0 ] &&
   [ "$new_entries" -eq 0 ]; then
  echo "     => every file reached its own area once"
else
  echo "     => NOT every file reached its own area once; the run said:"; says "$board.out1"
fi

board=$work/removed
status0=$(area_board "$board" R01)
config "$board" "Area \$sq/base" "Tag AREA.SQ" \
  "Subject Area one" "Group 1" "NoAnnounce" "Subject Area two" "Group 2" "AnnounceTo 1"
statuses=""
for run in 1 2 3; do
  run_in "$board" "$build/heraldo" announce > "$board.out$run" 2>&1
  statuses="$statuses $?"
done
read -r two_sq_lost two_sq_doubled < <(count_in "$board.two" "$board/sq/base")
read -r one_lost one_doubled one_sq_lost _ < <(count_in "$board.one" "$board/msg" "$board/sq/base" | tr '\n' ' ')
two=$(wc -l < "$board.two"); one=$(wc -l < "$board.one")
aside=$(cd "$board/fb" && ls -A | grep -v -i -E '^(FILEBASE\..*|HERALDO\.LCK|N?TEMP\.INF)$' | tr '\n' ' ')
echo "   the *.MSG area's line removed: first run status $status0, three runs after it (heraldow found) status$statuses"
echo "     area two's $two files in its Squish base: $((two - two_sq_lost)) once or more, $two_sq_doubled extra"
echo "     area one's $one files (their area gone): in the removed *.MSG area $((one - one_lost)), in the Squish base $((one - one_sq_lost))"
echo "     FilebaseDir holds besides the snapshots: ${aside:-nothing}; the first of the three runs said:"
says "$board.out1"
if [ $((two - two_sq_lost)) -eq "$two" ] && [ "$two_sq_doubled" -eq 0 ] && [ $((one - one_sq_lost)) -eq 0 ]; then
  echo "     => the area still defined got each of its files once"
else
  echo "     => the area still defined did NOT get each of its files once"
fi
echo

# --- 3. random kills ----------------------------------------------------------
# Four kinds of trial, in turn: a random moment of the whole run, the
# process group killed; the same, heraldo alone killed (heraldow goes on);
# a random moment once the announcement is queued (during its delivery),
# the group killed; the moment the queue item is removed (after delivery,
# before or while the tags are listed), the group killed.
board=$work/kill
new_board "$board" 1 1
config "$board" "Area msg" "Tag AREA.MSG" "Area \$sq/base" "Tag AREA.SQ" "EchoTossLog toss.log" \
  "Subject New files" "Group 1"
run_in "$board" "$build/heraldo" init > /dev/null
board_py batch "$board" C01 "$files" > /dev/null
t0=$(now_us); run_in "$board" "$build/heraldo" announce > /dev/null; span=$(( $(now_us) - t0 ))
queued() { compgen -G "$board/fb/QUEUED.*" > /dev/null; }
: > "$work/kill.names"
declare -A killed finished missing
kinds=("whole run, group" "whole run, heraldo alone" "during delivery, group" "item just removed, group")
for k in 0 1 2 3; do killed[$k]=0; finished[$k]=0; missing[$k]=0; done
clean_failed=0; queued_after=0
for trial in $(seq 0 $((kill_trials - 1))); do
  tag=$(printf 'K%02d' "$trial")
  kind=$((trial % 4))
  board_py batch "$board" "$tag" "$files" >> "$work/kill.names"
  rm -f "$board/toss.log"  # the tosser took the list of the last trial
  if [ "$kind" -eq 2 ]; then limit=$((span / 4)); else limit=$span; fi
  wait_for=$(delay $((seed * 7000 + trial)) 0 "$limit")
  (cd "$board" && exec setsid "$build/heraldo" announce > /dev/null 2>&1) &
  pid=$!; started+=("$pid")
  case $kind in
    2) until queued || ! alive "$pid"; do :; done; sleep "$wait_for" ;;
    3) until queued || ! alive "$pid"; do :; done
       while queued && alive "$pid"; do :; done ;;
    *) sleep "$wait_for" ;;
  esac
  if alive "$pid"; then
    if [ "$kind" -eq 1 ]; then kill -KILL "$pid" 2>/dev/null; else kill -KILL -- "-$pid" 2>/dev/null; fi
    killed[$kind]=$((killed[$kind] + 1))
  else
    finished[$kind]=$((finished[$kind] + 1))
  fi
  wait "$pid" 2>/dev/null
  if queued; then queued_after=$((queued_after + 1)); fi
  run_in "$board" "$build/heraldo" announce > "$work/kill.clean" 2>&1 || clean_failed=$((clean_failed + 1))
  for area_tag in AREA.MSG AREA.SQ; do
    { tr -d '\r' < "$board/toss.log"; } 2>/dev/null | grep -q -x -i "$area_tag" || missing[$kind]=$((missing[$kind] + 1))
  done
done
read -r lost_msg doubled_msg lost_sq doubled_sq < <(count_in "$work/kill.names" "$board/msg" "$board/sq/base" | tr '\n' ' ')
total=$(wc -l < "$work/kill.names")
echo "3. announce killed with SIGKILL, then a clean run (an unhindered run takes about $((span / 1000)) ms)"
echo "   $kill_trials trials of $((2 * files)) new files ($total in all), an item still queued after the kill in $queued_after"
for k in 0 1 2 3; do
  printf '   %-28s killed %3d, finished first %3d, tags missing from EchoTossLog %d\n' \
    "${kinds[$k]}:" "${killed[$k]}" "${finished[$k]}" "${missing[$k]}"
done
echo "   clean runs that ended with a status other than 0: $clean_failed"
echo "   announced twice: $((doubled_msg + doubled_sq)) (*.MSG $doubled_msg, Squish $doubled_sq); lost: $((lost_msg + lost_sq)) (*.MSG $lost_msg, Squish $lost_sq)"
total_missing=$(( missing[0] + missing[1] + missing[2] + missing[3] ))
echo "   tags missing from EchoTossLog after a trial's clean run: $total_missing (of $((2 * kill_trials)))"
