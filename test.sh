#!/usr/bin/env bash
# Sets up everything that is missing, builds with warnings as errors, and runs every test on a virtual display
# with silent sound, then clang-tidy's checks and the sanitizer build's checks. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh build-test -DIGNITE_WERROR=ON
# No sound card is assumed: OpenAL Soft mixes into nothing, in real time. The virtual display keeps running as
# it is when its last client goes (-noreset): by default it resets then, and a test that connects during a
# reset is refused, which made SFML abort a test now and then (about 1 connection in 17, tried in a loop).
export ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ctest --test-dir build-test --output-on-failure -j "$(nproc)" "$@"
scripts/tidy.sh build-test
scripts/sanitize.sh
