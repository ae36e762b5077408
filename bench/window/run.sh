#!/usr/bin/env bash
# Times the window against dateisuche-cli on the same work, on a warm tree of 60,000 files and
# 4,000 folders (about 600 MB, the needle in 1 % of the files):
#   name search: -n 'suche*' (1334 entries, below the window's limit of 1499 rows)
#   text search: -t Zauberwort-4711 (629 files; every file of the tree is read)
# The window is driven headless (bench-window: Start click to the final status line, the window
# shown on the offscreen platform); the CLI is timed as a whole process, once printing paths and
# once with --long, which computes the same six cells that the window's rows show. Prints the
# medians (wall and CPU time), the ratios window/CLI and the peak memory of both processes.
#
#   bench/window/run.sh [CORPUS_PARENT]       (default bench/out; the tree is made there once)
#   BUILD_DIR=build-x bench/window/run.sh     (default build/; needs bench-window, dateisuche-cli
#                                              and make-corpus)
#   ROUNDS=5 RUNS=5 bench/window/run.sh       (rounds alternate window and CLI)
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

# One CLI run: "wall_ms cpu_ms peak_kb".
cli_once() {
  /usr/bin/time -f '%e %U %S %M' -o /tmp/bench-window-time.$$ "$cli" "$@" >/dev/null || true
  awk '{printf "%.3f %.3f %d\n", $1 * 1000, ($2 + $3) * 1000, $4}' /tmp/bench-window-time.$$
}
trap 'rm -f /tmp/bench-window-time.$$' EXIT

bench() {
  local label="$1" win_args="$2"
  shift 2
  local -a w_wall=() w_cpu=() c_wall=() c_cpu=() l_wall=() l_cpu=()
  local w_peak=0 c_peak=0 rows="" out line
  for ((r = 1; r <= rounds; r++)); do
    # shellcheck disable=SC2086
    out="$("$win" --runs "$runs" $win_args "$tree" 2>/dev/null)"
    while read -r line; do
      w_wall+=("$(sed -E 's/^run [0-9]+: ([0-9.]+) ms.*/\1/' <<<"$line")")
      w_cpu+=("$(sed -E 's/.*\(cpu ([0-9.]+) ms\).*/\1/' <<<"$line")")
    done < <(grep '^run ' <<<"$out")
    rows="$(sed -nE 's/.*rows=([0-9]+).*/\1/p' <<<"$out")"
    local p
    p="$(sed -nE 's/.*peak_kb=([0-9]+).*/\1/p' <<<"$out")"
    ((p > w_peak)) && w_peak=$p
    for ((i = 1; i <= runs; i++)); do
      read -r wall cpu peak < <(cli_once "$@" "$tree")
      c_wall+=("$wall"); c_cpu+=("$cpu"); ((peak > c_peak)) && c_peak=$peak
      read -r wall cpu peak < <(cli_once --long "$@" "$tree")
      l_wall+=("$wall"); l_cpu+=("$cpu")
    done
  done
  local mw mc cw cc lw lc
  mw=$(printf '%s\n' "${w_wall[@]}" | median); mc=$(printf '%s\n' "${w_cpu[@]}" | median)
  cw=$(printf '%s\n' "${c_wall[@]}" | median); cc=$(printf '%s\n' "${c_cpu[@]}" | median)
  lw=$(printf '%s\n' "${l_wall[@]}" | median); lc=$(printf '%s\n' "${l_cpu[@]}" | median)
  echo "$label ($rows rows; medians of $((rounds * runs)) runs each, wall / cpu in ms)"
  awk -v mw="$mw" -v mc="$mc" -v cw="$cw" -v cc="$cc" -v lw="$lw" -v lc="$lc" 'BEGIN {
    printf "  window, Start to final status  %8.1f / %8.1f\n", mw, mc
    printf "  dateisuche-cli                 %8.1f / %8.1f   ratio window/cli        %.2f / %.2f\n", cw, cc, mw / cw, mc / cc
    printf "  dateisuche-cli --long          %8.1f / %8.1f   ratio window/cli --long %.2f / %.2f\n", lw, lc, mw / lw, mc / lc
  }'
  echo "  peak memory: window process ${w_peak} KB, dateisuche-cli ${c_peak} KB"
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
bench "name search" "--name suche*" -n 'suche*'
bench "text search" "--text $needle" -t "$needle"
