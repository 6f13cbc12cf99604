#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer), replays every regression case, and fuzzes
# each target for its share of the given number of seconds (default 60):
#   fuzz_decode       the whole decoder, from the demo BGL
#   fuzz_index_bgl    a BGL through the scenery index into a database
#   fuzz_scenery_cfg  a scenery.cfg parsed and its areas placed
# Every crash, timeout or oversized result a target ever found stays a
# regression case in its folder (fuzz/regressions for the decoder).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib.sh
seconds=${1:-60}
configure build/fuzz RelWithDebInfo -DVEXOR_FUZZ=ON -DVEXOR_TESTS=OFF -DVEXOR_QUILLET=OFF \
          -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
targets=(fuzz_decode fuzz_index_bgl fuzz_scenery_cfg)
declare -A regressions=([fuzz_decode]=fuzz/regressions [fuzz_index_bgl]=fuzz/index_bgl_regressions
                        [fuzz_scenery_cfg]=fuzz/scenery_cfg_regressions)
build build/fuzz "${targets[@]}"

# Seeds: the demo BGL and the decoder's cases for both BGL targets, a
# small scenery.cfg for the last.
for target in "${targets[@]}"; do mkdir -p "build/fuzz/corpus/$target"; done
for target in fuzz_decode fuzz_index_bgl; do
  cp samples/*.bgl fuzz/regressions/* "build/fuzz/corpus/$target"/ 2>/dev/null || true
done
printf '[General]\r\nTitle=FS9 World Scenery\r\n\r\n[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nLayer=1\r\nActive=TRUE\r\nRequired=TRUE\r\n\r\n[Area.002]\r\nTitle=Harbor\r\nLocal=C:\\FS9\\Addon Scenery\\Harbor\r\nLayer=2\r\nActive=TRUE\r\nExclude=N47 30,W122 20,N47 20,W122 10,library\r\n' \
  > build/fuzz/corpus/fuzz_scenery_cfg/scenery.cfg

share=$(( seconds / ${#targets[@]} ))
[ "$share" -gt 0 ] || share=1
for target in "${targets[@]}"; do
  cases=${regressions[$target]}
  if [ -d "$cases" ] && [ -n "$(ls -A "$cases")" ]; then
    cp "$cases"/* "build/fuzz/corpus/$target"/
    "build/fuzz/fuzz/$target" -runs=0 -timeout=10 "$cases"/*
  fi
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz/$target" -max_total_time="$share" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build/fuzz/$target-" "build/fuzz/corpus/$target"
done
