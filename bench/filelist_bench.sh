#!/usr/bin/env bash
# Benchmark of heraldo filelist on a large synthetic LoraBBS board (by
# default 200 areas of 2,000 files, made by bench/make_board.py: FILES.BBS in
# every area, top-downloads and area statistics reports on), beside the least
# any filelist must do: walk every area directory with a stat of each file
# (find -printf) and read every FILES.BBS. Prints both times and their ratio
# (target: within 2x) and the sizes of the lists written. A second run with
# the group set to NoList (areas scanned into TEMP.INF, nothing copied into
# the lists) shows what the group copy step and the reports add; the last
# two show what the feed of new files (FeedName) adds.
#
# Usage: bench/filelist_bench.sh [BUILD_DIR] [AREAS] [FILES_PER_AREA] [RUNS]
#        (default: build 200 2000 3; best of RUNS runs is shown)
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
cd "$root"
build=${1:-build}
areas=${2:-200}
files=${3:-2000}
runs=${4:-3}
require_build "$build" heraldo
heraldo="$(absolute "$build")/heraldo"

make_work filelist-bench
board="$work/board"

# One run of a command, its output to out.txt: "wall-seconds cpu-seconds".
cat > "$work/timed.py" <<'PY'
import os, subprocess, sys, time
start = time.perf_counter()
before = os.times()
with open("out.txt", "wb") as out:
    status = subprocess.run(sys.argv[1:], stdout=out).returncode
wall = time.perf_counter() - start
after = os.times()
if status != 0:
    tail = open("out.txt", "rb").read()[-600:].decode("cp437")
    sys.exit("%s exited with %d; its output ends:\n%s" % (sys.argv[1:], status, tail))
cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
print("%.3f %.2f" % (wall, cpu))
PY

# Best of $runs: the smallest wall and cpu times.
measure() {
  local best="" run
  for _ in $(seq "$runs"); do
    run=$(python3 "$work/timed.py" "$@")
    best=$(echo "$run" | awk -v b="$best" '{
      if (b == "") { print; exit }
      split(b, old, " ")
      if ($1 < old[1]) old[1] = $1
      if ($2 < old[2]) old[2] = $2
      print old[1], old[2] }')
  done
  echo "$best"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

python3 "$root/bench/make_board.py" create "$board" "$areas" "$files"
cd "$board"
# The baseline: stat every file of every area and read every FILES.BBS.
cat > "$work/baseline.sh" <<SH
#!/bin/sh
find "$board/files" -type f -printf '%s %T@ %p\n' > "$work/walk.txt"
cat "$board"/files/*/FILES.BBS > "$work/filesbbs.txt"
SH
chmod +x "$work/baseline.sh"

echo "board: $areas areas x $files files = $((areas * files)) files, FILES.BBS in every area"
echo "best of $runs; times in seconds (cpu = user + system)"
printf '%-34s %9s %9s\n' step wall cpu
read -r b_wall b_cpu <<< "$(measure "$work/baseline.sh")"
printf '%-34s %9s %9s\n' "walk + read every FILES.BBS" "$b_wall" "$b_cpu"
read -r f_wall f_cpu <<< "$(measure "$heraldo" filelist)"
printf '%-34s %9s %9s\n' "heraldo filelist" "$f_wall" "$f_cpu"
grep -q "FileList by Heraldo/2" ALLFILES.TXT || { echo "ALLFILES.TXT has no trailer"; exit 1; }
all_lines=$(wc -l < ALLFILES.TXT)
all_bytes=$(wc -c < ALLFILES.TXT)
new_lines=$(wc -l < NEWFILES.TXT)

cp HERALDO.CFG HERALDO.CFG.listed
sed 's/^Group 1$/Group 1\nNoList/' HERALDO.CFG.listed > HERALDO.CFG
read -r n_wall n_cpu <<< "$(measure "$heraldo" filelist)"
printf '%-34s %9s %9s\n' "heraldo filelist, group NoList" "$n_wall" "$n_cpu"
mv HERALDO.CFG.listed HERALDO.CFG

cp HERALDO.CFG HERALDO.CFG.text
printf 'HtmlListName FILES.HTM\nJsonListName FILES.JSN\n' >> HERALDO.CFG
read -r w_wall w_cpu <<< "$(measure "$heraldo" filelist)"
printf '%-34s %9s %9s\n' "heraldo filelist + HTML + JSON" "$w_wall" "$w_cpu"
mv HERALDO.CFG.text HERALDO.CFG
python3 -c "import json; json.load(open('FILES.JSN', encoding='utf-8'))" || { echo "FILES.JSN is no JSON"; exit 1; }
html_bytes=$(wc -c < FILES.HTM)
json_bytes=$(wc -c < FILES.JSN)

# The feed of new files: its cost beside the text lists alone, with the
# files' dates spread over the last 60 days (made today, every file would be
# new and of one day, and the feed would keep its first hundred at once).
"$root/bench/spread_dates.py" "$board/files" 60
"$heraldo" filelist > /dev/null  # the first run after the change pays for it
read -r t_wall t_cpu <<< "$(measure "$heraldo" filelist)"
printf '%-34s %9s %9s\n' "heraldo filelist, dates spread" "$t_wall" "$t_cpu"
cp HERALDO.CFG HERALDO.CFG.text
printf 'FeedName NEW.XML\n' >> HERALDO.CFG
read -r e_wall e_cpu <<< "$(measure "$heraldo" filelist)"
printf '%-34s %9s %9s\n' "heraldo filelist + feed" "$e_wall" "$e_cpu"
mv HERALDO.CFG.text HERALDO.CFG
feed_entries=$(grep -c '<entry>' NEW.XML)

echo
echo "filelist / baseline: $(ratio "$f_wall" "$b_wall") x wall (target: within 2x)"
echo "group copy step and reports: $(awk -v a="$f_wall" -v b="$n_wall" 'BEGIN { printf "%.3f", a - b }') s wall"
pct() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%+.0f%%", (a / b - 1) * 100; else print "-" }'; }
echo "web lists: $(pct "$w_wall" "$f_wall") wall, $(pct "$w_cpu" "$f_cpu") cpu (target: at most +50%)"
echo "feed ($feed_entries entries): $(pct "$e_wall" "$t_wall") wall, $(pct "$e_cpu" "$t_cpu") cpu (target: a few percent)"
echo "all-files list: $all_lines lines, $all_bytes bytes; new-files list: $new_lines lines"
echo "web page: $html_bytes bytes; JSON list: $json_bytes bytes"

chromium=$(command -v chromium || command -v chromium-browser || true)
if [ -n "$chromium" ] && command -v node >/dev/null && [ -d "$root/tests/browser/node_modules/puppeteer-core" ]; then
  read -r load first next rows <<< "$(node "$root/tests/browser/load_page.mjs" "$board/FILES.HTM" \
    "$chromium" "$work/profile" archiver "zip archiver")"
  echo "web page in headless Chromium ($rows rows): usable after $load ms;" \
       "search \"archiver\" $first ms (rows read once), then \"zip archiver\" $next ms"
else
  echo "web page not loaded: needs chromium, node and 'npm ci' in tests/browser"
fi
