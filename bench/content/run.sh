#!/usr/bin/env bash
# Times the content search of dateisuche-cli against ripgrep and grep on the same warm corpora and
# prints the ratios ours/theirs (below 1.0: ours is faster), exact and case-insensitive:
#   tree: about 600 MB in 60,000 files and 4,000 folders, the needle in 1 % of the files
#   big:  4 files of 500 MB, the needle 4 KiB before the end of each
# Also prints the peak memory of dateisuche-cli on the big files. Then, on both corpora, a needle
# with umlauts that no file holds (so every byte is read), case-insensitive, against rg -i.
# These runs are single-threaded on both sides (ours -j 1, rg -j1).
#
# Then both programs with their default threads (ours: the processors it may use; rg: its own
# choice), exact and case-insensitive, on both corpora: with a warm page cache, and cold (the page
# cache dropped before every run; needs root, skipped otherwise). Prints ours/rg and the speed-up
# of ours over -j 1, and the peak memory with the default threads.
#
#   bench/content/run.sh [CORPUS_PARENT]      (default bench/out; the corpora are made there once)
#   BUILD_DIR=build-x bench/content/run.sh    (default build/; needs dateisuche-cli and make-corpus)
#   ROUNDS=5 RUNS=10 bench/content/run.sh     (each round runs all programs of a needle in turn)
#   NEEDLES=umlaut bench/content/run.sh       (ascii, umlaut or all needles; default all)
#   PARTS=threads bench/content/run.sh        (single, threads, cold or all; default all)
#   COLD_RUNS=3 bench/content/run.sh          (runs of each cold command; default 3)
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
rounds="${ROUNDS:-3}"
runs="${RUNS:-5}"
needles="${NEEDLES:-all}"
parts="${PARTS:-all}"
cold_runs="${COLD_RUNS:-3}"
case "$parts" in
  single | threads | cold | all) ;;
  *)
    echo "PARTS must be single, threads, cold or all" >&2
    exit 2
    ;;
esac
case "$needles" in
  ascii | umlaut | all) ;;
  *)
    echo "NEEDLES must be ascii, umlaut or all" >&2
    exit 2
    ;;
esac
bench_require_built "$cli" "$gen"
for tool in rg grep hyperfine jq; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool: apt-get install ripgrep grep hyperfine jq" >&2
    exit 2
  fi
done

# The files hold the needle as written here; the case-insensitive runs look for it in lower case.
needle="Zauberwort-4711"
lower="zauberwort-4711"
# Not in the filler text (lower-case ASCII words) nor a needle: no file holds it.
umlaut="größenordnung"

mkdir -p "$parent"
tree="$parent/content-tree"
big="$parent/content-big"
make_corpus "$tree" --files 60000 --folders 4000 --avg-size 10K --seed 1 --needle "$needle" --needle-percent 1
make_corpus "$big" --files 0 --folders 1 --big-files 4 --big-size 500M --seed 1 --needle "$needle"

# Page cache: read everything once.
find "$tree" "$big" -type f -print0 | xargs -0 cat >/dev/null

median() { sort -g | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2] + a[NR/2+1]) / 2}'; }
# Single quotes, not %q: in the C locale %q writes $'...' for the umlauts, which hyperfine -N
# does not read.
q() {
  local a
  for a in "$@"; do printf "'%s' " "${a//\'/\'\\\'\'}"; done
}
json="$(mktemp)"
trap 'rm -f "$json"' EXIT

# The helpers below work on the caller's arrays names and cmds (bash scopes locals dynamically).

