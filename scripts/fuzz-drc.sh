#!/bin/sh
# Fuzzes the host's capabilities-file (DRC) reader and the loader that fills the plotter
# capabilities from it with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/fuzz-drc.sh [seconds] [build dir]
# Seconds default to 60; the build dir to build-fuzz beside the repository. The corpus grows
# in <build dir>/fuzz-drc-corpus (seeded with the sample file and platform/host/fuzz/drc-corpus);
# crashes land in <build dir>/fuzz-drc-artifacts.
set -eu
seconds=${1:-60}
repository=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$repository/../build-fuzz}

cmake -S "$repository" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DRASTER_SANITIZE=ON -DRASTER_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target fuzz_drc_reader

corpus=$build/fuzz-drc-corpus
artifacts=$build/fuzz-drc-artifacts
mkdir -p "$corpus" "$artifacts"
cp "$repository/platform/host/tests/data/sample.DRC" "$repository"/platform/host/fuzz/drc-corpus/*.DRC "$corpus/"
"$build/platform/host/fuzz_drc_reader" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -artifact_prefix="$artifacts/" "$corpus"
