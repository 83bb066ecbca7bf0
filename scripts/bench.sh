#!/usr/bin/env bash
# The benchmarks: a Release build without sanitizers, then each page-raster case in a process
# of its own, so that the memory one case leaves with the allocator does not blur the next
# case's resident figure. Extra arguments go to every run (e.g. --benchmark_format=json).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=build/bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRASTER_SANITIZE=OFF -DRASTER_BENCHMARKS=ON > /dev/null
cmake --build "$BUILD" --target bench_page_raster > /dev/null
for case in BM_SparsePage_4px BM_SparsePage_7px BM_DensePage_putRow BM_DensePage_put32 BM_EnlargedImage_putRow; do
  "$BUILD"/bench/bench_page_raster --benchmark_filter="^${case}/" "$@"
done
