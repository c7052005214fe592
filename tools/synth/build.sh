#!/usr/bin/env bash
# Rebuilds the show's music and radio call from their sources: the same bytes on every run.
#   tools/synth/build.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:-build}
"$root/scripts/build.sh" "$dir" >/dev/null
cd "$root"
# Paths stay relative: the music file's comment names its score.
"$dir/tools/synth/ignite-synth" music assets/music/ignition.score filez/IGNITION_VAVAR-fine.ogg
"$dir/tools/synth/ignite-synth" cq assets/music/cq.key filez/CQ.wav
