#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) in build-fuzz/ and runs it.
# Usage: tests/fuzz/run.sh [ini|filelist|xmltext|rtf|protocol] [SECONDS] [extra libFuzzer options]
# (default: ini, 60 seconds). The corpus grows in build-fuzz/<target>-corpus/; a crash leaves its
# input as build-fuzz/crash-*.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
target=ini
case "${1:-}" in ini|filelist|xmltext|rtf|protocol) target="$1"; shift ;; esac
seconds="${1:-60}"
shift || true
build="$root/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DDATEISUCHE_FUZZ=ON >/dev/null
cmake --build "$build" --target "${target}_fuzz" -j2
mkdir -p "$build/$target-corpus"
cd "$build"
# The target works on files in /dev/shm/<target>-fuzz-<pid>/ (a write syncs its file).
"$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 \
  -print_final_stats=1 "$@" "$build/$target-corpus" "$root/tests/fuzz/seeds/$target" &
pid=$!
rc=0
wait "$pid" || rc=$?
rm -rf "/dev/shm/$target-fuzz-$pid"
exit "$rc"
