#!/usr/bin/env bash
# Builds SQLite for Windows (a static library) with Debian's mingw-w64,
# from Debian's own sqlite3 source package with its patches, once per
# machine, and prints the folder it is installed in (include/sqlite3.h and
# lib/libsqlite3.a; hand them to the cross build as -DSQLite3_INCLUDE_DIR
# and -DSQLite3_LIBRARY).
#
#   bash tools/sqlite_msw.sh     prints the folder, building it first when missing
#
# The build lives outside the checkout, in ${VEXOR_CACHE:-~/.cache/vexor},
# under a name made of the SQLite version and a digest of the build flags,
# as tools/pugixml_msw.sh does.  The single-file form of SQLite (sqlite3.c)
# is generated from the source tree on this machine (that step needs tclsh
# and is the same for every system), then compiled with the cross compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. tools/lib.sh

bash tools/setup.sh --no-recommends g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev tcl make gcc >&2

version=3.40.1
flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS=-O2 -DSQLITE_THREADSAFE=1")
key=$(printf '%s\n' "$version" "${flags[@]}" "$(cat cmake/mingw-w64.cmake)" | sha256sum | cut -c1-12)
cache=${VEXOR_CACHE:-$HOME/.cache/vexor}
dest=$cache/sqlite-msw-$version-$key
prefix=$dest/prefix

if [ -f "$dest/done" ]; then
  echo "$prefix"
  exit 0
fi

echo "== SQLite $version for Windows: building once into $dest" >&2
start=$(date +%s)
# The "done" mark comes last, so a build cut short is started again.
rm -rf "$dest"
work=$dest/work
mkdir -p "$work"
fetch_debian_source "$work" sqlite3
dsc=$(ls "$work"/sqlite3_"$version"-*.dsc 2>/dev/null | head -n1)
[ -n "$dsc" ] || { echo "Debian's sqlite3 source is not version $version" >&2; exit 1; }
# Debian's patches applied, as in the Linux library.
(cd "$work" && dpkg-source -x --no-check "$dsc" src) >"$dest/unpack.log" 2>&1 ||
  { tail -n 20 "$dest/unpack.log" >&2; exit 1; }

mkdir -p "$work/amalgamation"
(cd "$work/amalgamation" && ../src/configure --disable-tcl && make sqlite3.c) >"$dest/amalgamation.log" 2>&1 ||
  { tail -n 40 "$dest/amalgamation.log" >&2; exit 1; }

cat >"$work/amalgamation/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(sqlite3 C)
add_library(sqlite3 STATIC sqlite3.c)
install(TARGETS sqlite3 ARCHIVE DESTINATION lib)
install(FILES sqlite3.h sqlite3ext.h DESTINATION include)
CMAKE
cmake -S "$work/amalgamation" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DCMAKE_INSTALL_PREFIX="$prefix" "${flags[@]}" >"$dest/configure.log" 2>&1 ||
  { tail -n 40 "$dest/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j"$(nproc 2>/dev/null || echo 2)" >"$dest/build.log" 2>&1 &&
  cmake --install "$work/build" >>"$dest/build.log" 2>&1 ||
  { tail -n 40 "$dest/build.log" >&2; exit 1; }
[ -f "$prefix/lib/libsqlite3.a" ] && [ -f "$prefix/include/sqlite3.h" ] ||
  { echo "no library in $prefix" >&2; exit 1; }

rm -rf "$work"
build_done "$dest" "$start"
echo "== SQLite built in $(cat "$dest/done")" >&2
echo "$prefix"
