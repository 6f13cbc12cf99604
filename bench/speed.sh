#!/usr/bin/env bash
# Times the decoder against the least its work can cost: writing its output.
#
#   bash bench/speed.sh [AIRPORTS] [RUNS]     (defaults: 24000 airports, 5 runs)
#
# Builds the release decoder and bench/make_large, writes a facility file
# of AIRPORTS airports with every record family (about 300 MB of XML for
# the default), then runs the decoder (-t not given: every comment is
# written), `cat` of its output to a file on the same disk, and `dd` of
# it with 16 KiB blocks, the decoder's own write size, RUNS times each,
# alternately, each into a new file and after a sync.  GNU cat copies with copy_file_range,
# inside the kernel, which no program that makes its bytes in memory can
# do; dd moves them through user space with read and write, a little
# more than writing alone costs.  Prints the medians of the wall times and the ratios, and
# the decoder's peak memory (/usr/bin/time -v) beside the input's size;
# then the same for twice the airports and the ratio of the two decode
# times.  CPU times (user + system) are printed beside the wall times: on
# a machine shared with other work they vary less.  The files live in a
# scratch folder that is removed at the end (BENCH_DIR names another
# folder, which is kept).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib.sh
airports=${1:-24000}
runs=${2:-5}
bash tools/setup.sh
bash tools/setup.sh --no-recommends time

configure build/release Release -DVEXOR_QUILLET=OFF >/dev/null
build build/release vexor make_large >/dev/null
vexor=$PWD/build/release/vexor
make_large=$PWD/build/release/bench/make_large

if [ -n "${BENCH_DIR:-}" ]; then
  dir=$BENCH_DIR
  mkdir -p "$dir"
else
  dir=$(mktemp -d "${TMPDIR:-/tmp}/vexor-speed.XXXXXX")
  trap 'rm -rf "$dir"' EXIT
fi

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Appends the wall seconds and the CPU seconds of a /usr/bin/time -v report.
record_times() {
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (k = 1; k <= n; k++) s = s * 60 + t[k]; print s }' \
    "$dir/time.txt" >>"$1.wall"
  awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$dir/time.txt" >>"$1.cpu"
}

# Each timed command writes a new file and starts with no dirty pages
# left by the one before.  Otherwise the kernel writes those out while
# the next one runs, and the file system frees the old file's blocks
# inside the next one's time; on a machine with two cores both show, and
# more for the larger file.
fresh() {
  rm -f "$@"
  sync
}

# measure N: sets decode and copy (median wall s), decode_cpu and copy_cpu
# (median CPU s), peak (MiB) and input (MiB) for a file of N airports.
measure() {
  local n=$1 bgl=$dir/large_$1.bgl xml=$dir/large_$1.xml copy=$dir/copy_$1.xml
  "$make_large" "$bgl" "$n"
  "$vexor" "$bgl" "$xml" >/dev/null  # warms the page cache
  rm -f "$dir"/decode.* "$dir"/copy.* "$dir"/write.* && : >"$dir/peak"
  for ((i = 0; i < runs; i++)); do
    fresh "$xml"
    /usr/bin/time -v -o "$dir/time.txt" "$vexor" "$bgl" "$xml" >/dev/null
    record_times "$dir/decode"
    awk -F': ' '/Maximum resident set size/ { print $2 / 1024 }' "$dir/time.txt" >>"$dir/peak"
    fresh "$copy"
    /usr/bin/time -v -o "$dir/time.txt" cat "$xml" >"$copy"
    record_times "$dir/copy"
    fresh "$copy"
    /usr/bin/time -v -o "$dir/time.txt" dd if="$xml" of="$copy" bs=16k status=none
    record_times "$dir/write"
  done
  decode=$(median <"$dir/decode.wall")
  copy=$(median <"$dir/copy.wall")
  decode_cpu=$(median <"$dir/decode.cpu")
  copy_cpu=$(median <"$dir/copy.cpu")
  local write write_cpu
  write=$(median <"$dir/write.wall")
  write_cpu=$(median <"$dir/write.cpu")
  peak=$(sort -g "$dir/peak" | tail -1)
  input=$(awk -v b="$(stat -c %s "$bgl")" 'BEGIN { printf "%.1f", b / 1048576 }')
  local output
  output=$(awk -v b="$(stat -c %s "$xml")" 'BEGIN { printf "%.0f", b / 1048576 }')
  printf '%6d airports: input %s MiB, XML %s MiB, medians of %d runs\n' "$n" "$input" "$output" "$runs"
  printf '        wall: decode %.2f s, cat %.2f s, ratio %.1f\n' "$decode" "$copy" \
    "$(awk -v a="$decode" -v b="$copy" 'BEGIN { print a / b }')"
  printf '        cpu:  decode %.2f s, cat %.2f s, ratio %.1f\n' "$decode_cpu" "$copy_cpu" \
    "$(awk -v a="$decode_cpu" -v b="$copy_cpu" 'BEGIN { print (b > 0 ? a / b : 0) }')"
  printf '        wall: decode %.2f s, dd (16 KiB blocks) %.2f s, ratio %.1f\n' "$decode" "$write" \
    "$(awk -v a="$decode" -v b="$write" 'BEGIN { print a / b }')"
  printf '        cpu:  decode %.2f s, dd (16 KiB blocks) %.2f s, ratio %.1f\n' "$decode_cpu" "$write_cpu" \
    "$(awk -v a="$decode_cpu" -v b="$write_cpu" 'BEGIN { print (b > 0 ? a / b : 0) }')"
  printf '        peak memory of the decoder %.1f MiB (input + %.1f MiB)\n' "$peak" \
    "$(awk -v p="$peak" -v i="$input" 'BEGIN { print p - i }')"
  rm -f "$bgl" "$xml" "$copy" "$dir"/*.mdl
}

measure "$airports"
single=$decode single_cpu=$decode_cpu
measure $((2 * airports))
printf 'twice the airports: %.2f times the decode wall time, %.2f times its cpu time\n' \
  "$(awk -v a="$decode" -v b="$single" 'BEGIN { print a / b }')" \
  "$(awk -v a="$decode_cpu" -v b="$single_cpu" 'BEGIN { print a / b }')"
