#!/usr/bin/env bash
# Builds the corpus and asks regex-questions (PCRE2, RE2, Vectorscan) about it; writes the tables
# to bench/out/questions/results.md (instructions.md for CALLGRIND) and shows them. README.md beside this file holds a run and
# the choice made from it.
#   corpus:   150 MB of this machine's compressed documents and manual pages, decompressed
#             (make-corpus.py), in buffers of 64 KiB; the first 50 MB of it as UTF-16LE (UTF16_MB)
#   SIZE_MB=100 CHUNK=65536 ROUNDS=3 bench/questions/run.sh [OUT_DIR]   (default bench/out/questions)
#   BUILD_DIR=build-x bench/questions/run.sh                            (default build/)
#   CALLGRIND=1 bench/questions/run.sh   also counts the instructions of each scan under callgrind
#                                        over the first CALLGRIND_MB (default 4) MB, one round
#   CALLGRIND=only bench/questions/run.sh   only the instruction counts
# Needs scripts/install-bench-deps.sh (libpcre2-dev, libre2-dev, libvectorscan-dev, valgrind).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
out="${1:-$root/bench/out/questions}"
size_mb="${SIZE_MB:-150}"
utf16_mb="${UTF16_MB:-50}"
chunk="${CHUNK:-65536}"
rounds="${ROUNDS:-3}"
program="$build/bench/questions/regex-questions"
if [ ! -x "$program" ]; then
  echo "missing $program: install scripts/install-bench-deps.sh, then cmake --build $build --target regex-questions" >&2
  exit 2
fi

mkdir -p "$out"
corpus="$out/corpus-utf8.txt"
corpus16="$out/corpus-utf16le.txt"
if [ ! -f "$corpus" ] || [ "$(cat "$out/corpus.options" 2>/dev/null)" != "$size_mb $utf16_mb" ]; then
  python3 "$here/make-corpus.py" "$corpus" "$size_mb"
  # Invalid UTF-8 is left out of the UTF-16 copy (iconv -c).
  head -c "$((utf16_mb * 1000 * 1000))" "$corpus" | iconv -c -f UTF-8 -t UTF-16LE >"$corpus16"
  echo "$size_mb $utf16_mb" >"$out/corpus.options"
fi

if [ "${CALLGRIND:-0}" != only ]; then
  {
    echo "Machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; $(date -u +%FT%TZ)"
    echo
    "$program" --corpus "$corpus" --corpus16 "$corpus16" --chunk "$chunk" --rounds "$rounds"
    echo
    echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
  } | tee "$out/results.md"
fi

if [ "${CALLGRIND:-0}" != 0 ]; then
  command -v valgrind >/dev/null || { echo "missing valgrind" >&2; exit 2; }
  mb="${CALLGRIND_MB:-4}"
  slice="$out/corpus-utf8-slice.txt"
  slice16="$out/corpus-utf16le-slice.txt"
  head -c "$((mb * 1000 * 1000))" "$corpus" >"$slice"
  head -c "$((mb * 1000 * 1000))" "$corpus16" >"$slice16"
  dumps="$out/callgrind"
  rm -rf "$dumps" && mkdir -p "$dumps"
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$dumps/cg.%p" \
    "$program" --corpus "$slice" --corpus16 "$slice16" --chunk "$chunk" --rounds 1 --compiles 1 --parts 8,16 \
    >/dev/null 2>"$dumps/valgrind.log"
  # One dump per scan: its name says which, its totals line counts the instructions.
  {
    echo
    echo "## Instructions per byte under callgrind, first $mb MB (UTF-8) and $mb MB (UTF-16LE), one scan each"
    echo
    echo "| table | pattern | -i | engine | instructions per byte |"
    echo "|---|---|---|---|---|"
    for f in $(find "$dumps" -name 'cg.*.*' -printf '%f\n' | sort -t. -k3,3n); do
      awk -v mb="$mb" -F': ' '
        /^desc: Trigger: Client Request: scan\|/ { sub(/^desc: Trigger: Client Request: scan\|/, ""); name = $0 }
        /^totals:/ { total = $2 }
        END {
          if (name == "") exit
          n = split(name, part, "|")
          # A pattern holding | spreads over more fields; the engine is last, -i before it.
          pattern = part[2]
          for (i = 3; i <= n - 2; i++) pattern = pattern "\\|" part[i]
          printf "| %s | `%s` | %s | %s | %.2f |\n", part[1] == "8" ? "UTF-8" : "UTF-16LE", pattern, part[n - 1], part[n], total / (mb * 1e6)
        }' "$dumps/$f"
    done
  } | tee "$out/instructions.md"
fi
