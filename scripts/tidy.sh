#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy, over the project's own C++ files (the show, its tools,
# tests and benchmarks), through the compile commands of a configured build tree (default build-test).
# Any finding fails the run.
#   scripts/tidy.sh [BUILD_TREE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${1:-build-test}
if [[ ! -f "$root/$tree/compile_commands.json" ]]; then
    echo "tidy: $tree/compile_commands.json is missing; configure $tree first (scripts/build.sh $tree)" >&2
    exit 2
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -quiet -p "$root/$tree" -j "$(nproc)" "^$root/(src|tools|tests|bench)/" >"$log" 2>&1; then
    grep -E "(warning|error):" "$log" | sort -u | head -60
    echo "tidy: findings above"
    exit 1
fi
echo "tidy: clean"
