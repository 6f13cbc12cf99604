#!/usr/bin/env bash
# Builds the fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and fuzzes the whole decoder for the given
# number of seconds (default 60), starting from the demo BGL.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib.sh
seconds=${1:-60}
configure build/fuzz RelWithDebInfo -DVEXOR_FUZZ=ON -DVEXOR_TESTS=OFF -DVEXOR_QUILLET=OFF \
          -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
build build/fuzz fuzz_decode
corpus=build/fuzz/corpus
mkdir -p "$corpus"
cp samples/*.bgl "$corpus"/ 2>/dev/null || true
[ -d fuzz/regressions ] && cp fuzz/regressions/* "$corpus"/ 2>/dev/null || true
# Every crash, timeout or oversized document the fuzzer ever found stays
# a regression case.
if [ -d fuzz/regressions ]; then
  build/fuzz/fuzz/fuzz_decode -runs=0 -timeout=10 fuzz/regressions/*
fi
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/fuzz/fuzz/fuzz_decode -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build/fuzz/ "$corpus"
