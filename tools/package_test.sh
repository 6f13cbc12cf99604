#!/usr/bin/env bash
# Builds both packages (tools/package.sh) and checks them as a user gets
# them:
#   - the manual pages render without warnings;
#   - lintian finds no error in the .deb, and apt could install it here;
#   - unpacked into a scratch root, the .deb's vexor decodes the demo
#     exactly as the Linux build does, man finds vexor(1), and the desktop
#     entry is valid and finds its icon;
#   - unzipped into a scratch folder, the zip holds the programs, the
#     catalogue and CR LF texts, its vexor.exe decodes the demo exactly
#     as the Linux build does under wine, and every program carries the
#     project's version in its version resource.
#
#   bash tools/package_test.sh [LINUX_BUILD_DIR]     (default: build/werror)
set -euo pipefail
cd "$(dirname "$0")/.."
root_dir=$PWD
linux_build=${1:-build/werror}

bash tools/setup.sh --no-recommends lintian desktop-file-utils groff man-db unzip
bash tools/package.sh
if [ ! -x "$linux_build/vexor" ]; then
  cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXOR_WERROR=ON
  cmake --build "$linux_build" --target vexor
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
deb=build/packages/vexor-tools_${version}-1_amd64.deb
zip=build/packages/vexor-tools-${version}-windows-x64.zip
[ -n "$version" ] && [ -f "$deb" ] && [ -f "$zip" ] || { echo "no packages of version '$version'" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vexor-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# decode WORKDIR BINDIR: decodes the demo in WORKDIR with the vexor of
# BINDIR, started by its bare name through PATH as a user does (so it
# reads the sample catalogue copied into WORKDIR), and prints the document
# with its date masked.  The lock of its input mapping lives in WORKDIR,
# so decoders running elsewhere on the machine do not stop it.
decode() {
  mkdir -p "$1"
  cp samples/demo.bgl samples/objfile.txt "$1"/
  (cd "$1" && PATH=$2:$PATH XDG_RUNTIME_DIR=$1 vexor demo.bgl demo.xml >console.txt) || fail "$2/vexor exited with $? ($(cat "$1/console.txt"))"
  sed '2s/decoded by vexor on .*/decoded by vexor on DATE/' "$1/demo.xml"
}
decode "$scratch/native" "$root_dir/$linux_build" >"$scratch/expected.xml"

echo "== Manual pages"
for page in packaging/man/*.1; do
  warnings=$(groff -ww -z -man "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

echo "== $deb"
lintian --fail-on error "$deb"
apt-get install --simulate -q "./$deb" >/dev/null || fail "apt cannot install $deb"
debroot=$scratch/debroot
dpkg-deb -x "$deb" "$debroot"
for f in usr/bin/vexor usr/bin/uidgen usr/bin/quillet usr/bin/vexscan usr/share/man/man1/vexor.1.gz \
         usr/share/man/man1/uidgen.1.gz usr/share/man/man1/quillet.1.gz usr/share/man/man1/vexscan.1.gz \
         usr/share/applications/quillet.desktop \
         usr/share/icons/hicolor/scalable/apps/quillet.svg usr/share/doc/vexor-tools/copyright \
         usr/share/doc/vexor-tools/objfile.txt usr/share/doc/vexor-tools/README.md; do
  [ -f "$debroot/$f" ] || fail "$f is not in $deb"
done
decode "$scratch/deb" "$debroot/usr/bin" >"$scratch/deb.xml"
cmp "$scratch/expected.xml" "$scratch/deb.xml" || fail "the packaged vexor decodes the demo differently"
for model in "$scratch"/native/*.mdl; do cmp "$model" "$scratch/deb/${model##*/}"; done
[ "$(man -M "$debroot/usr/share/man" -w vexor)" = "$debroot/usr/share/man/man1/vexor.1.gz" ] || fail "man finds no vexor(1)"
for page in "$debroot"/usr/share/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
desktop-file-validate "$debroot/usr/share/applications/quillet.desktop"
"$debroot/usr/bin/uidgen" | grep -qE '^([0-9A-F]{8} ){4}'$'\r''$' || fail "the packaged uidgen prints no identifier"

echo "== $zip"
unzip -q "$zip" -d "$scratch/zip"
folder=$scratch/zip/vexor-tools-${version}-windows-x64
for f in vexor.exe uidgen.exe README.txt LICENSE.txt objfile.txt; do
  [ -f "$folder/$f" ] || fail "$f is not in $zip"
done
# quillet.exe whenever the cross build made it, and wxWidgets' licence
# whenever quillet.exe (which links it statically) is there.
if [ -n "$(find build/windows -name quillet.exe -print -quit)" ] && [ ! -f "$folder/quillet.exe" ]; then
  fail "quillet.exe is not in $zip"
fi
if [ -n "$(find build/windows -name vexscan.exe -print -quit)" ] && [ ! -f "$folder/vexscan.exe" ]; then
  fail "vexscan.exe is not in $zip"
fi
if [ -f "$folder/quillet.exe" ] && [ ! -f "$folder/wxWindows-licence.txt" ]; then
  fail "wxWindows-licence.txt is not in $zip"
fi
for f in README.txt LICENSE.txt; do
  if grep -qv $'\r$' "$folder/$f"; then fail "$f has lines without CR LF"; fi
done
for exe in "$folder"/*.exe; do
  resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null || true)
  grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" || fail "$exe carries no version $version"
done

export WINEPREFIX=$root_dir/build/wine-prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LANG=C.UTF-8 LC_ALL=C.UTF-8
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
wine wineboot --init >/dev/null 2>&1
# The unzipped decoder reads the catalogue that lies beside it.
mkdir -p "$scratch/wine"
cp samples/demo.bgl "$scratch/wine"/
(cd "$scratch/wine" && wine "$folder/vexor.exe" demo.bgl demo.xml >console.txt) || fail "vexor.exe exited with $?"
sed '2s/decoded by vexor on .*/decoded by vexor on DATE/' "$scratch/wine/demo.xml" >"$scratch/zip.xml"
cmp "$scratch/expected.xml" "$scratch/zip.xml" || fail "the unzipped vexor.exe decodes the demo differently"
for model in "$scratch"/native/*.mdl; do cmp "$model" "$scratch/wine/${model##*/}"; done
echo "Packages passed."
