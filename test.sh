#!/usr/bin/env bash
# Sets up everything that is missing, builds with warnings as errors and runs the tests on a virtual display
# with silent sound. Exits non-zero on any failure.
#   ./test.sh           builds what the tests need and runs every test
#   ./test.sh quick     builds only the unit tests' programs, then runs the fast unit tests (ctest label "quick")
#   ./test.sh --all     every test, with the benchmarks built too, then the layout check (clang-format), clang-tidy's
#                       checks and the sanitizer build's checks (what CI runs)
# Anything after the mode goes to ctest, e.g. ./test.sh -R Timeline or ./test.sh quick -j1.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
mode=default
case "${1:-}" in
    quick) mode=quick; shift ;;
    --all) mode=all; shift ;;
    -h | --help)
        sed -n '2,8s/^# \{0,1\}//p' "$0"
        exit 0
        ;;
esac
groups=(play quick test)
[[ $mode == quick ]] && groups=(play quick)
[[ $mode == all ]] && groups=(play quick test check)
scripts/install-deps.sh "${groups[@]}"
bench=OFF
[[ $mode == all ]] && bench=ON
# The quick tests need only their own programs: the show, its tools and the rest of the tests are left unbuilt.
target=
[[ $mode == quick ]] && target=quick_tests
IGNITE_BUILD_TARGET=$target scripts/build.sh build-test -DIGNITE_WERROR=ON -DIGNITE_BENCH=$bench
selection=()
[[ $mode == quick ]] && selection=(-L quick)
# No sound card is assumed: OpenAL Soft mixes into nothing, in real time.
export ALSOFT_DRIVERS=null
scripts/virtual-display.sh ctest --test-dir build-test --output-on-failure -j "$(nproc)" "${selection[@]}" "$@"
if [[ $mode == all ]]; then
    scripts/format-check.sh
    scripts/tidy.sh build-test
    scripts/sanitize.sh
fi
