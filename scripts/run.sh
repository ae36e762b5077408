#!/usr/bin/env bash
# Installs what is missing, builds, and starts the file finder. Arguments go to the program
# (the window takes one optional folder to search in).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
if [ -x "$root/build/search/dateisuche" ]; then
  exec "$root/build/search/dateisuche" "$@"
fi
exec "$root/build/cli/dateisuche-cli" "$@"
