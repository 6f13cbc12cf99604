#!/usr/bin/env bash
# Cross-builds vexor.exe, uidgen.exe, vexscan.exe and quillet.exe with mingw-w64, then
# runs each wine scenario of tools/wine/ in turn: the end-to-end suite of the
# Linux build against vexor.exe, the console with names in other scripts,
# the catalogue in %APPDATA%, uidgen, vexscan against the Linux build's
# answers and its Little Navmap database, and the document model's and
# front end's tests, cross-built.
#
#   bash tools/windows.sh [LINUX_BUILD_DIR]     (default: build/werror)
#   bash tools/windows.sh --build-only          the cross build alone, no tests
#
# Each scenario also runs alone, after a build: bash tools/wine/e2e.sh, for
# example.  The Linux build provides the test programs that run against
# the Windows ones; they are built there when missing.  wxWidgets for
# Windows and pugixml come from tools/wxmsw.sh and tools/pugixml_msw.sh,
# SQLite from tools/sqlite_msw.sh (built once per machine, then reused).
# Wine gets a prefix of its own in build/wine-prefix (tools/lib.sh).  With
# QUILLET_SCREENSHOTS=DIR the window tests also leave pictures of the
# windows in DIR (tools/wine/window_tests.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib.sh
build_only=0
if [ "${1:-}" = "--build-only" ]; then
  build_only=1
  shift
fi
linux_build=${1:-build/werror}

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
windows_programs "$linux_build"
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

for scenario in e2e console_names user_catalogue uidgen vexscan_answers little_navmap window_tests; do
  bash "tools/wine/$scenario.sh" "$linux_build"
done
echo "Windows build passed under wine."