# Runs each command once and stops unless all find the same files; sets found to their number.
check_agree() {
  local label="$1"
  local -a counts=()
  local i
  local out
  for i in "${!cmds[@]}"; do
    # Exit status 1: nothing found.
    out="$(bash -c "${cmds[$i]}")" || [ $? = 1 ]
    out="$(printf '%s\n' "$out" | sort)"
    counts+=("$(printf '%s\n' "$out" | md5sum | cut -c1-8) $(printf '%s\n' "$out" | { grep -c . || true; })")
  done
  echo "$label: files found (checksum count):"
  for i in "${!cmds[@]}"; do printf '  %-8s %s\n' "${names[$i]}" "${counts[$i]}"; done
  for i in "${!counts[@]}"; do
    if [ "${counts[$i]}" != "${counts[0]}" ]; then
      echo "  the programs disagree on the files found" >&2
      exit 1
    fi
  done
  found="${counts[0]##* }"
}

# Times the commands in rounds and prints their medians; sets the caller's w and c to them
# (seconds of wall and of cpu time). Further arguments go to hyperfine.
time_cmds() {
  local label="$1"
  shift
  local -a wall cpu
  local i r
  for i in "${!cmds[@]}"; do wall[$i]=""; cpu[$i]=""; done
  for ((r = 1; r <= rounds; r++)); do
    hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$json" "$@" "${cmds[@]}" >/dev/null 2>&1
    for i in "${!cmds[@]}"; do
      wall[$i]+="$(jq ".results[$i].median" "$json") "
      cpu[$i]+="$(jq ".results[$i].user + .results[$i].system" "$json") "
    done
  done
  for i in "${!cmds[@]}"; do
    w[$i]=$(printf '%s\n' ${wall[$i]} | median)
    c[$i]=$(printf '%s\n' ${cpu[$i]} | median)
  done
  echo "$label: $rounds rounds of $runs runs (medians; cpu = user + system)"
  for i in "${!cmds[@]}"; do
    awk -v n="${names[$i]}" -v w="${w[$i]}" -v c="${c[$i]}" \
      'BEGIN { printf "  %-8s %8.1f ms   cpu %8.1f ms\n", n, w * 1000, c * 1000 }'
  done
}

# One corpus, the ASCII needle: the six commands, checked to find the same files, then timed.
run_corpus() {
  local label="$1" dir="$2"
  local -a names=("ours -c" "ours" "rg" "rg -i" "grep" "grep -i")
  local -a cmds=(
    "$(q "$cli" -j 1 -c -t "$needle" "$dir")"
    "$(q "$cli" -j 1 -t "$lower" "$dir")"
    "$(q rg -l -F -uuu -j1 "$needle" "$dir")"
    "$(q rg -l -F -i -uuu -j1 "$lower" "$dir")"
    "$(q grep -rlF "$needle" "$dir")"
    "$(q grep -rlFi "$lower" "$dir")"
  )
  local found
  local -a w c
  check_agree "$label"
  time_cmds "$label"
  awk -v o="${w[0]}" -v oi="${w[1]}" -v r="${w[2]}" -v ri="${w[3]}" -v g="${w[4]}" -v gi="${w[5]}" \
      -v co="${c[0]}" -v coi="${c[1]}" -v cr="${c[2]}" -v cri="${c[3]}" -v cg="${c[4]}" -v cgi="${c[5]}" \
      -v l="$label" 'BEGIN {
    printf "%s ratio ours/rg:   exact %.2f   case-insensitive %.2f   (cpu %.2f / %.2f)\n", l, o / r, oi / ri, co / cr, coi / cri
    printf "%s ratio ours/grep: exact %.2f   case-insensitive %.2f   (cpu %.2f / %.2f)\n", l, o / g, oi / gi, co / cg, coi / cgi
  }'
}

# One corpus, the needle with umlauts, case-insensitive: ours against rg -i. No file holds it, so
# both read every byte; a hit would mean the corpus no longer measures that.
run_umlaut() {
  local label="$1 $umlaut" dir="$2"
  local -a names=("ours" "rg -i")
  local -a cmds=(
    "$(q "$cli" -j 1 -t "$umlaut" "$dir")"
    "$(q rg -l -F -i -uuu -j1 "$umlaut" "$dir")"
  )
  local found
  local -a w c
  check_agree "$label"
  if [ "$found" != 0 ]; then
    echo "  $found files hold $umlaut; the corpus must not" >&2
    exit 1
  fi
  # Finding nothing is exit status 1.
  time_cmds "$label" --ignore-failure
  awk -v o="${w[0]}" -v r="${w[1]}" -v co="${c[0]}" -v cr="${c[1]}" -v l="$1" 'BEGIN {
    printf "%s ratio ours/rg:   umlauts case-insensitive %.2f   (cpu %.2f)\n", l, o / r, co / cr
  }'
}

