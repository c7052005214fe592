#!/usr/bin/env bash
# Sets up everything that is missing, builds, and plays the show from the repository root.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh build -DIGNITE_TESTS=OFF -DIGNITE_BENCH=OFF
if [[ ! -e /dev/snd ]] && [[ -z "${ALSOFT_DRIVERS:-}" ]]; then
    echo "No sound card here: the show plays silently."
    export ALSOFT_DRIVERS=null
fi
if [[ -z "${DISPLAY:-}" ]]; then
    echo "No display here: the show plays on a virtual display (Xvfb) that nobody can see."
    exec xvfb-run -a -s "-screen 0 1920x1080x24" ./build/ignite
fi
exec ./build/ignite
