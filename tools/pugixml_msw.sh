#!/usr/bin/env bash
# Builds pugixml for Windows (a static library) with Debian's mingw-w64,
# from Debian's own pugixml source package, once per machine, and prints
# the folder of its CMake package (hand it to the cross build as
# -Dpugixml_DIR=...).
#
#   bash tools/pugixml_msw.sh     prints the package folder, building it first when missing
#
# The build lives outside the checkout, in ${VEXOR_CACHE:-~/.cache/vexor},
# as tools/lib.sh says (build_debian_source).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. tools/lib.sh

bash tools/setup.sh --no-recommends g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev >&2

# The source package, exactly this version.
sources=(pugixml=1.13-0.2)
flags=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF
       "-DCMAKE_CXX_FLAGS=-O2")
key=$(printf "%s\n" "${flags[@]}" "$(cat cmake/mingw-w64.cmake)")

# pugixml_build DEST WORK: the library and its CMake package in DEST/prefix.
pugixml_build() {
  unpack_orig "$2" pugixml "$2/src"
  cmake -S "$2/src" -B "$2/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$1/prefix" "${flags[@]}"
  cmake --build "$2/build" -j"$jobs"
  cmake --install "$2/build"
  [ -f "$1/prefix/lib/cmake/pugixml/pugixml-config.cmake" ] || { echo "no CMake package in $1/prefix" >&2; exit 1; }
}

build_debian_source pugixml-msw pugixml_build "$key" "${sources[@]}"
echo "$build_dest/prefix/lib/cmake/pugixml"
