#!/usr/bin/env bash
# vexor.exe under wine reads the user's catalogue in %APPDATA%\vexor where
# none lies beside it.
#
#   bash tools/wine/user_catalogue.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/lib.sh
windows_programs
wine_keep
echo "== vexor.exe reads the user's catalogue in %APPDATA%\\vexor where none lies beside it"
appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
if [ -e "$appdata/vexor" ]; then
  echo "$appdata/vexor is there already: the user's catalogue is not tried" >&2
  exit 0
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/vexor-catalogue.XXXXXX")
mkdir -p "$appdata/vexor"
cp samples/objfile.txt "$appdata/vexor/"
cp "$vexor_exe" samples/demo.bgl "$dir/"
shown=$(cd "$dir" && wine vexor.exe demo.bgl) || true
rm -rf "$appdata/vexor" "$dir"
grep -qaF 'Writing model hangar_large.mdl...' <<<"$shown" && ! grep -qa "Can't open" <<<"$shown" ||
  { echo "the user's catalogue was not read: $shown" >&2; exit 1; }
