#!/usr/bin/env bash
# The main job: builds the host installation and runs the host program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRASTER_BENCHMARKS=OFF > /dev/null
cmake --build "$BUILD" > /dev/null
"$BUILD"/host-root/bin/plothost describe
