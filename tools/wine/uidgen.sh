#!/usr/bin/env bash
# The Linux build's uidgen run tests against uidgen.exe under wine.
#
#   bash tools/wine/uidgen.sh [LINUX_BUILD_DIR]     (default: build/werror)
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/lib.sh
windows_programs "${1:-}"
if [ ! -f "$uidgen_exe" ] || [ ! -f tests/uidgen/CMakeLists.txt ]; then
  echo "== uidgen.exe not built here: its run tests are skipped"
  exit 0
fi
[ -x "$linux_build/tests/uidgen/uidgen_tests" ] || build "$linux_build" uidgen_tests
wine_keep
echo "== uidgen.exe under wine"
UIDGEN_TEST_EXE=$uidgen_exe VEXOR_TEST_RUNNER=wine UIDGEN_TEST_BURST=200 \
  "$linux_build/tests/uidgen/uidgen_tests" --gtest_filter='UidgenRun.*' --gtest_brief=1
