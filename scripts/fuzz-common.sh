# Sourced by the fuzz scripts, which share a build folder: builds a libFuzzer target with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer, seeds its corpus and runs it.
#
#   fuzz_run NAME TARGET BINARY MAX_LEN DICT SEED...
#
# with `root`, `seconds` and `build` set by the caller. The corpus grows in
# <build>/fuzz-NAME-corpus, inputs that fail land in <build>/fuzz-NAME-artifacts; BINARY is the
# target's path in the build folder; DICT may be empty. The source tree is not written.
fuzz_run() {
  local name=$1 target=$2 binary=$3 max_len=$4 dict=$5
  shift 5
  if ! command -v clang++ > /dev/null; then
    echo "fuzz-$name: clang is missing (Debian packages clang and libclang-rt-14-dev)" >&2
    exit 1
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DRASTER_SANITIZE=ON -DRASTER_BENCHMARKS=OFF > /dev/null
  cmake --build "$build" --target "$target"

  local corpus=$build/fuzz-$name-corpus artifacts=$build/fuzz-$name-artifacts
  mkdir -p "$corpus" "$artifacts"
  cp -n "$@" "$corpus"/
  exec "$build/$binary" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" ${dict:+-dict="$dict"} "$corpus"
}
