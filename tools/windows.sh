#!/usr/bin/env bash
# Cross-builds vexor.exe, uidgen.exe, vexscan.exe and quillet.exe with mingw-w64, runs
# the end-to-end suite of the Linux build against them under wine, and the
# front end's own tests, cross-built, under wine on a virtual X display.
#
#   bash tools/windows.sh [LINUX_BUILD_DIR]     (default: build/werror)
#   bash tools/windows.sh --build-only          the cross build alone, no tests
#
# The Linux build provides the decoder's test programs (e2e_tests,
# uidgen_tests); they are built there when missing.  wxWidgets for Windows
# and pugixml come from tools/wxmsw.sh and tools/pugixml_msw.sh, SQLite from
# tools/sqlite_msw.sh (built once per machine, then reused).  Wine gets a
# prefix of its own in build/wine-prefix (tools/lib.sh).  With
# QUILLET_SCREENSHOTS=DIR the window tests also leave main.png, output.png,
# map.png and map_all.png (the demo's map), library.png and library_map.png
# (the scenery library window and a conflict on the map), the windows as
# wine shows them, in DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib.sh
build_only=0
if [ "${1:-}" = "--build-only" ]; then
  build_only=1
  shift
fi
linux_build=${1:-build/werror}
windows_build=build/windows

# The cross build: Debian's cross compiler (posix thread model) and its
# binutils, CMake and Ninja.
bash tools/setup.sh --no-recommends g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake ninja-build
if [ "$build_only" = 0 ]; then
  # The tests: the Linux build's packages (its test programs run the
  # suite), wine (`wine` brings the wine command, `wine64` the 64-bit
  # loader it starts) and a virtual X display for the window tests.
  bash tools/setup.sh
  bash tools/setup.sh --no-recommends wine64 wine xvfb xauth
fi

echo "== wxWidgets, pugixml and SQLite for Windows"
wx_dir=$(bash tools/wxmsw.sh)
pugixml_dir=$(bash tools/pugixml_msw.sh)
sqlite_dir=$(bash tools/sqlite_msw.sh)

echo "== Windows cross build"
configure "$windows_build" Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
          -DVEXOR_WERROR=ON -DwxWidgets_CONFIG_EXECUTABLE="$wx_dir/build/wx-config" \
          -Dpugixml_DIR="$pugixml_dir" -DSQLite3_INCLUDE_DIR="$sqlite_dir/include" \
          -DSQLite3_LIBRARY="$sqlite_dir/lib/libsqlite3.a"
build "$windows_build"
vexor_exe=$PWD/$windows_build/vexor.exe
uidgen_exe=$PWD/$windows_build/uidgen/uidgen.exe
quillet_exe=$PWD/$windows_build/quillet/quillet.exe
vexscan_exe=$PWD/$windows_build/vexscan/vexscan.exe
# Static: nothing but the system's own DLLs may be imported (the front end
# adds those of the windows, dialogs and shell).
system_dlls='kernel32|msvcrt|advapi32|user32|bcrypt|gdi32|comdlg32|comctl32|shell32|shlwapi|ole32|oleaut32'
system_dlls+='|uxtheme|version|winspool\.drv|winmm|rpcrt4|oleacc|ws2_32|wsock32|imm32|winhttp'
for exe in "$vexor_exe" "$uidgen_exe" "$quillet_exe" "$vexscan_exe"; do
  [ -f "$exe" ] || continue
  if x86_64-w64-mingw32-objdump -p "$exe" | grep 'DLL Name:' |
       grep -viE "DLL Name: ($system_dlls)(\.dll)?\$"; then
    echo "$exe needs DLLs that would have to be shipped" >&2
    exit 1
  fi
done
# The front end starts the decoder from its own folder.
cmp "$vexor_exe" "$(dirname "$quillet_exe")/vexor.exe"
if [ "$build_only" = 1 ]; then exit 0; fi

if [ ! -x "$linux_build/tests/e2e_tests" ]; then
  configure_werror "$linux_build"
  build "$linux_build" e2e_tests
fi
if [ -f "$uidgen_exe" ] && [ ! -x "$linux_build/tests/uidgen/uidgen_tests" ] &&
   [ -f tests/uidgen/CMakeLists.txt ]; then
  build "$linux_build" uidgen_tests
fi

echo "== Wine prefix"
wine_start
wineserver -w

# One wine process kept waiting for the whole run: otherwise wine stops
# its own services after every program and starts them again for the
# next, which costs seconds a start.  At the end `wineserver -k` ends the
# processes of this prefix, the keeper among them.
keep=$(mktemp -u "${TMPDIR:-/tmp}/vexor-wine-keep.XXXXXX")
mkfifo "$keep"
wine cmd.exe /c pause <"$keep" >/dev/null 2>&1 &
keeper=$!
exec 9>"$keep"
rm -f "$keep"
finish() {
  wineserver -k 2>/dev/null || true
  exec 9>&- || true
  wait "$keeper" 2>/dev/null || true
}
trap finish EXIT

echo "== End-to-end suite against vexor.exe under wine"
# One test at a time: named mappings are shared by every process of the
# prefix, as they are by every process of a Windows logon.
VEXOR_TEST_EXE=$vexor_exe VEXOR_TEST_RUNNER=wine "$linux_build/tests/e2e_tests" --gtest_brief=1

