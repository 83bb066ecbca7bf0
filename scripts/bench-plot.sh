#!/usr/bin/env bash
# The whole plot from the command line, side by side with Ghostscript: each drawing on an
# ARCH E roll on the 44-inch printer in RGB, at 360 and 720 dpi, plotted by plothost through
# the driver and the stand-in engine (PWG Raster) and, from the same drawing converted to
# PostScript (bench/plot_bench_tool.cpp places it as plothost does), rendered by Ghostscript
# into the same kind of printer data (pwgraster, 8-bit sRGB, banded as it chooses). Runs
# alternate between the two; the median wall time and the peak resident memory (as
# /usr/bin/time measures them) are reported with the ratio driver / Ghostscript, and beside
# them the time of one warm write and read pass over the dense 32-bit page, measured in the
# same run. The SHA-256 of the driver's printer data shows that nothing reaching the printer
# changed.
#
# Cases: the sample sheet; the sheet drawn over a full-page photograph (generated here, not
# kept in the tree); a page with one dot.
#
#   scripts/bench-plot.sh [BUILD_DIR [RUNS]]   (default build/bench, the benchmarks' Release
#                                              build, and 3 runs; CASES="sheet photo dot" and
#                                              DPIS="360 720" choose a part)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if ! command -v gs > /dev/null; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "bench-plot: Ghostscript is missing (Debian package \"ghostscript\"); run as root to install it" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ghostscript > /dev/null
fi
BUILD=${1:-build/bench}
RUNS=${2:-3}
CASES=${CASES:-sheet photo dot}
DPIS=${DPIS:-360 720}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRASTER_SANITIZE=OFF -DRASTER_BENCHMARKS=ON > /dev/null
cmake --build "$BUILD" -j3 --target plothost driver_module driver_language_module platform_engine \
  platform_engine_components plot_bench_tool > /dev/null
ROOT=$PWD
BUILD=$(cd "$BUILD" && pwd)
OUT="$BUILD/bench-plot"
PLOTHOST="$BUILD/host-root/bin/plothost"
DRIVER="$BUILD/host-root/drivers/orvel_TQ4850_en15_32_12.so"
TOOL="$BUILD/bench/plot_bench_tool"
mkdir -p "$OUT"
cd "$OUT"

# The drawings: the sample sheet with its logo, the sheet over a photograph covering its
# whole 410 x 287 mm, and one dot in the middle.
cp "$ROOT/host/samples/sheet.json" "$ROOT/host/samples/logo.png" .
[ -f photograph.png ] || "$TOOL" photograph photograph.png 4100 2870
python3 - <<'EOF'
import json
sheet = json.load(open("sheet.json"))
photo = dict(sheet)
photo["elements"] = [{"type": "image", "file": "photograph.png", "position": [0, 0], "size": [410, 287]}] + sheet["elements"]
json.dump(photo, open("photo.json", "w"))
dot = {"format": "plothost-drawing", "version": 1, "size": [410, 287], "scale_to_sheet": True,
       "elements": [{"type": "dots", "points": [[205, 143.5]]}]}
json.dump(dot, open("dot.json", "w"))
EOF

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Runs a command under /usr/bin/time; appends "seconds kilobytes" to the file $1.
timed() {
  local into=$1; shift
  /usr/bin/time -f "%e %M" -o time.txt "$@" > /dev/null 2>> runs.log
  cat time.txt >> "$into"
}

printf "%-6s %4s %14s %10s %14s %10s %6s %12s  %s\n" case dpi "driver s" "MiB" "gs pwg s" "MiB" ratio "memory pass" "sha256 of the driver's printer data"
for dpi in $DPIS; do
  sed "s/\"720dpi\"/\"${dpi}dpi\"/" "$ROOT/host/samples/plot-arch-e.json" > "plot-$dpi.json"
  # The page as the driver prints it, read back from its printer data.
  "$PLOTHOST" plot --to-file probe.prn --preview probe.png dot.json "plot-$dpi.json" 2> probe.txt
  read -r width height < <(awk '/^page:/ {print $2, $4}' probe.txt)
  rm -f probe.prn probe.png
  pass=$("$TOOL" memory-pass "$width" "$height")
  for case in $CASES; do
    "$TOOL" postscript --driver "$DRIVER" "$case.json" "plot-$dpi.json" "$case-$dpi.ps" > /dev/null
    rm -f driver.times gs.times
    for ((run = 0; run < RUNS; ++run)); do
      timed driver.times "$PLOTHOST" plot --to-file "$case-$dpi.prn" "$case.json" "plot-$dpi.json"
      timed gs.times gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pwgraster -dcupsColorSpace=19 -dcupsBitsPerColor=8 \
        -r"$dpi" -g"${width}x${height}" -dFIXEDMEDIA -sOutputFile="$case-$dpi.pwg" "$case-$dpi.ps"
    done
    driver_s=$(cut -d' ' -f1 driver.times | median)
    driver_kb=$(cut -d' ' -f2 driver.times | median)
    gs_s=$(cut -d' ' -f1 gs.times | median)
    gs_kb=$(cut -d' ' -f2 gs.times | median)
    sum=$(sha256sum "$case-$dpi.prn" | cut -c1-16)
    awk -v c="$case" -v d="$dpi" -v ds="$driver_s" -v dk="$driver_kb" -v gs="$gs_s" -v gk="$gs_kb" -v p="$pass" -v sum="$sum" \
      -v dmin="$(cut -d' ' -f1 driver.times | sort -g | head -1)" -v dmax="$(cut -d' ' -f1 driver.times | sort -g | tail -1)" \
      'BEGIN { printf "%-6s %4d %14s %10.1f %14.2f %10.1f %6.2f %12.3f  %s\n", c, d,
               sprintf("%.2f (%.2f-%.2f)", ds, dmin, dmax), dk / 1024, gs, gk / 1024, (gs > 0 ? ds / gs : 0), p, sum }'
    rm -f "$case-$dpi.pwg"
  done
  echo "  ($dpi dpi page: $width x $height dots, $(awk -v w="$width" -v h="$height" 'BEGIN { printf "%.1f", w * h / 1e6 }') megapixels)"
done
