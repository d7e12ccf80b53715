# The start every bench script shares; sourced by them, not run:
#   . "$(dirname "$0")/bench_common.sh"
#
# It sets root (the checkout, the folder above bench/) and gives:
#   absolute PATH           PATH, a relative one taken from root
#   require_build DIR PROG… refuses to go on unless DIR (relative to root, or
#                           absolute) holds every program named
#   build_heraldow          sets build to BUILD_DIR (default build), absolute,
#                           building heraldow there first when it is missing
#   make_work NAME          sets work to a new directory under TMPDIR, removed
#                           when the script ends; a script that starts helpers
#                           defines before_cleanup to end them first
#   now, ms T0 T1           a clock in nanoseconds; the milliseconds between
#                           two of its readings, to a tenth

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

absolute() { case $1 in /*) echo "$1" ;; *) echo "$root/$1" ;; esac; }

require_build() {
  local dir=$1 program; shift
  for program in "$@"; do
    [ -x "$(absolute "$dir")/$program" ] ||
      { echo "no $dir/$program: build first (cmake -S . -B $dir && cmake --build $dir)"; exit 1; }
  done
}

build_heraldow() {
  build="${BUILD_DIR:-$root/build}"
  if [ ! -x "$build/heraldow" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHERALDO_TESTS=OFF >/dev/null
    cmake --build "$build" -j2 --target heraldow >/dev/null
  fi
  build="$(cd "$build" && pwd)"
}

bench_cleanup() {
  if declare -F before_cleanup >/dev/null; then before_cleanup; fi
  rm -rf "$work"
}

make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/heraldo-$1-XXXXXX")
  trap bench_cleanup EXIT
}

now() { date +%s%N; }
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) / 1000000 }'; }
