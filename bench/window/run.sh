#!/usr/bin/env bash
# Times the window against dateisuche-cli on the same work, on a warm tree of 60,000 files and
# 4,000 folders (about 600 MB, the needle in 1 % of the files):
#   name search: -n 'suche*' (1334 entries, below the window's limit of 1499 rows)
#   text search: -t Zauberwort-4711 (629 files; every file of the tree is read)
# Both are timed alike, inside one process (bench-window): the window headless from the Start
# click to the final status line, and the CLI's run from its call to its return, once printing
# paths and once with --long, which computes the same six cells that the window's rows show.
# bench-window fails (and so does this script) when the CLI's paths are not the window's rows.
# Prints the medians (wall and CPU time), the ratios window/CLI and the peak memory of the
# benchmark process and of dateisuche-cli run as a program.
#
#   bench/window/run.sh [CORPUS_PARENT]       (default bench/out; the tree is made there once)
#   BUILD_DIR=build-x bench/window/run.sh     (default build/; needs bench-window, dateisuche-cli
#                                              and make-corpus)
#   ROUNDS=5 RUNS=5 bench/window/run.sh       (each run: the window, the CLI, the CLI --long)
set -euo pipefail
set -f  # patterns stay patterns
source "$(dirname "$0")/../lib.sh"
rounds="${ROUNDS:-5}"
runs="${RUNS:-5}"
win="$build/bench/window/bench-window"
bench_require_built "$win" "$cli" "$gen"
if [ ! -x /usr/bin/time ]; then
  echo "missing /usr/bin/time: apt-get install time" >&2
  exit 2
fi
export QT_QPA_PLATFORM=offscreen

# The same tree as bench/content (made once, again only when its options change).
needle="Zauberwort-4711"
tree="$parent/content-tree"
make_corpus "$tree" --files 60000 --folders 4000 --avg-size 10K --seed 1 --needle "$needle" --needle-percent 1
find "$tree" -type f -print0 | xargs -0 cat >/dev/null  # warm the page cache

median() { sort -g | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2] + a[NR/2+1]) / 2}'; }

# Peak memory of dateisuche-cli as a program, in KB.
cli_peak_kb() {
  /usr/bin/time -f '%M' -o /tmp/bench-window-time.$$ "$cli" "$@" >/dev/null || true
  cat /tmp/bench-window-time.$$
}
trap 'rm -f /tmp/bench-window-time.$$' EXIT

# The value of KEY=... on each line.
field() { sed -nE "s/.* $1=([0-9.]+).*/\1/p"; }

bench() {
  local label="$1" win_args="$2"
  shift 2
  local runs_out="" out w_peak=0 p rows
  for ((r = 1; r <= rounds; r++)); do
    # shellcheck disable=SC2086
    out="$("$win" --runs "$runs" $win_args "$tree")"
    runs_out+="$(grep '^run ' <<<"$out")"$'\n'
    p="$(field peak_kb <<<"$out")"
    ((p > w_peak)) && w_peak=$p
  done
  rows="$(field rows <<<"$runs_out" | tail -n 1)"
  local mw mc cw cc lw lc
  mw=$(field window_ms <<<"$runs_out" | median); mc=$(field window_cpu_ms <<<"$runs_out" | median)
  cw=$(field cli_ms <<<"$runs_out" | median); cc=$(field cli_cpu_ms <<<"$runs_out" | median)
  lw=$(field long_ms <<<"$runs_out" | median); lc=$(field long_cpu_ms <<<"$runs_out" | median)
  echo "$label ($rows rows, the same in the window and the CLI; medians of $((rounds * runs)) runs each, wall / cpu in ms)"
  awk -v mw="$mw" -v mc="$mc" -v cw="$cw" -v cc="$cc" -v lw="$lw" -v lc="$lc" 'BEGIN {
    printf "  window, Start to final status  %8.1f / %8.1f\n", mw, mc
    printf "  dateisuche-cli run             %8.1f / %8.1f   ratio window/cli        %.2f / %.2f\n", cw, cc, mw / cw, mc / cc
    printf "  dateisuche-cli run --long      %8.1f / %8.1f   ratio window/cli --long %.2f / %.2f\n", lw, lc, mw / lw, mc / lc
  }'
  echo "  peak memory: benchmark process (window and CLI runs) ${w_peak} KB, dateisuche-cli alone $(cli_peak_kb "$@" "$tree") KB"
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
bench "name search" "--name suche*" -n 'suche*'
bench "text search" "--text $needle" -t "$needle"