# One corpus with the default threads of both, the ASCII needle, exact and case-insensitive; ours
# -j 1 beside them for the speed-up. cold: the page cache is dropped before every run.
run_threads() {
  local label="$1" dir="$2" cold="${3:-}"
  local -a names=("ours -c" "ours" "rg" "rg -i" "ours1 -c" "ours1")
  local -a cmds=(
    "$(q "$cli" -c -t "$needle" "$dir")"
    "$(q "$cli" -t "$lower" "$dir")"
    "$(q rg -l -F -uuu "$needle" "$dir")"
    "$(q rg -l -F -i -uuu "$lower" "$dir")"
    "$(q "$cli" -j 1 -c -t "$needle" "$dir")"
    "$(q "$cli" -j 1 -t "$lower" "$dir")"
  )
  local found
  local -a w c
  check_agree "$label"
  if [ -n "$cold" ]; then
    local rounds=1 runs="$cold_runs"
    time_cmds "$label" --prepare "bash -c 'sync; echo 3 > /proc/sys/vm/drop_caches'"
    # Leave the corpora warm for what follows.
    find "$tree" "$big" -type f -print0 | xargs -0 cat >/dev/null
  else
    time_cmds "$label"
  fi
  awk -v o="${w[0]}" -v oi="${w[1]}" -v r="${w[2]}" -v ri="${w[3]}" -v o1="${w[4]}" -v oi1="${w[5]}" \
      -v co="${c[0]}" -v coi="${c[1]}" -v cr="${c[2]}" -v cri="${c[3]}" -v l="$label" 'BEGIN {
    printf "%s ratio ours/rg (default threads): exact %.2f   case-insensitive %.2f   (cpu %.2f / %.2f)\n", l, o / r, oi / ri, co / cr, coi / cri
    printf "%s speed-up of ours over -j 1:      exact %.2f   case-insensitive %.2f\n", l, o1 / o, oi1 / oi
  }'
}

peak_of() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}'
}

if [ "$parts" = single ] || [ "$parts" = all ]; then
  if [ "$needles" != umlaut ]; then
    run_corpus tree "$tree"
    run_corpus big "$big"
    echo "peak memory of dateisuche-cli -j 1 on the big files: $(peak_of "$cli" -j 1 -t "$lower" "$big") KB"
  fi
  if [ "$needles" != ascii ]; then
    run_umlaut tree "$tree"
    run_umlaut big "$big"
  fi
fi
if [ "$parts" = threads ] || [ "$parts" = all ]; then
  echo "default threads: ours $(nproc), rg its own"
  run_threads "tree warm" "$tree"
  run_threads "big warm" "$big"
  for dir in "$tree" "$big"; do
    echo "peak memory of dateisuche-cli on $(basename "$dir"): $(peak_of "$cli" -t "$lower" "$dir") KB"
  done
fi
if [ "$parts" = cold ] || [ "$parts" = all ]; then
  if sync && echo 3 2>/dev/null >/proc/sys/vm/drop_caches; then
    run_threads "tree cold" "$tree" cold
    run_threads "big cold" "$big" cold
    sync && echo 3 >/proc/sys/vm/drop_caches
    echo "peak memory of dateisuche-cli on the cold tree: $(peak_of "$cli" -t "$lower" "$tree") KB"
    find "$tree" "$big" -type f -print0 | xargs -0 cat >/dev/null
  else
    echo "cold runs skipped: dropping the page cache needs root"
  fi
fi
