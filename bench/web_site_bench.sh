#!/usr/bin/env bash
# Benchmark of the web list as a site on a large synthetic board (by default
# 200 areas of 2,000 files, 360,000 of them described and listed; made by
# bench/make_board.py). Prints:
#  - heraldo filelist without web lists, and with the site (HtmlListName,
#    HtmlAreaPages, WebBaseUrl; FeedName too when this heraldo knows it):
#    wall and cpu times, best of RUNS (goal: at most 1.15 times);
#  - the site's bytes (index, area pages, search parts) beside the single
#    page an earlier heraldo writes for the same board, when one is given as
#    REFERENCE (goal: at most 1.2 times);
#  - in headless Chromium at a phone's size (390x844): the index page and an
#    area page of 10,000 files usable (goal: 1 s each), the first hits of a
#    search across the board (goal: 0.5 s) and all of them counted.
# FILES.BBS holds at most 1,999 lines, so no area of the board lists 10,000
# files: the area page measured is one of the site's pages with the rows of
# five areas in it (their ids kept distinct).
#
# Usage: bench/web_site_bench.sh [BUILD_DIR] [AREAS] [FILES_PER_AREA] [RUNS] [REFERENCE]
#        (default: build 200 2000 3, no reference)
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
cd "$root"
build=${1:-build}
areas=${2:-200}
files=${3:-2000}
runs=${4:-3}
reference=${5:-}
require_build "$build" heraldo
heraldo="$(absolute "$build")/heraldo"

make_work web-site-bench
board="$work/board"
python3 "$root/bench/make_board.py" create "$board" "$areas" "$files"
# Files of a board in use are mostly old: one in a hundred is new.
python3 - "$board/files" <<'PY'
import os, sys, time
old = time.mktime((2020, 1, 1, 12, 0, 0, 0, 0, -1))
for area in os.scandir(sys.argv[1]):
    for i, entry in enumerate(sorted(os.listdir(area.path))):
        if entry != "FILES.BBS" and i % 100 != 0:
            os.utime(os.path.join(area.path, entry), (old, old))
PY
cd "$board"
cp HERALDO.CFG HERALDO.CFG.text

# Best of $runs: "wall-seconds cpu-seconds" of one command, output dropped.
measure() {
  python3 - "$runs" "$@" <<'PY'
import os, subprocess, sys, time
best = None
for _ in range(int(sys.argv[1])):
    start, before = time.perf_counter(), os.times()
    status = subprocess.run(sys.argv[2:], stdout=subprocess.DEVNULL).returncode
    wall, after = time.perf_counter() - start, os.times()
    if status != 0:
        sys.exit("%s exited with %d" % (sys.argv[2:], status))
    cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    best = (wall, cpu) if best is None else (min(best[0], wall), min(best[1], cpu))
print("%.3f %.2f" % best)
PY
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
bytes() { cat "$@" | wc -c; }

echo "board: $areas areas x $files files = $((areas * files)) files"
echo "best of $runs; times in seconds (cpu = user + system)"
printf '%-40s %9s %9s\n' step wall cpu
read -r t_wall t_cpu <<< "$(measure "$heraldo" filelist)"
printf '%-40s %9s %9s\n' "filelist, text lists only" "$t_wall" "$t_cpu"

site_config="HtmlListName site/FILES.HTM\nHtmlAreaPages\nWebBaseUrl https://bbs.example.org/files\n"
feed=""
if grep -qa "FeedName" "$heraldo"; then site_config="${site_config}FeedName site/FILES.XML\n"; feed=" + feed"; fi
mkdir -p site
printf "$site_config" >> HERALDO.CFG
read -r s_wall s_cpu <<< "$(measure "$heraldo" filelist)"
printf '%-40s %9s %9s\n' "filelist + site$feed" "$s_wall" "$s_cpu"
cp HERALDO.CFG.text HERALDO.CFG

listed=$(grep -c '<tr id=' site/FILES-*.HTM | awk -F: '{ n += $2 } END { print n }')
index_bytes=$(bytes site/FILES.HTM)
area_bytes=$(bytes site/FILES-*.HTM)
search_bytes=$(bytes site/FILES-search-*.js)
site_bytes=$((index_bytes + area_bytes + search_bytes))
echo
echo "filelist + site / text lists only: $(ratio "$s_wall" "$t_wall") x wall, $(ratio "$s_cpu" "$t_cpu") x cpu (goal: at most 1.15)"
echo "site: $listed files listed; index $index_bytes bytes, $(ls site/FILES-*.HTM | wc -l) area pages $area_bytes bytes," \
     "$(ls site/FILES-search-*.js | wc -l) search parts $search_bytes bytes; total $site_bytes bytes"
if [ -n "$reference" ]; then
  printf 'HtmlListName FILES.HTM\n' >> HERALDO.CFG
  "$reference" filelist >/dev/null
  cp HERALDO.CFG.text HERALDO.CFG
  page_bytes=$(bytes FILES.HTM)
  echo "single page of $reference: $page_bytes bytes; site / single page: $(ratio "$site_bytes" "$page_bytes") (goal: at most 1.2)"
else
  echo "single page: not measured (give an earlier heraldo as REFERENCE)"
fi

# An area page of about 10,000 files: the first page with the rows of the
# next four put into its table.
python3 - site <<'PY'
import glob, os, re, sys
site = sys.argv[1]
pages = sorted(glob.glob(os.path.join(site, "FILES-[0-9]*.HTM")), key=lambda p: int(re.findall(r"\d+", p)[-1]))
first = open(pages[0], encoding="utf-8").read()
rows = []
for page in pages[1:5]:
    text = open(page, encoding="utf-8").read()
    rows.append(text[text.index("<tbody>") + 7:text.index("</table></section>")])
at = first.index("</table></section>")
with open(os.path.join(site, "AREA10K.HTM"), "w", encoding="utf-8") as out:
    out.write(first[:at] + "".join(rows) + first[at:])
PY
area_rows=$(grep -c '<tr id=' site/AREA10K.HTM)

chromium=$(command -v chromium || command -v chromium-browser || true)
if [ -n "$chromium" ] && command -v node >/dev/null && [ -d "$root/tests/browser/node_modules/puppeteer-core" ]; then
  for word in archive "dos patch"; do
    read -r index area first all hits <<< "$(node "$root/tests/browser/load_site.mjs" "$board/site/FILES.HTM" \
      "$board/site/AREA10K.HTM" "$chromium" "$work/profile" "$word")"
    echo "Chromium 390x844: index usable $index ms; area page of $area_rows files $area ms (goals: 1000);" \
         "search \"$word\": first hits $first ms (goal: 500), all $hits counted after $all ms"
  done
else
  echo "site not loaded: needs chromium, node and 'npm ci' in tests/browser"
fi
