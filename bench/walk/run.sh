#!/usr/bin/env bash
# Times the name-only folder walk of dateisuche-cli against find and fd on the same warm tree and
# prints the ratios ours/theirs (below 1.0: ours is faster). Also shows that the peak memory of a
# walk does not grow with the number of entries it prints.
#
#   bench/walk/run.sh [TREE_PARENT]        (default bench/out; the tree is made there once)
#   BUILD_DIR=build-x bench/walk/run.sh    (default build/; needs dateisuche-cli and make-corpus)
#   ROUNDS=5 RUNS=10 bench/walk/run.sh     (rounds alternate the three programs)
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
rounds="${ROUNDS:-3}"
runs="${RUNS:-10}"
bench_require_built "$cli" "$gen"

tree="$parent/walk-tree"
make_corpus "$tree" --files 60000 --folders 4000 --seed 1

fd_bin="$(command -v fdfind || command -v fd || true)"
if [ -z "$fd_bin" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y --no-install-recommends fd-find >/dev/null
  fd_bin="$(command -v fdfind || command -v fd)"
fi

ours=("$cli" -n '*.txt' "$tree")
find_cmd=(find "$tree" -iname '*.txt')
fd_cmd=("$fd_bin" -u -j1 -g '*.txt' "$tree")

# Warm the cache, and check that all three find the same number of entries.
for _ in 1 2; do "${ours[@]}" >/dev/null; "${find_cmd[@]}" >/dev/null; "${fd_cmd[@]}" >/dev/null; done
n_ours=$("${ours[@]}" | wc -l)
n_find=$("${find_cmd[@]}" | wc -l)
n_fd=$("${fd_cmd[@]}" | wc -l)
echo "entries found: ours $n_ours, find $n_find, fd $n_fd"
# Times of walks that find different entries compare nothing: stop.
if [ "$n_ours" != "$n_find" ] || [ "$n_ours" != "$n_fd" ]; then
  echo "the entry counts differ: no timing of walks that do not find the same entries" >&2
  exit 1
fi

# Seconds of one run of a command (bash's clock, microseconds).
time_once() {
  local t0=$EPOCHREALTIME
  "$@" >/dev/null
  local t1=$EPOCHREALTIME
  echo "${t1/./} - ${t0/./}" | bc | awk '{printf "%.6f\n", $1 / 1000000}'
}

median() { sort -g | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2] + a[NR/2+1]) / 2}'; }

declare -a t_ours t_find t_fd
if command -v hyperfine >/dev/null && command -v jq >/dev/null; then
  json="$(mktemp)"
  trap 'rm -f "$json"' EXIT
  q() { printf '%q ' "$@"; }
  for ((r = 1; r <= rounds; r++)); do
    hyperfine -N --style none --warmup 2 --runs "$runs" --export-json "$json" \
      "$(q "${ours[@]}")" "$(q "${find_cmd[@]}")" "$(q "${fd_cmd[@]}")" >/dev/null 2>&1
    t_ours+=("$(jq '.results[0].median' "$json")")
    t_find+=("$(jq '.results[1].median' "$json")")
    t_fd+=("$(jq '.results[2].median' "$json")")
  done
  method="hyperfine, $rounds rounds of $runs runs each (medians)"
else
  for ((r = 1; r <= rounds * runs; r++)); do
    t_ours+=("$(time_once "${ours[@]}")")
    t_find+=("$(time_once "${find_cmd[@]}")")
    t_fd+=("$(time_once "${fd_cmd[@]}")")
  done
  method="a loop of $((rounds * runs)) alternating runs (medians)"
fi
m_ours=$(printf '%s\n' "${t_ours[@]}" | median)
m_find=$(printf '%s\n' "${t_find[@]}" | median)
m_fd=$(printf '%s\n' "${t_fd[@]}" | median)
echo "timing: $method"
awk -v o="$m_ours" -v f="$m_find" -v d="$m_fd" 'BEGIN {
  printf "  dateisuche-cli -n *.txt  %8.1f ms\n", o * 1000
  printf "  find -iname *.txt        %8.1f ms\n", f * 1000
  printf "  fd -u -j1 -g *.txt       %8.1f ms\n", d * 1000
  printf "ratio ours/find: %.2f\n", o / f
  printf "ratio ours/fd:   %.2f\n", o / d
}'

# Peak memory: a walk that prints 20000 entries and one that prints every entry of the tree (both
# fill the 1 MiB output buffer, so only growth with the entries would show).
peak_kb() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}'
  else
    "$@" >/dev/null &
    local pid=$! peak=0 v
    while kill -0 "$pid" 2>/dev/null; do
      v=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
      [ "${v:-0}" -gt "$peak" ] && peak=$v
      sleep 0.005
    done
    wait "$pid" || true
    echo "$peak"
  fi
}
small=$(peak_kb "$cli" --limit 20000 "$tree")
all_lines=$("$cli" "$tree" | wc -l)
full=$(peak_kb "$cli" "$tree")
echo "peak memory: ${small} KB printing 20000 entries, ${full} KB printing all ${all_lines} entries"

# A tree of 3000 levels (paths far beyond PATH_MAX) under a limit of 256 descriptors: the walk
# must reach the bottom, and its memory may grow with the path only.
deep="$parent/walk-deep"
if [ ! -f "$deep.done" ]; then
  rm -rf "$deep"
  mkdir -p "$deep"
  # Three steps of 1000 levels: each relative path stays within PATH_MAX.
  chain=$(printf 'd/%.0s' $(seq 1000))
  (cd "$deep" && for _ in 1 2 3; do mkdir -p "$chain" && cd "$chain"; done && echo deep >bottom.txt)
  touch "$deep.done"
fi
deep_out="$(mktemp)"
(ulimit -n 256 && "$cli" -n '*.*' "$deep" >"$deep_out" || true)
deep_lines=$(wc -l <"$deep_out")
deep_bottom=$(grep -c '/bottom.txt$' "$deep_out" || true)
rm -f "$deep_out"
if [ "$deep_bottom" -ne 1 ] || [ "$deep_lines" -ne 3001 ]; then
  echo "the walk of the 3000-level tree did not reach its bottom ($deep_lines entries)" >&2
  exit 1
fi
deep_s=$(ulimit -n 256 && time_once "$cli" -n '*.*' "$deep")
deep_kb=$(ulimit -n 256 && peak_kb "$cli" -n '*.*' "$deep")
awk -v s="$deep_s" -v k="$deep_kb" 'BEGIN {
  printf "3000 levels under ulimit -n 256: all 3001 entries, %.1f ms, %s KB peak memory\n", s * 1000, k
}'
