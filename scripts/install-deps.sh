#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need (only those missing).
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev qt6-translations-l10n libicu-dev
  libarchive-dev libexpat1-dev
  # The index of repeat searches: its store and its compression.
  libsqlite3-dev libzstd-dev
  shared-mime-info adwaita-icon-theme fonts-dejavu-core xdg-utils locales
  # The extraction helper: its sandbox and its PDF library (MuPDF, static, with what it links).
  libseccomp-dev libmupdf-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev libjpeg-dev
  libfreetype-dev libharfbuzz-dev zlib1g-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ((${#missing[@]})); then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
# A German locale, so that the tests of locale-independent number reading have one to resist.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: no German locale; one test is skipped" >&2
fi
