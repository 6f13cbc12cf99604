#!/usr/bin/env bash
# Builds pugixml for Windows (a static library) with Debian's mingw-w64,
# from Debian's own pugixml source package, once per machine, and prints
# the folder of its CMake package (hand it to the cross build as
# -Dpugixml_DIR=...).
#
#   bash tools/pugixml_msw.sh     prints the package folder, building it first when missing
#
# The build lives outside the checkout, in ${VEXOR_CACHE:-~/.cache/vexor},
# under a name made of the pugixml version and a digest of the build flags,
# so every checkout and every later run of the machine reuses it. The
# source package is fetched as tools/lib.sh says; no other version is
# taken in its place.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. tools/lib.sh

bash tools/setup.sh --no-recommends g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev >&2

version=1.13
flags=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF
       "-DCMAKE_CXX_FLAGS=-O2")
key=$(printf '%s\n' "$version" "${flags[@]}" "$(cat cmake/mingw-w64.cmake)" | sha256sum | cut -c1-12)
cache=${VEXOR_CACHE:-$HOME/.cache/vexor}
dest=$cache/pugixml-msw-$version-$key
package=$dest/prefix/lib/cmake/pugixml

if [ -f "$dest/done" ]; then
  echo "$package"
  exit 0
fi

echo "== pugixml $version for Windows: building once into $dest" >&2
start=$(date +%s)
# The "done" mark comes last, so a build cut short is started again.
rm -rf "$dest"
work=$dest/work
mkdir -p "$work"
fetch_debian_source "$work" "pugixml=$version-0.2"
tarball=$(ls "$work"/pugixml_*.orig.tar.* | head -n1)
mkdir -p "$work/src"
tar -xf "$tarball" -C "$work/src" --strip-components=1

cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DCMAKE_INSTALL_PREFIX="$dest/prefix" "${flags[@]}" >"$dest/configure.log" 2>&1 ||
  { tail -n 40 "$dest/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j"$(nproc 2>/dev/null || echo 2)" >"$dest/build.log" 2>&1 &&
  cmake --install "$work/build" >>"$dest/build.log" 2>&1 ||
  { tail -n 40 "$dest/build.log" >&2; exit 1; }
[ -f "$package/pugixml-config.cmake" ] || { echo "no CMake package in $package" >&2; exit 1; }

rm -rf "$work"
build_done "$dest" "$start"
echo "== pugixml built in $(cat "$dest/done")" >&2
echo "$package"
