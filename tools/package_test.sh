#!/usr/bin/env bash
# Builds both packages (tools/package.sh) and checks them as a user gets
# them:
#   - the manual pages render without warnings;
#   - lintian finds no error in the .deb, and apt could install it here;
#   - unpacked into a scratch root, the .deb's vexor decodes the demo
#     exactly as the Linux build does, reads the user's catalogue in
#     $XDG_CONFIG_HOME/vexor when none lies beside it, man finds vexor(1),
#     and the desktop entry is valid and finds its icon;
#   - unzipped into a scratch folder, the zip holds the programs, the
#     catalogue and CR LF texts, its vexor.exe decodes the demo exactly
#     as the Linux build does under wine, also from and into folders named
#     in Cyrillic, CJK and Greek letters, and every program carries the
#     project's version in its version resource;
#   - each package carries the notice of every library its programs link
#     statically, as their linker maps show them (packaging/notices).
#
#   bash tools/package_test.sh [LINUX_BUILD_DIR]     (default: build/werror)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib.sh
root_dir=$PWD
linux_build=${1:-build/werror}

bash tools/setup.sh --no-recommends lintian desktop-file-utils groff man-db unzip
bash tools/package.sh
if [ ! -x "$linux_build/vexor" ]; then
  configure_werror "$linux_build"
  build "$linux_build" vexor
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
  mask_date "$1/demo.xml"
}
decode "$scratch/native" "$root_dir/$linux_build" >"$scratch/expected.xml"

# static_notices MAP...: the notices (packaging/notices/NAME.txt) that the
# archives the linker maps name ask for, one a line; fails on an archive
# that packaging/notices/archives.txt does not know.  Archives named by a
# relative path are this build's own.
static_notices() {
  local archive name pattern notice found
  sed -n '/^Archive member included/,/^\(Discarded input sections\|Allocating common symbols\|Memory Configuration\)/p' "$@" |
    grep -oE '^[^ (]+\.a\(' | sed 's/($//' | sort -u |
    while read -r archive; do
      case $archive in /*) ;; *) continue ;; esac
      name=${archive##*/}
      found=
      while read -r pattern notice; do
        case $pattern in '#'* | '') continue ;; esac
        # shellcheck disable=SC2254
        case $name in $pattern) found=$notice; break ;; esac
      done <packaging/notices/archives.txt
      [ -n "$found" ] || fail "$archive is linked statically, and packaging/notices/archives.txt names no notice for it"
      [ "$found" = - ] || echo "$found"
    done | sort -u
}

# program_maps BUILD SUFFIX: the linker maps of the packaged programs.
program_maps() {
  local program map
  for program in vexor uidgen quillet vexscan; do
    map=$(find "$1" -name "$program$2.map" -print -quit)
    [ -z "$map" ] || echo "$map"
  done
}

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
# Started by its full path, as quillet starts it, the packaged decoder
# finds no catalogue beside itself and reads the user's own.
mkdir -p "$scratch/user/config/vexor" "$scratch/user/decode"
cp samples/objfile.txt "$scratch/user/config/vexor/"
cp samples/demo.bgl "$scratch/user/decode/"
(cd "$scratch/user/decode" && XDG_CONFIG_HOME=$scratch/user/config XDG_RUNTIME_DIR=$scratch/user \
   "$debroot/usr/bin/vexor" demo.bgl demo.xml >console.txt) || fail "the packaged vexor exited with $?"
grep -q '^Writing model hangar_large.mdl...$' "$scratch/user/decode/console.txt" && ! grep -q "Can't open" "$scratch/user/decode/console.txt" ||
  fail "the packaged vexor does not read the user's catalogue: $(cat "$scratch/user/decode/console.txt")"
[ "$(man -M "$debroot/usr/share/man" -w vexor)" = "$debroot/usr/share/man/man1/vexor.1.gz" ] || fail "man finds no vexor(1)"
for page in "$debroot"/usr/share/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
desktop-file-validate "$debroot/usr/share/applications/quillet.desktop"
mapfile -t maps < <(program_maps build/package "")
[ "${#maps[@]}" -ge 3 ] || fail "build/package has no linker maps of vexor, uidgen and quillet"
notices=$(static_notices "${maps[@]}")
copyright=$(cat "$debroot/usr/share/doc/vexor-tools/copyright")
for notice in $notices; do
  [[ "$copyright" == *"$(cat "packaging/notices/$notice.txt")"* ]] || fail "the copyright file lacks the notice of $notice"
done
echo "statically linked into the .deb's programs, with a notice:" ${notices:-none}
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
mapfile -t maps < <(program_maps build/windows .exe)
[ "${#maps[@]}" -ge 2 ] || fail "build/windows has no linker maps of vexor.exe and uidgen.exe"
notices=$(static_notices "${maps[@]}")
for notice in $notices; do
  [ -f "$folder/$notice-licence.txt" ] || fail "$notice-licence.txt is not in $zip"
  tr -d '\r' <"$folder/$notice-licence.txt" | cmp -s - "packaging/notices/$notice.txt" ||
    fail "$notice-licence.txt in $zip is not packaging/notices/$notice.txt"
  if grep -qv $'\r$' "$folder/$notice-licence.txt"; then fail "$notice-licence.txt has lines without CR LF"; fi
done
echo "statically linked into the zip's programs, with a notice:" $notices
for f in README.txt LICENSE.txt; do
  if grep -qv $'\r$' "$folder/$f"; then fail "$f has lines without CR LF"; fi
done
for exe in "$folder"/*.exe; do
  resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null || true)
  grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" || fail "$exe carries no version $version"
done

trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
wine_start
# The unzipped decoder reads the catalogue that lies beside it.
mkdir -p "$scratch/wine"
cp samples/demo.bgl "$scratch/wine"/
(cd "$scratch/wine" && wine "$folder/vexor.exe" demo.bgl demo.xml >console.txt) || fail "vexor.exe exited with $?"
mask_date "$scratch/wine/demo.xml" >"$scratch/zip.xml"
cmp "$scratch/expected.xml" "$scratch/zip.xml" || fail "the unzipped vexor.exe decodes the demo differently"
for model in "$scratch"/native/*.mdl; do cmp "$model" "$scratch/wine/${model##*/}"; done
# From a folder named in Cyrillic and CJK letters into one named in Greek
# letters: the same document, the models beside it, the names printed as
# they were typed.
mkdir -p "$scratch/wine/Аэропорты/机场" "$scratch/wine/Ελλάδα"
cp samples/demo.bgl "$scratch/wine/Аэропорты/机场/"
(cd "$scratch/wine" && wine "$folder/vexor.exe" 'Аэропорты/机场/demo.bgl' 'Ελλάδα/demo.xml' >console-unicode.txt) ||
  fail "vexor.exe exited with $? on names in other scripts"
mask_date "$scratch/wine/Ελλάδα/demo.xml" | cmp -s "$scratch/expected.xml" - ||
  fail "the unzipped vexor.exe decodes the demo in other scripts' folders differently"
for model in "$scratch"/native/*.mdl; do cmp "$model" "$scratch/wine/Ελλάδα/${model##*/}"; done
grep -q $'^Analyzing Аэропорты/机场/demo.bgl...\r$' "$scratch/wine/console-unicode.txt" &&
  grep -q $'^Output saved as Ελλάδα/demo.xml\r$' "$scratch/wine/console-unicode.txt" ||
  fail "vexor.exe does not print the names as typed: $(cat "$scratch/wine/console-unicode.txt")"
echo "Packages passed."
