#!/usr/bin/env bash
# Times the walk's time and size filters against the plain walk of the same tree (default /usr),
# in alternating rounds of hyperfine, and prints the ratios filtered/plain. The filters are set so
# that they keep every entry: the output is the same, only their own cost shows.
#   plain walk        no lstat per entry (the listing's d_type tells the kind)
#   --min-size 0      one lstat per file (the filter's cost)
#   -a HSA            the read-only filter, which reads an lstat per entry already, with and
#                     without --min-size 0: the size filter takes the lstat that is there
#
#   bench/walk/filters.sh [TREE]          (default /usr)
#   ROUNDS=5 RUNS=10 bench/walk/filters.sh
set -euo pipefail
source "$(dirname "$0")/../lib.sh" "${TMPDIR:-/tmp}"
tree="${1:-/usr}"
rounds="${ROUNDS:-3}"
runs="${RUNS:-8}"
bench_require_built "$cli"
for tool in hyperfine jq; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-bench-deps.sh)" >&2; exit 2; }
done

names=("plain" "--min-size 0" "--newer 1970-01-02" "-a HSA" "-a HSA --min-size 0")
cmds=("$cli $tree" "$cli --min-size 0 $tree" "$cli --newer 1970-01-02 $tree" "$cli -a HSA $tree"
      "$cli -a HSA --min-size 0 $tree")
lines=$("$cli" "$tree" | wc -l)
[ "$lines" = "$("$cli" --min-size 0 "$tree" | wc -l)" ] || { echo "the filter dropped entries" >&2; exit 1; }
echo "$lines entries in $tree"

json="$(mktemp)"
trap 'rm -f "$json"' EXIT
declare -a medians
for ((r = 1; r <= rounds; r++)); do
  hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$json" "${cmds[@]}" >/dev/null 2>&1
  for i in "${!cmds[@]}"; do medians[$i]+="$(jq ".results[$i].median" "$json") "; done
done
median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2] + a[NR/2+1]) / 2}'; }
plain=$(echo "${medians[0]}" | median)
readonly_walk=$(echo "${medians[3]}" | median)
echo "timing: hyperfine, $rounds rounds of $runs runs each (medians of the round medians)"
for i in "${!cmds[@]}"; do
  m=$(echo "${medians[$i]}" | median)
  base=$plain
  [ "$i" -eq 4 ] && base=$readonly_walk
  awk -v n="${names[$i]}" -v m="$m" -v b="$base" 'BEGIN { printf "  %-22s %8.1f ms  x%.2f\n", n, m * 1000, m / b }'
done
echo "(x: against the plain walk; the last against -a HSA)"
