# Shared by the benchmark scripts (source it): where the build, the programs and the corpora are,
# and making a corpus once. Sets root, build, parent, cli and gen.
#   BUILD_DIR  the build folder (default build/, relative to the checkout)
#   $1         the folder for corpora (default bench/out)
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
parent="${1:-$root/bench/out}"
cli="$build/cli/dateisuche-cli"
gen="$build/bench/corpus/make-corpus"

# Stops the script unless every named program of the build exists.
bench_require_built() {
  local exe
  for exe in "$@"; do
    if [ ! -x "$exe" ]; then
      echo "missing $exe: build it first (cmake --build $build)" >&2
      exit 2
    fi
  done
}

# make_corpus DIR OPTIONS...: made once, again only when its options change.
make_corpus() {
  local dir="$1"
  shift
  local stamp="$dir.options"
  mkdir -p "$(dirname "$dir")"
  if [ ! -d "$dir" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$*" ]; then
    rm -rf "$dir" "$stamp"
    echo "making $dir ..."
    "$gen" --out "$dir" "$@" --quiet
    echo "$*" >"$stamp"
  fi
}
