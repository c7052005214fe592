#!/usr/bin/env bash
# Sets up everything that is missing, builds, and plays the show from the repository root.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
scripts/install-deps.sh play
scripts/build.sh build -DIGNITE_TESTS=OFF -DIGNITE_BENCH=OFF
if [[ -z "${DISPLAY:-}" ]]; then
    # Nobody could watch a live show here, so render it to a video file instead, frame by frame with its
    # sound, on a virtual display (the renderer needs one even offscreen).
    export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}  # the video gets its sound from the files, not a device
    mkdir -p out
    echo "No display here: rendering the show to out/ignite.mp4 instead of playing it live."
    scripts/virtual-display.sh build/tools/capture/ignite-capture video --out out/ignite.mp4
    echo "The show is in $root/out/ignite.mp4"
    exit 0
fi
exec ./build/ignite
