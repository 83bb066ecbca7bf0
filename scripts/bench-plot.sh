#!/usr/bin/env bash
# Times a whole plot from the command line: the sample drawing scaled to an ARCH E roll on
# the 44-inch printer at 720 dpi in RGB, from loading the driver to the last byte of printer
# data. Reports wall time, megapixels per second (of the printed page) and peak resident
# memory, as /usr/bin/time -v measures them.
#   scripts/bench-plot.sh [BUILD_DIR]    (default build/release, built here when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=${1:-build/release}
if [ ! -x "$BUILD/host-root/bin/plothost" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRASTER_BENCHMARKS=OFF > /dev/null
  cmake --build "$BUILD" > /dev/null
fi
if [ ! -x /usr/bin/time ]; then
  echo "bench-plot: /usr/bin/time is missing (Debian package \"time\")" >&2
  exit 1
fi
ROOT=$PWD
BUILD=$(cd "$BUILD" && pwd)
OUT="$BUILD/bench-plot"
mkdir -p "$OUT"
(cd "$OUT" && /usr/bin/time -v -o time.txt "$BUILD/host-root/bin/plothost" plot \
    --to-file sheet-arch-e.prn "$ROOT/host/samples/sheet.json" "$ROOT/host/samples/plot-arch-e.json" 2> plot.txt)
# The page size, read back from the printer data (plothost reports on standard error).
(cd "$OUT" && "$BUILD/host-root/bin/plothost" plot --to-file probe.prn --preview sheet-arch-e.png \
    "$ROOT/host/samples/sheet.json" "$ROOT/host/samples/plot-arch-e.json" 2> probe.txt)

wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$OUT/time.txt")
seconds=$(echo "$wall" | awk -F: '{ s = 0; for (i = 1; i <= NF; ++i) s = s * 60 + $i; print s }')
rss_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$OUT/time.txt")
read -r width height < <(awk '/^page:/ {print $2, $4}' "$OUT/probe.txt")
bytes=$(stat -c %s "$OUT/sheet-arch-e.prn")
awk -v s="$seconds" -v w="$width" -v h="$height" -v rss="$rss_kb" -v bytes="$bytes" 'BEGIN {
  mp = w * h / 1e6
  printf "plot: sample sheet on ARCH E roll, 44-inch printer, 720 dpi, RGB\n"
  printf "page: %d x %d dots (%.1f megapixels), printer data %d bytes\n", w, h, mp, bytes
  printf "wall time: %.2f s\n", s
  printf "throughput: %.1f megapixels/s\n", mp / s
  printf "peak resident memory: %.1f MiB\n", rss / 1024
}'
rm -f "$OUT/probe.prn"
