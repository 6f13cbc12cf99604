#!/usr/bin/env bash
# Times vexscan on a generated scenery library shaped like a full FS2004
# installation.
#
#   bash bench/library.sh [SCALE] [RUNS]     (defaults: scale 1, 5 runs)
#   bash bench/library.sh --cores 1,2,4,8 [SCALE] [RUNS]
#
# Builds the release vexscan and bench/make_library, writes the library
# once (about 100 areas, 20,000 BGL files of which 1,500 are facility
# files with 25,000 airports, 1.5 GB of files that are mostly holes) into
# a cache folder, ~/.cache/vexor/library-SCALE (BENCH_LIBRARY names
# another; BENCH_VEXSCAN times another vexscan), and reuses it until
# make_library is built anew.  Then, RUNS times each:
#   cold     a scan into a new database;
#   warm     a re-scan of the unchanged library;
#   touched  a re-scan after the modification time of 1% of the files
#            (every hundredth, in name order) moved on.
# The page cache is warm for all three: the cold scan is the first scan
# of a library, not the first read of a disk.  Prints the medians of the
# wall and CPU (user + system) times, the peak memory (/usr/bin/time -v)
# and the database's size.  vexscan's exit codes 0 and 1 (problem files)
# both count as a scan.
#
# With --cores, only cold scans, RUNS of them for each count of cores in
# the list, the process held to the first N CPUs (taskset -c 0-N-1): a
# table of the median wall and CPU times by cores, each against the
# first count's wall time, and beside them the same scans by a build that
# checks no airport (-DVEXOR_SCAN_WITHOUT_CHECKS=ON, in build/unchecked;
# BENCH_UNCHECKED names another), with what the checks add to the wall
# time.  The load averages before and after say how busy the machine was.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib.sh
cores=
if [ "${1:-}" = --cores ]; then
  cores=${2:?--cores takes a list such as 1,2,4,8}
  shift 2
fi
scale=${1:-1}
runs=${2:-5}
bash tools/setup.sh
bash tools/setup.sh --no-recommends time

build=build/release
# make_library is built with the test builders: the tests are switched on
# even when another script configured this folder without them.
configure "$build" Release -DVEXOR_QUILLET=OFF -DVEXOR_TESTS=ON >/dev/null
build "$build" vexscan make_library >/dev/null
# BENCH_VEXSCAN times another build of vexscan (an older one, to compare).
vexscan=${BENCH_VEXSCAN:-$PWD/$build/vexscan/vexscan}
if [ -n "$cores" ] && [ -z "${BENCH_UNCHECKED:-}" ]; then
  configure build/unchecked Release -DVEXOR_QUILLET=OFF -DVEXOR_TESTS=OFF -DVEXOR_SCAN_WITHOUT_CHECKS=ON >/dev/null
  build build/unchecked vexscan >/dev/null
fi
unchecked=${BENCH_UNCHECKED:-$PWD/build/unchecked/vexscan/vexscan}
make_library=$PWD/$build/bench/make_library

library=${BENCH_LIBRARY:-${XDG_CACHE_HOME:-$HOME/.cache}/vexor/library-$scale}
# scenery.cfg is written last: without it the library is incomplete.
if [ ! -f "$library/scenery.cfg" ] || [ "$make_library" -nt "$library/scenery.cfg" ]; then
  mkdir -p "$(dirname "$library")"
  "$make_library" "$library" --scale "$scale"
else
  echo "Library:    $library/scenery.cfg (written before by this make_library)"
fi
cfg=$library/scenery.cfg

dir=$(mktemp -d "${TMPDIR:-/tmp}/vexor-library.XXXXXX")
trap 'rm -rf "$dir"' EXIT
db=$dir/library.sqlite

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# scan NAME [COMMAND...]: one timed vexscan run (of $exe, else $vexscan), started by COMMAND; appends its
# wall and CPU seconds and its peak memory (MiB) to NAME.wall, NAME.cpu and NAME.peak.
scan() {
  local code=0 name=$1
  shift
  /usr/bin/time -v -o "$dir/time.txt" "$@" "${exe:-$vexscan}" --db "$db" "$cfg" >"$dir/out.txt" 2>&1 || code=$?
  if [ "$code" -gt 1 ]; then
    cat "$dir/out.txt" "$dir/time.txt" >&2
    echo "vexscan failed with exit code $code" >&2
    exit 1
  fi
  cp "$dir/out.txt" "$dir/$name.out"
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (k = 1; k <= n; k++) s = s * 60 + t[k]; print s }' \
    "$dir/time.txt" >>"$dir/$name.wall"
  awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$dir/time.txt" >>"$dir/$name.cpu"
  awk -F': ' '/Maximum resident set size/ { print $2 / 1024 }' "$dir/time.txt" >>"$dir/$name.peak"
}

