#!/usr/bin/env bash
# Configures and builds the project into the folder given (default: build); IGNITE_BUILD_TARGET, when set,
# names the one target to build (./test.sh quick builds quick_tests).
# With ccache installed, compiles go through it, keyed on paths relative to the repository, so a second tree
# (the package's, or a new clone's) reuses what an earlier build compiled with the same flags.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
shift || true
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build "$root/$dir" -j "$(nproc)" ${IGNITE_BUILD_TARGET:+--target "$IGNITE_BUILD_TARGET"}
