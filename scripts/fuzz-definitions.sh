#!/usr/bin/env bash
# Fuzzes the Advanced Definitions file operations with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang).
#
#   scripts/fuzz-definitions.sh [seconds] [build dir]      defaults: 60 seconds, build/fuzz
#
# The build dir is shared with the other fuzz scripts. The corpus grows in
# <build dir>/fuzz-definitions-corpus (seeded with ui/fuzz/corpus); inputs that fail land in
# <build dir>/fuzz-definitions-artifacts. The source tree is not written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${2:-$root/build/fuzz}
. "$root/scripts/fuzz-common.sh"

# Inputs up to 40,000 bytes, beyond what the text store holds, so that oversized files run too.
fuzz_run definitions fuzz_definition_text ui/fuzz_definition_text 40000 "$root"/ui/fuzz/definition_text.dict \
  "$root"/ui/fuzz/corpus/*
