#!/usr/bin/env bash
# Builds the INI fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) in build-fuzz/ and
# runs it. Usage: tests/fuzz/run.sh [SECONDS] [extra libFuzzer options]   (default 60 seconds)
# The corpus grows in build-fuzz/ini-corpus/; a crash leaves its input as build-fuzz/crash-*.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
shift || true
build="$root/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DDATEISUCHE_FUZZ=ON >/dev/null
cmake --build "$build" --target ini_fuzz -j2
mkdir -p "$build/ini-corpus"
cd "$build"
# The target works on a file in /dev/shm/ini-fuzz-<pid>/ (a write syncs its file).
"$build/tests/fuzz/ini_fuzz" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 \
  -print_final_stats=1 "$@" "$build/ini-corpus" "$root/tests/fuzz/seeds" &
pid=$!
rc=0
wait "$pid" || rc=$?
rm -rf "/dev/shm/ini-fuzz-$pid"
exit "$rc"
