#!/usr/bin/env bash
# The whole test suite: a build with AddressSanitizer and UndefinedBehaviorSanitizer, then
# every test through CTest (every edition of the driver is built and tested).
# CMAKE_BUILD_PARALLEL_LEVEL bounds the build's jobs and CTEST_PARALLEL_LEVEL the tests run at
# once (default: the machine's cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=build/sanitize
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRASTER_SANITIZE=ON -DRASTER_BENCHMARKS=OFF
cmake --build "$BUILD"
cd "$BUILD"
ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
