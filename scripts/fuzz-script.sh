#!/usr/bin/env bash
# Fuzzes the script reader of plothost configure (the user's actions, read from JSON) with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer (clang).
#
#   scripts/fuzz-script.sh [seconds] [build dir]      defaults: 60 seconds, build/fuzz
#
# The build dir is shared with the other fuzz scripts. The corpus grows in
# <build dir>/fuzz-script-corpus (seeded with host/fuzz/corpus); inputs that fail land in
# <build dir>/fuzz-script-artifacts. The source tree is not written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${2:-$root/build/fuzz}

if ! command -v clang++ > /dev/null; then
  echo "fuzz-script: clang is missing (Debian packages clang and libclang-rt-14-dev)" >&2
  exit 1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DRASTER_SANITIZE=ON -DRASTER_BENCHMARKS=OFF > /dev/null
cmake --build "$build" --target fuzz_configure_script

corpus=$build/fuzz-script-corpus
artifacts=$build/fuzz-script-artifacts
mkdir -p "$corpus" "$artifacts"
cp -n "$root"/host/fuzz/corpus/* "$corpus"/
# Inputs up to 64 KiB: long texts, many actions and deep nesting run, though not the largest
# script, whose bounds the tests hold.
exec "$build"/host/fuzz_configure_script \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" -dict="$root"/host/fuzz/configure_script.dict "$corpus"
