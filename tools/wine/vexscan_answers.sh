#!/usr/bin/env bash
# vexscan.exe under wine gives the Linux build's answers on a generated
# library, and a second scan reads nothing.
#
#   bash tools/wine/vexscan_answers.sh [LINUX_BUILD_DIR]     (default: build/werror)
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/lib.sh
windows_programs "${1:-}"
if [ ! -f "$vexscan_exe" ]; then
  echo "== vexscan.exe not built here: its answers are not compared"
  exit 0
fi
for target in make_library vexscan; do
  [ -x "$linux_build/bench/$target" ] || [ -x "$linux_build/vexscan/$target" ] || build "$linux_build" "$target"
done
wine_keep
echo "== vexscan.exe under wine: the same answers as the Linux build's on a generated library"
lib=$(mktemp -d "${TMPDIR:-/tmp}/vexscan-wine.XXXXXX")
"$linux_build/bench/make_library" "$lib/fs9" --scale 0.02 >/dev/null
sed_quote() { printf '%s' "$1" | sed 's/[]\\/.*^$[|]/\\&/g'; }
cfg_of() { if [ "${1:1:1}" = ":" ]; then echo "$1\\scenery.cfg"; else echo "$1/scenery.cfg"; fi; }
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
answers "$lib/fs9" "$lib/linux.sqlite" "$linux_build/vexscan/vexscan" >"$lib/linux.txt"
answers "$(winepath -w "$lib/fs9")" "$(winepath -w "$lib/windows.sqlite")" wine "$vexscan_exe" >"$lib/windows.txt"
diff "$lib/linux.txt" "$lib/windows.txt" >&2 || { echo "vexscan.exe answers otherwise than the Linux build" >&2; exit 1; }
answers "$(winepath -w "$lib/fs9")" "$(winepath -w "$lib/windows.sqlite")" wine "$vexscan_exe" >"$lib/again.txt"
grep -q '^Read:     0 new or changed' "$lib/again.txt" || { echo "vexscan.exe read files again" >&2; exit 1; }
echo "$(grep -c '' "$lib/linux.txt") lines of answers alike"
rm -rf "$lib"
