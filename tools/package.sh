#!/usr/bin/env bash
# Builds the release packages into build/packages:
#   vexor-tools_VERSION-1_amd64.deb          from a Linux release build (build/package)
#   vexor-tools-VERSION-windows-x64.zip      from the Windows cross build (build/windows)
#
#   bash tools/package.sh
#
# The Linux build takes Debian's hardening flags (dpkg-buildflags); the
# Windows build is the one tools/windows.sh makes, reused when it exists.
# quillet.exe goes into the zip whenever that build produced it.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib.sh
out=build/packages

# The build packages; then dpkg-dev for dpkg-shlibdeps and
# dpkg-buildflags, and file, which CPack uses to find the programs to
# hand to dpkg-shlibdeps.
bash tools/setup.sh
bash tools/setup.sh --no-recommends dpkg-dev file gzip

echo "== Linux release build"
# Every hardening option Debian knows (bindnow and PIE as well).
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
configure build/package Release -DVEXOR_TESTS=OFF -DVEXOR_QUILLET=ON \
          -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
          -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
build build/package

echo "== Windows cross build"
bash tools/windows.sh --build-only

rm -rf "$out"
mkdir -p "$out"
cpack --config build/package/CPackConfig.cmake -B "$PWD/$out"
cpack --config build/windows/CPackConfig.cmake -B "$PWD/$out"
# CPack's own working folders are not part of the result.
rm -rf "$out/_CPack_Packages"
echo "== Packages"
ls -l "$out"
