#!/usr/bin/env bash
# Redraws docs/objects.png, the contact sheet of the show's ten objects, from the models in filez/.
#   tools/models/build_sheet.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:-build}
cd "$root"
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" --target object-sheet -j "$(nproc)" >/dev/null
# The sheet has no sound, and its drawing needs a display even offscreen: a virtual one where there is none.
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
sheet=("$dir/tools/models/object-sheet" --out docs/objects.png)
if [[ -z "${DISPLAY:-}" ]]; then
    scripts/virtual-display.sh "${sheet[@]}"
else
    "${sheet[@]}"
fi
echo "The contact sheet is in $root/docs/objects.png"
