#!/usr/bin/env bash
# Compares the PDF libraries on the pdfTeX manuals of texlive-latex-base-doc (one thread):
# in-process text of every page, a listing search stopping at the first hit, pdfgrep for
# reference, and a replay of a mutated corpus through each library's helper.
# Usage: bench/pdftext/run.sh BUILD_DIR [MUTANTS (default 20000)]
set -euo pipefail
build="$(cd "$1" && pwd)"
mutants="${2:-20000}"
here="$(cd "$(dirname "$0")" && pwd)"
corpus=/usr/share/doc/texlive-doc/latex/base
mapfile -t pdfs < <(find "$corpus" -name '*.pdf' | sort)
echo "${#pdfs[@]} PDFs in $corpus"
for word in file Rechnung; do
  for lib in mupdf poppler; do
    /usr/bin/time -f "  wall %e s, user %U s, peak RSS %M kB" "$build/bench/pdftext/pdftext_bench_$lib" -l -w "$word" "${pdfs[@]}"
  done
  /usr/bin/time -f "  pdfgrep -r -l -i $word: wall %e s, user %U s, peak RSS %M kB" pdfgrep -r -l -i "$word" "$corpus" >/dev/null || true
done
# Mutants of the smaller half of the manuals, made under /tmp and removed afterwards.
work="$(mktemp -d /tmp/pdf-mutants.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mapfile -t seeds < <(find "$corpus" -name '*.pdf' -size -300k | sort)
"$here/mutate.py" "$work" "$mutants" "${seeds[@]}"
for lib in mupdf poppler; do
  echo "replay of $mutants mutants through dateisuche-extract-$lib:"
  find "$work" -name '*.pdf' | sort | "$build/bench/pdftext/pdftext_replay" "$build/bench/pdftext/dateisuche-extract-$lib"
done
