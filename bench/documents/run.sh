#!/usr/bin/env bash
# Documents and archives: dateisuche-cli against pdfgrep on the pdfTeX manuals of
# texlive-latex-base-doc (one word, pdfgrep -r -l -i, one thread) and against ugrep -z -l -r on
# this machine's gzip'd manual pages (both every core, case-sensitive), files per second per core
# on 1,000 generated office files, and bench-documents' summed memory (PSS) of the program and its
# helpers and time from Stop to idle. Warm cache: every command runs once before it is timed.
# hyperfine writes the output to a pipe: some tools stop at the first hit when it goes to /dev/null.
# dateisuche-cli runs without its index here (every run extracts again); bench/index/run.sh times
# the repeat searches the index answers.
#   bench/documents/run.sh [CORPUS_DIR]    (BUILD_DIR: the build folder, default build/)
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
docs="$build/cli/bench-documents"
bench_require_built "$cli" "$docs" "$build/cli/dateisuche-extract"
pdfs=/usr/share/doc/texlive-doc/latex/base
office="$parent/office"
[ -d "$office" ] || /usr/bin/python3 "$root/bench/documents/make-office-corpus.py" "$office" 500
hf() { hyperfine --output=pipe -i -w 1 -r "${RUNS:-5}" -N "$@" 2>&1 | grep -E 'Benchmark|Time|faster'; }

echo "== PDF: $(find "$pdfs" -name '*.pdf' | wc -l) manuals"
for word in file Rechnung; do
  hf "$cli --no-index -t $word -n *.pdf $pdfs" "pdfgrep -r -l -i $word $pdfs"
done
echo "== gzip'd manual pages: $(find /usr/share/man -name '*.gz' | wc -l) files"
for word in symlink Mahnung; do
  hf "$cli --no-index -z -c -t $word /usr/share/man" "ugrep -z -l -r -F $word /usr/share/man"
done
echo "== office: $(ls "$office" | wc -l) .docx and .odt files, one thread"
hf "$cli --no-index -j 1 -t Zwischenablage $office" "$cli --no-index -j 1 -t Nichtda $office"
echo "== memory (program + helpers) and Stop to idle"
"$docs" Rechnung "$pdfs"
"$docs" --archives Mahnung /usr/share/man
"$docs" Zwischenablage "$office"
"$docs" --archives Rechnung "$root/tests/extract/fixtures"
for ms in 300 800; do "$docs" --stop-after "$ms" Rechnung "$pdfs"; done
