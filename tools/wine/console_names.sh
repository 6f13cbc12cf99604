#!/usr/bin/env bash
# vexor.exe in a console under wine: names in other scripts are shown as
# typed, and the models land beside the output.
#
#   bash tools/wine/console_names.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/lib.sh
windows_programs
wine_keep
echo "== vexor.exe in a console: names in other scripts shown as typed"
# A pseudo-terminal makes wine give the program a console, which shows
# what the program hands it.
dir=$(mktemp -d "${TMPDIR:-/tmp}/vexor-console.XXXXXX")
mkdir -p "$dir/Аэропорты/机场" "$dir/Ελλάδα"
cp samples/demo.bgl samples/objfile.txt "$dir/Аэропорты/机场/"
cp "$vexor_exe" "$dir/Аэропорты/机场/vexor.exe"
shown=$(cd "$dir" &&
        script -qec "wine 'Аэропорты/机场/vexor.exe' 'Аэропорты/机场/demo.bgl' 'Ελλάδα/demo.xml'" /dev/null </dev/null)
for line in 'Analyzing Аэропорты/机场/demo.bgl...' 'Output saved as Ελλάδα/demo.xml' 'Writing model hangar_large.mdl...'; do
  grep -qaF "$line" <<<"$shown" || { echo "the console does not show \"$line\": $shown" >&2; exit 1; }
done
[ -f "$dir/Ελλάδα/hangar_large.mdl" ] || { echo "the models are not beside the output" >&2; exit 1; }
rm -rf "$dir"
