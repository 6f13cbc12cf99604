#!/usr/bin/env bash
# vexscan.exe under wine writes the same Little Navmap database as the
# Linux build from the same generated library: every table's rows, sorted,
# compare alike.
#
#   bash tools/wine/little_navmap.sh [LINUX_BUILD_DIR]     (default: build/werror)
#
# Masked, as they must differ: the export's time (metadata's
# last_load_timestamp), and in the files' paths (bgl_file's filepath) the
# library's folder and the separators, each system writing its own form
# (/tmp/x/fs9/Scenery/... or Z:\tmp\x\fs9\Scenery\...).  Nothing else.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/lib.sh
windows_programs "${1:-}"
if [ ! -f "$vexscan_exe" ]; then
  echo "== vexscan.exe not built here: its Little Navmap database is not compared"
  exit 0
fi
for target in make_library vexscan; do
  [ -x "$linux_build/bench/$target" ] || [ -x "$linux_build/vexscan/$target" ] || build "$linux_build" "$target"
done
# The dumps are read with SQLite's own shell.
bash tools/setup.sh --no-recommends sqlite3
wine_keep
echo "== vexscan.exe under wine: the same Little Navmap database as the Linux build's"
lib=$(mktemp -d "${TMPDIR:-/tmp}/vexscan-lnm-wine.XXXXXX")
"$linux_build/bench/make_library" "$lib/fs9" --scale 0.02 >/dev/null
cfg_of() { if [ "${1:1:1}" = ":" ]; then echo "$1\\scenery.cfg"; else echo "$1/scenery.cfg"; fi; }

# export ROOT NAME COMMAND...: scans the library at ROOT (the folder as the
# program names it) into NAME.sqlite and exports it to NAME-lnm.sqlite.
export_library() {
  local root=$1 name=$2 code=0
  shift 2
  local db=$lib/$name.sqlite out=$lib/$name-lnm.sqlite
  if [ "$1" = wine ]; then db=$(winepath -w "$db") out=$(winepath -w "$out"); fi
  "$@" --db "$db" --little-navmap="$out" "$(cfg_of "$root")" >"$lib/$name.out" 2>&1 || code=$?
  [ "$code" -le 1 ] || { cat "$lib/$name.out" >&2; echo "vexscan failed: $code" >&2; exit 1; }
  grep -q '^Little Navmap: ' "$lib/$name.out" || { cat "$lib/$name.out" >&2; echo "no export" >&2; exit 1; }
}

# dump FILE ROOT: every table's rows as SQL literals, sorted, the masked
# columns replaced.
dump() {
  local file=$1 root=${2//\'/\'\'} table columns
  for table in $(sqlite3 "$file" "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"); do
    columns=$(sqlite3 "$file" "SELECT group_concat(CASE '$table.' || name
        WHEN 'metadata.last_load_timestamp' THEN '''{time}'''
        WHEN 'bgl_file.filepath' THEN 'replace(replace(filepath, ''$root'', ''{root}''), ''\\'', ''/'')'
        ELSE '[' || name || ']' END, ', ') FROM pragma_table_info('$table')")
    sqlite3 -cmd '.mode quote' "$file" "SELECT '$table', $columns FROM \"$table\"" | LC_ALL=C sort
  done
}

export_library "$lib/fs9" linux "$linux_build/vexscan/vexscan"
export_library "$(winepath -w "$lib/fs9")" windows wine "$vexscan_exe"
dump "$lib/linux-lnm.sqlite" "$lib/fs9" >"$lib/linux.txt"
dump "$lib/windows-lnm.sqlite" "$(winepath -w "$lib/fs9")" >"$lib/windows.txt"
[ "$(grep -c "^'airport'" "$lib/linux.txt")" -gt 0 ] || { echo "the Linux export holds no airport" >&2; exit 1; }
diff "$lib/linux.txt" "$lib/windows.txt" >&2 ||
  { echo "vexscan.exe writes other rows than the Linux build" >&2; exit 1; }
echo "$(grep -c '' "$lib/linux.txt") rows alike"
rm -rf "$lib"
