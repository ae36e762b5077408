#!/usr/bin/env bash
# The index of extracted text: a search with documents and archives (-z) without the index, its
# first run with the index emptied before (which fills it), and the repeat the index answers, in
# alternating rounds, with the store's size against the folder's bytes. One text found nowhere
# (every document read whole, so kept) and one found nearly everywhere (documents read up to the
# first hit, not kept). The cache folder is a temporary one, never the user's.
#   bench/index/run.sh [FOLDER]   (default /usr/share/doc; ROUNDS: rounds, default 5)
set -euo pipefail
source "$(dirname "$0")/../lib.sh" /dev/null
bench_require_built "$cli" "$build/cli/dateisuche-extract"
folder="${1:-/usr/share/doc}"
XDG_CACHE_HOME="$(mktemp -d)"
export XDG_CACHE_HOME
trap 'rm -rf "$XDG_CACHE_HOME"' EXIT
seconds() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1 || true; e=$(date +%s%N); echo $(((e - s) / 1000000)); }
echo "== $folder: $(find "$folder" -type f | wc -l) files, $(du -sb "$folder" | cut -f1) bytes," \
  "$(find "$folder" -name '*.pdf' | wc -l) PDFs, $(find "$folder" -name '*.gz' | wc -l) gz"
for text in xqzzyq the; do
  echo "-- -z -t $text (ms)"
  "$cli" -z -t "$text" "$folder" >/dev/null 2>&1 || true
  for ((round = 1; round <= ${ROUNDS:-5}; ++round)); do
    without=$(seconds "$cli" -z -t "$text" --no-index "$folder")
    "$cli" --index-clear
    first=$(seconds "$cli" -z -t "$text" "$folder")
    # Entries are trusted only once their files are older than a second before their reading.
    sleep 1.1
    repeat=$(seconds "$cli" -z -t "$text" "$folder")
    echo "without $without  first $first  repeat $repeat"
  done
  echo "store: $(stat -c %s "$XDG_CACHE_HOME/dateisuche/index.sqlite") bytes"
done
