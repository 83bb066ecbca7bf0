#!/usr/bin/env bash
# The main job: builds the host installation, describes the printer and plots the bundled
# sample drawing with the bundled configuration (A3 roll, 24-inch printer, 360 dpi, RGB).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRASTER_BENCHMARKS=OFF > /dev/null
cmake --build "$BUILD" > /dev/null
"$BUILD"/host-root/bin/plothost describe

OUT="$BUILD/plots"
mkdir -p "$OUT"
# Run in the output folder: the driver keeps its copies spool file in the current folder.
(cd "$OUT" && "$OLDPWD/$BUILD"/host-root/bin/plothost plot \
    --to-file sheet-a3.prn --preview sheet-a3.png \
    "$OLDPWD/host/samples/sheet.json" "$OLDPWD/host/samples/plot-a3.json")
echo "printer data (PWG Raster): $OUT/sheet-a3.prn"
echo "preview of the printed page: $OUT/sheet-a3.png"
