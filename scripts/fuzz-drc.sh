#!/usr/bin/env bash
# Fuzzes the host's capabilities-file (DRC) reader and the loader that fills the plotter
# capabilities from it with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer
# (clang).
#
#   scripts/fuzz-drc.sh [seconds] [build dir]      defaults: 60 seconds, build/fuzz
#
# The build dir is shared with the other fuzz script. The corpus grows in
# <build dir>/fuzz-drc-corpus (seeded with the sample file and platform/host/fuzz/drc-corpus);
# inputs that fail land in <build dir>/fuzz-drc-artifacts. The source tree is not written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${2:-$root/build/fuzz}

if ! command -v clang++ > /dev/null; then
  echo "fuzz-drc: clang is missing (Debian packages clang and libclang-rt-14-dev)" >&2
  exit 1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DRASTER_SANITIZE=ON -DRASTER_BENCHMARKS=OFF > /dev/null
cmake --build "$build" --target fuzz_drc_reader

corpus=$build/fuzz-drc-corpus
artifacts=$build/fuzz-drc-artifacts
mkdir -p "$corpus" "$artifacts"
cp -n "$root"/platform/host/tests/data/sample.DRC "$root"/platform/host/fuzz/drc-corpus/*.DRC "$corpus"/
exec "$build"/platform/host/fuzz_drc_reader \
  -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$corpus"
