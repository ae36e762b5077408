#!/usr/bin/env bash
# Times dateisuche-cli --json (the places of every hit) against ripgrep --json on the same warm
# corpora, both with their default threads, exact, and prints the ratio ours/rg (below 1.0: ours is
# faster). The corpora are those of bench/content/run.sh (made there once, or here):
#   tree: about 600 MB in 60,000 files and 4,000 folders, the needle in 1 % of the files
#   big:  4 files of 500 MB, the needle 4 KiB before the end of each
#   dense: 200 files of 1 MB in which every tenth line holds the needle (places dominate)
# Both programs are checked to print the same number of hit lines first.
#
#   bench/places/run.sh [CORPUS_PARENT]       (default bench/out)
#   BUILD_DIR=build-x bench/places/run.sh     (default build/; needs dateisuche-cli and make-corpus)
#   ROUNDS=3 RUNS=5 bench/places/run.sh
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
rounds="${ROUNDS:-3}"
runs="${RUNS:-5}"
bench_require_built "$cli" "$gen"
for tool in rg hyperfine jq; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool: apt-get install ripgrep hyperfine jq" >&2
    exit 2
  fi
done

needle="Zauberwort-4711"
mkdir -p "$parent"
tree="$parent/content-tree"
big="$parent/content-big"
dense="$parent/places-dense"
make_corpus "$tree" --files 60000 --folders 4000 --avg-size 10K --seed 1 --needle "$needle" --needle-percent 1
make_corpus "$big" --files 0 --folders 1 --big-files 4 --big-size 500M --seed 1 --needle "$needle"
if [ ! -d "$dense" ]; then
  echo "making $dense ..."
  mkdir -p "$dense"
  awk -v n="$needle" 'BEGIN {
    for (f = 0; f < 200; f++) {
      file = sprintf("%s/f%03d.txt", ARGV[1], f)
      for (i = 0; i < 16000; i++)
        printf "line %d of some filler text with words %s\n", i, (i % 10 == 0 ? n : "and more"), i >file
      close(file)
    }
  }' "$dense"
fi
find "$tree" "$big" "$dense" -type f -print0 | xargs -0 cat >/dev/null

median() { sort -g | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2] + a[NR/2+1]) / 2}'; }
q() {
  local a
  for a in "$@"; do printf "'%s' " "${a//\'/\'\\\'\'}"; done
}
json="$(mktemp)"
trap 'rm -f "$json"' EXIT

run() {
  local label="$1" dir="$2"
  local ours theirs
  ours="$(q "$cli" --json -c -t "$needle" "$dir")"
  theirs="$(q rg --json -F -a -uu -s "$needle" "$dir")"
  # The same lines: path and line number of every hit line, in any order.
  local s_ours s_rg
  s_ours="$(bash -c "$ours" | jq -r '"\(.path) \(.line)"' | sort | md5sum | cut -c1-8)"
  s_rg="$(bash -c "$theirs" | jq -r 'select(.type == "match") | "\(.data.path.text) \(.data.line_number)"' | sort | md5sum | cut -c1-8)"
  echo "$label: hit lines: $(bash -c "$ours" | wc -l) (checksum ours $s_ours, rg $s_rg)"
  if [ "$s_ours" != "$s_rg" ]; then
    echo "  the programs disagree" >&2
    exit 1
  fi
  local -a wo wr
  local r
  for ((r = 1; r <= rounds; r++)); do
    hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$json" "$ours" "$theirs" >/dev/null 2>&1
    wo+=("$(jq '.results[0].median' "$json")")
    wr+=("$(jq '.results[1].median' "$json")")
  done
  local o t
  o="$(printf '%s\n' "${wo[@]}" | median)"
  t="$(printf '%s\n' "${wr[@]}" | median)"
  awk -v o="$o" -v t="$t" -v l="$label" 'BEGIN {
    printf "%s: ours %.1f ms, rg %.1f ms, ratio ours/rg %.2f\n", l, o * 1000, t * 1000, o / t
  }'
}

echo "default threads: ours $(nproc), rg its own"
run tree "$tree"
run big "$big"
run dense "$dense"