# by_cores: the cold scans by cores, as the table above says.
by_cores() {
  local n i first= load
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  IFS=, read -ra counts <<<"$cores"
  # Round by round, so that a busy moment of the machine falls on every count alike.
  for ((i = 0; i < runs; i++)); do
    for n in "${counts[@]}"; do
      rm -f "$db" "$db"-journal "$db"-wal "$db"-shm
      scan "cold-$n" taskset -c "0-$((n - 1))"
      rm -f "$db" "$db"-journal "$db"-wal "$db"-shm
      exe=$unchecked scan "unchecked-$n" taskset -c "0-$((n - 1))"
    done
  done
  printf 'Facility:   %s\n' "$(sed -n 's/^Read: *[0-9]* new or changed (\(.*\)), .*/\1/p' "$dir/cold-${counts[0]}.out")"
  printf 'Load:       %s before, %s after (1, 5 and 15 minutes)\n' "$load" "$(cut -d' ' -f1-3 /proc/loadavg)"
  printf 'Cold scans, medians of %d runs, on the first N of the %d CPUs:\n' "$runs" "$(nproc --all)"
  printf '  cores     wall       cpu   wall against %-3s   without checks: wall       cpu   checks add\n' \
    "${counts[0]}"
  for n in "${counts[@]}"; do
    local wall bare
    wall=$(median <"$dir/cold-$n.wall")
    bare=$(median <"$dir/unchecked-$n.wall")
    first=${first:-$wall}
    printf '  %5d  %6.2f s  %6.2f s   %.2f                       %6.2f s  %6.2f s   %3.0f %%\n' "$n" "$wall" \
      "$(median <"$dir/cold-$n.cpu")" "$(awk -v a="$wall" -v b="$first" 'BEGIN { print a / b }')" "$bare" \
      "$(median <"$dir/unchecked-$n.cpu")" "$(awk -v a="$wall" -v b="$bare" 'BEGIN { print (a / b - 1) * 100 }')"
  done
}

# Every hundredth BGL file of the active and inactive areas, in name order.
find "$library" -type f -iname '*.bgl' | LC_ALL=C sort | awk 'NR % 100 == 1' >"$dir/touched.list"

"$vexscan" --db "$db" "$cfg" >/dev/null 2>&1 || true  # warms the page cache
rm -f "$db"
if [ -n "$cores" ]; then
  by_cores
  exit 0
fi
for ((i = 0; i < runs; i++)); do
  rm -f "$db" "$db"-journal "$db"-wal "$db"-shm
  scan cold
  # A first scan leaves putting its writes on disk to the system (it does
  # not sync them); the next commit's sync would wait for them, so they go
  # to disk here, untimed: the warm scan times a re-scan, not that.
  sync "$db"
  scan warm
  # A new modification time, whole seconds ahead, whatever the clock's grain.
  xargs -d '\n' touch -d "@$(($(date +%s) + i + 1))" <"$dir/touched.list"
  scan touched
done

# The size of what a cold scan decodes, beside the figures: the facility
# files of the active areas.
printf 'Facility:   %s\n' "$(sed -n 's/^Read: *[0-9]* new or changed (\(.*\)), .*/\1/p' "$dir/cold.out")"
echo "The last touched scan:"
grep -E '^(Files|Read|Indexed|Problem files):' "$dir/out.txt" || true
printf 'Touched:    %d files (1%%) before each touched scan\n' "$(wc -l <"$dir/touched.list")"
printf 'Medians of %d runs:\n' "$runs"
for kind in cold warm touched; do
  printf '  %-8s wall %6.2f s   cpu %6.2f s   peak memory %6.1f MiB\n' "$kind" \
    "$(median <"$dir/$kind.wall")" "$(median <"$dir/$kind.cpu")" "$(sort -g "$dir/$kind.peak" | tail -1)"
done
printf 'Database:   %s\n' "$(awk -v b="$(stat -c %s "$db")" 'BEGIN { printf "%.1f MiB", b / 1048576 }')"
