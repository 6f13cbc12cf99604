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
# as tools/lib.sh says (build_debian_source).  The single-file form of
# SQLite (sqlite3.c) is generated from the source tree on this machine
# (that step needs tclsh and is the same for every system), then compiled
# with the cross compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. tools/lib.sh

bash tools/setup.sh --no-recommends g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev tcl make gcc >&2

# The source package, exactly this version.
sources=(sqlite3=3.40.1-2+deb12u2)
flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS=-O2 -DSQLITE_THREADSAFE=1")
key=$(printf "%s\n" "${flags[@]}" "$(cat cmake/mingw-w64.cmake)")

# sqlite_build DEST WORK: the library and its headers in DEST/prefix.
sqlite_build() {
  local prefix=$1/prefix work=$2
  # Debian's patches applied, as in the Linux library.
  (cd "$work" && dpkg-source -x --no-check sqlite3_*.dsc src)
  mkdir -p "$work/amalgamation"
  (cd "$work/amalgamation" && ../src/configure --disable-tcl && make sqlite3.c)
  cat >"$work/amalgamation/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(sqlite3 C)
add_library(sqlite3 STATIC sqlite3.c)
install(TARGETS sqlite3 ARCHIVE DESTINATION lib)
install(FILES sqlite3.h sqlite3ext.h DESTINATION include)
CMAKE
  cmake -S "$work/amalgamation" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${flags[@]}"
  cmake --build "$work/build" -j"$jobs"
  cmake --install "$work/build"
  [ -f "$prefix/lib/libsqlite3.a" ] && [ -f "$prefix/include/sqlite3.h" ] ||
    { echo "no library in $prefix" >&2; exit 1; }
}

build_debian_source sqlite-msw sqlite_build "$key" "${sources[@]}"
echo "$build_dest/prefix"
