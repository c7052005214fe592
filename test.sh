#!/usr/bin/env bash
# Sets up everything that is missing, builds with warnings as errors, and runs every test on a virtual display
# with silent sound, then clang-tidy's checks and the sanitizer build's checks. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh build-test -DIGNITE_WERROR=ON
# No sound card is assumed: OpenAL Soft mixes into nothing, in real time.
export ALSOFT_DRIVERS=null
scripts/virtual-display.sh ctest --test-dir build-test --output-on-failure -j "$(nproc)" "$@"
scripts/tidy.sh build-test
scripts/sanitize.sh
