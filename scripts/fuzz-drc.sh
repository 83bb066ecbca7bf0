#!/usr/bin/env bash
# Fuzzes the host's capabilities-file (DRC) reader and the loader that fills the plotter
# capabilities from it with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer
# (clang).
#
#   scripts/fuzz-drc.sh [seconds] [build dir]      defaults: 60 seconds, build/fuzz
#
# The build dir is shared with the other fuzz scripts. The corpus grows in
# <build dir>/fuzz-drc-corpus (seeded with the sample file and platform/host/fuzz/drc-corpus);
# inputs that fail land in <build dir>/fuzz-drc-artifacts. The source tree is not written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${2:-$root/build/fuzz}
. "$root/scripts/fuzz-common.sh"

fuzz_run drc fuzz_drc_reader platform/host/fuzz_drc_reader 8192 "" \
  "$root"/platform/host/tests/data/sample.DRC "$root"/platform/host/fuzz/drc-corpus/*.DRC
