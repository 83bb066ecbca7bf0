#!/usr/bin/env bash
# Builds the Advanced Definitions fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in a build folder of its own and runs it.
#
#   scripts/fuzz-definitions.sh [seconds]        default 600
#
# FUZZ_BUILD_DIR chooses the build folder (default: $TMPDIR or /tmp, raster-fuzz-definitions).
# The seed corpus of ui/fuzz/corpus is copied into the build folder, where the fuzzer adds
# what it finds; the tree is not written.
set -euo pipefail

seconds=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-${TMPDIR:-/tmp}/raster-fuzz-definitions}

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DRASTER_SANITIZE=ON -DRASTER_BENCHMARKS=OFF
cmake --build "$build" --target fuzz_definition_text

corpus=$build/fuzz-definitions-corpus
mkdir -p "$corpus"
cp -n "$root"/ui/fuzz/corpus/* "$corpus"/

# Inputs up to 40,000 bytes, beyond what the text store holds, so that oversized files run too.
exec "$build"/ui/fuzz_definition_text \
  -max_total_time="$seconds" -max_len=40000 -timeout=10 -print_final_stats=1 \
  -dict="$root"/ui/fuzz/definition_text.dict "$corpus"