echo "== vexor.exe in a console: names in other scripts shown as typed"
# A pseudo-terminal makes wine give the program a console, which shows
# what the program hands it; the models land beside the output.
console_dir=$(mktemp -d "${TMPDIR:-/tmp}/vexor-console.XXXXXX")
mkdir -p "$console_dir/Аэропорты/机场" "$console_dir/Ελλάδα"
cp samples/demo.bgl samples/objfile.txt "$console_dir/Аэропорты/机场/"
cp "$vexor_exe" "$console_dir/Аэропорты/机场/vexor.exe"
shown=$(cd "$console_dir" &&
        script -qec "wine 'Аэропорты/机场/vexor.exe' 'Аэропорты/机场/demo.bgl' 'Ελλάδα/demo.xml'" /dev/null </dev/null)
for line in 'Analyzing Аэропорты/机场/demo.bgl...' 'Output saved as Ελλάδα/demo.xml' 'Writing model hangar_large.mdl...'; do
  grep -qaF "$line" <<<"$shown" || { echo "the console does not show \"$line\": $shown" >&2; exit 1; }
done
[ -f "$console_dir/Ελλάδα/hangar_large.mdl" ] || { echo "the models are not beside the output" >&2; exit 1; }

echo "== vexor.exe reads the user's catalogue in %APPDATA%\\vexor where none lies beside it"
appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
if [ -e "$appdata/vexor" ]; then
  echo "$appdata/vexor is there already: the user's catalogue is not tried" >&2
else
  mkdir -p "$appdata/vexor"
  cp samples/objfile.txt "$appdata/vexor/"
  mkdir "$console_dir/plain"
  cp "$vexor_exe" samples/demo.bgl "$console_dir/plain/"
  shown=$(cd "$console_dir/plain" && wine vexor.exe demo.bgl) || true
  rm -rf "$appdata/vexor"
  grep -qaF 'Writing model hangar_large.mdl...' <<<"$shown" && ! grep -qa "Can't open" <<<"$shown" ||
    { echo "the user's catalogue was not read: $shown" >&2; exit 1; }
fi
rm -rf "$console_dir"

if [ -f "$uidgen_exe" ] && [ -x "$linux_build/tests/uidgen/uidgen_tests" ]; then
  echo "== uidgen.exe under wine"
  UIDGEN_TEST_EXE=$uidgen_exe VEXOR_TEST_RUNNER=wine UIDGEN_TEST_BURST=200 \
    "$linux_build/tests/uidgen/uidgen_tests" --gtest_filter='UidgenRun.*' --gtest_brief=1
else
  echo "== uidgen.exe not built here: its run tests are skipped"
fi

if [ -f "$vexscan_exe" ]; then
  echo "== vexscan.exe under wine: the same answers as the Linux build's on a generated library"
  for target in make_library vexscan; do
    [ -x "$linux_build/bench/$target" ] || [ -x "$linux_build/vexscan/$target" ] || build "$linux_build" "$target"
  done
  lib=$(mktemp -d "${TMPDIR:-/tmp}/vexscan-wine.XXXXXX")
  "$linux_build/bench/make_library" "$lib/fs9" --scale 0.02 >/dev/null
  # The answers with the library's folder written as {root}, each system's
  # way: the Linux path, or wine's drive path with backslashes.
  answers() {
    local root=$1 db=$2
    shift 2
    local code=0
    "$@" --db "$db" --report all "$(cfg_of "$root")" >"$lib/out" || code=$?
    [ "$code" -le 1 ] || { cat "$lib/out" >&2; echo "vexscan failed: $code" >&2; exit 1; }
    tr -d '\r' <"$lib/out" | grep -v '^Database: ' | sed "s|$(sed_quote "$root")|{root}|g" | tr '\\' '/'
  }
  sed_quote() { printf '%s' "$1" | sed 's/[]\\/.*^$[|]/\\&/g'; }
  cfg_of() { if [ "${1:1:1}" = ":" ]; then echo "$1\\scenery.cfg"; else echo "$1/scenery.cfg"; fi; }
  answers "$lib/fs9" "$lib/linux.sqlite" "$linux_build/vexscan/vexscan" >"$lib/linux.txt"
  answers "$(winepath -w "$lib/fs9")" "$(winepath -w "$lib/windows.sqlite")" wine "$vexscan_exe" >"$lib/windows.txt"
  diff "$lib/linux.txt" "$lib/windows.txt" >&2 || { echo "vexscan.exe answers otherwise than the Linux build" >&2; exit 1; }
  # A second scan reads nothing.
  answers "$(winepath -w "$lib/fs9")" "$(winepath -w "$lib/windows.sqlite")" wine "$vexscan_exe" >"$lib/again.txt"
  grep -q '^Read:     0 new or changed' "$lib/again.txt" || { echo "vexscan.exe read files again" >&2; exit 1; }
  echo "$(grep -c '' "$lib/linux.txt") lines of answers alike"
  rm -rf "$lib"
fi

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
                        "$shots/library.png $shots/library_map.png"
echo "Windows build passed under wine."
