#!/usr/bin/env bash
# The Linux build's end-to-end suite against vexor.exe under wine.
#
#   bash tools/wine/e2e.sh [LINUX_BUILD_DIR]     (default: build/werror)
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/lib.sh
windows_programs "${1:-}"
if [ ! -x "$linux_build/tests/e2e_tests" ]; then
  [ -f "$linux_build/build.ninja" ] || configure_werror "$linux_build"
  build "$linux_build" e2e_tests
fi
wine_keep
echo "== End-to-end suite against vexor.exe under wine"
# One test at a time: named mappings are shared by every process of the
# prefix, as they are by every process of a Windows logon.
VEXOR_TEST_EXE=$vexor_exe VEXOR_TEST_RUNNER=wine "$linux_build/tests/e2e_tests" --gtest_brief=1
