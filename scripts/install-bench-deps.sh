#!/usr/bin/env bash
# Installs what the benchmarks compare against and read, beyond what building needs
# (scripts/install-deps.sh): the other search tools, poppler for the PDF library comparison
# (bench/pdftext builds a poppler helper when it is there), the pdfTeX manuals of
# texlive-latex-base-doc, and the producers that tests/extract/fixtures' scripts and the office
# corpus use, and the regular-expression engines bench/questions compares (with valgrind for its
# instruction counts). Tests and CI need none of it.
set -euo pipefail
"$(dirname "$0")/install-deps.sh"
packages=(
  hyperfine ripgrep ugrep pdfgrep libpoppler-cpp-dev texlive-latex-base-doc
  texlive-latex-recommended-doc texlive-pictures-doc
  zip unzip p7zip-full zstd xz-utils bzip2 pandoc python3-docx python3-openpyxl python3-reportlab
  libpcre2-dev libre2-dev libvectorscan-dev valgrind
)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${packages[@]}"
