#!/usr/bin/env bash
# Writes the fuzz target's seeds taken from the show's own objects: corpus/show_<name>, each one input of the
# target (the size byte of the model the show reads it into, the ".obj", the marker line, the ".mtl").
# Run it again when the objects in filez/ change.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
corpus="$root/tests/engine3d/fuzz/corpus"
for obj in "$root"/filez/*.obj; do
    name=$(basename "$obj" .obj)
    case $name in
    cowX | glenz | multiglenz) size='\000' ;;  # the three models of 1000 entries
    *) size='\001' ;;                          # 2000 entries
    esac
    { printf "$size"; cat "$obj"; printf '#mtl\n'; cat "${obj%.obj}.mtl"; } >"$corpus/show_$name"
done
