#!/usr/bin/env bash
# The document model's and the front end's tests, cross-built, under wine:
# the window-free ones, then the window tests on a virtual X display.
# With QUILLET_SCREENSHOTS=DIR the window tests also leave main.png,
# output.png, map.png and map_all.png (the demo's map), findings.png (a
# finding picked on the map), library.png and
# library_map.png (the scenery library window and a conflict on the map),
# the windows as wine shows them, in DIR.
#
#   bash tools/wine/window_tests.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/lib.sh
windows_programs
wine_keep
echo "== The document model's tests under wine"
wine "$windows_build/tests/fsdata/fsdata_tests.exe" --gtest_brief=1

echo "== quillet's tests under wine"
quillet_tests=$windows_build/tests/quillet
wine "$quillet_tests/quillet_unit_tests.exe" --gtest_brief=1
wine "$quillet_tests/quillet_map_tests.exe" --gtest_brief=1
[ ! -f "$quillet_tests/quillet_library_tests.exe" ] || wine "$quillet_tests/quillet_library_tests.exe" --gtest_brief=1
shots=${QUILLET_SCREENSHOTS:-}
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  shots=$(cd "$shots" && pwd)
  export QUILLET_SCREENSHOTS
  QUILLET_SCREENSHOTS=$(winepath -w "$shots")
fi
# The window tests run alone on their display.  A window test that waits
# for ever must not hold the run: 15 minutes at most.
timeout 900 xvfb-run -a -s "-screen 0 1280x1024x24" wine "$quillet_tests/quillet_gui_tests.exe" --gtest_brief=1
[ -z "$shots" ] || echo "== Screenshots: $shots/main.png $shots/output.png $shots/map.png $shots/map_all.png" \
                        "$shots/findings.png $shots/library.png $shots/library_map.png"
