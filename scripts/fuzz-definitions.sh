#!/usr/bin/env bash
# Fuzzes the Advanced Definitions file operations with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang).
#
#   scripts/fuzz-definitions.sh [seconds] [build dir]      defaults: 60 seconds, build/fuzz
#
# The build dir is shared with the other fuzz script. The corpus grows in
# <build dir>/fuzz-definitions-corpus (seeded with ui/fuzz/corpus); inputs that fail land in
# <build dir>/fuzz-definitions-artifacts. The source tree is not written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${2:-$root/build/fuzz}

if ! command -v clang++ > /dev/null; then
  echo "fuzz-definitions: clang is missing (Debian packages clang and libclang-rt-14-dev)" >&2
  exit 1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DRASTER_SANITIZE=ON -DRASTER_BENCHMARKS=OFF > /dev/null
cmake --build "$build" --target fuzz_definition_text

corpus=$build/fuzz-definitions-corpus
artifacts=$build/fuzz-definitions-artifacts
mkdir -p "$corpus" "$artifacts"
cp -n "$root"/ui/fuzz/corpus/* "$corpus"/
# Inputs up to 40,000 bytes, beyond what the text store holds, so that oversized files run too.
exec "$build"/ui/fuzz_definition_text \
  -max_total_time="$seconds" -max_len=40000 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" -dict="$root"/ui/fuzz/definition_text.dict "$corpus"
