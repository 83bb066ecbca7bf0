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
. "$root/scripts/fuzz-common.sh"

# Inputs up to 64 KiB: long texts, many actions and deep nesting run, though not the largest
# script, whose bounds the tests hold.
fuzz_run script fuzz_configure_script host/fuzz_configure_script 65536 "$root"/host/fuzz/configure_script.dict \
  "$root"/host/fuzz/corpus/*
