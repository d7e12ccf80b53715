#!/usr/bin/env bash
# The web page in a real browser: heraldo filelist writes the page of the
# sample board, and search_page.mjs drives the distribution's headless
# Chromium over it (puppeteer-core from package-lock.json, installed with
# `npm ci` here). Exits 77 (skipped) when Chromium, node or the npm packages
# are missing; .ci/run installs them so that CI always runs it.
#
# Usage: run_search_test.sh <build dir> [screenshot.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "$1" && pwd)
screenshot=${2:-}

chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if [ -z "$chromium" ] || ! command -v node >/dev/null; then
  echo "skipped: needs chromium and node (apt-get install chromium nodejs npm)"
  exit 77
fi
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
  echo "skipped: needs puppeteer-core (cd tests/browser && npm ci)"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/heraldo-browser-XXXXXX")
trap 'rm -rf "$work"' EXIT
board="$work/board"
mkdir "$board"
"$root/scripts/sample-board" "$bin" "$board" >/dev/null
(cd "$board" && HERALDO_DRIVE_C="$board" "$bin/heraldo" filelist >/dev/null)
mv "$board/lists/FILES.HTM" "$work/counters.html"
printf 'NoCounter\n' >> "$board/HERALDO.CFG"
(cd "$board" && HERALDO_DRIVE_C="$board" "$bin/heraldo" filelist >/dev/null)
node "$here/search_page.mjs" "$work/counters.html" "$board/lists/FILES.HTM" "$chromium" "$work/profile" \
  $screenshot

# The same board as a site with download links: an index page, a page per
# area, the search index in parts.
printf 'HtmlAreaPages\nWebBaseUrl https://bbs.example.org/files\n' >> "$board/HERALDO.CFG"
(cd "$board" && HERALDO_DRIVE_C="$board" "$bin/heraldo" filelist >/dev/null)
node "$here/site_page.mjs" "$board/lists/FILES.HTM" "$board/lists/FILES.JSN" "$chromium" "$work/profile" \
  ${SITE_SCREENSHOTS:-}
