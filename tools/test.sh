#!/usr/bin/env bash
# Builds everything twice and runs every test: a -Werror build, then an
# AddressSanitizer + UndefinedBehaviorSanitizer build, then a short fuzz run,
# then the Windows cross build under wine, then the packages.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib.sh
bash tools/setup.sh

configure_werror build/werror
build build/werror
ctest --test-dir build/werror --output-on-failure -j"$jobs"

configure build/asan Debug -DVEXOR_WERROR=ON -DVEXOR_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
build build/asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs"

bash tools/fuzz.sh 60
bash tools/windows.sh build/werror
bash tools/package_test.sh build/werror
echo "All tests passed."
