#!/usr/bin/env bash
# Fuzzes the model reader: builds its libFuzzer target with clang and the address and undefined-behaviour
# sanitizers, replays every kept regression input, then fuzzes from the seed corpus with the dialect's
# dictionary for the given duration.
#
#   scripts/fuzz-model-reader.sh DURATION [LIBFUZZER FLAGS...]
#
# DURATION is seconds, or a number with s, m or h (90, 30s, 45m, 2h); flags after it go to libFuzzer as they
# are (-runs=N also ends the run after N inputs). Exits non-zero on any crash, sanitizer report or broken
# invariant; the input that did it is left in that folder as crash-* (keep it in tests/engine3d/fuzz/regressions/).
# The corpus grown by the run is left in build-fuzz/corpus; the committed seeds stay as they are. IGNITE_FUZZ_OUT
# names another folder than build-fuzz/, so that two runs can go on side by side.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/fuzz-model-reader.sh DURATION [LIBFUZZER FLAGS...]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
case $1 in
*[0-9]s) seconds=${1%s} ;;
*[0-9]m) seconds=$((${1%m} * 60)) ;;
*[0-9]h) seconds=$((${1%h} * 3600)) ;;
*) seconds=$1 ;;
esac
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || { echo "$usage" >&2; exit 2; }
shift
out=${IGNITE_FUZZ_OUT:-$root/build-fuzz}
fuzz="$root/tests/engine3d/fuzz"
mkdir -p "$out"
# The store and the per-frame pipeline run under the sanitizers over every model the reader takes, but only the
# reader and the target steer the fuzzing: left out of the coverage, the pipeline costs a fifth less per input.
flags=(-std=c++17 -O1 -g -fno-sanitize-recover=all -I"$root/src" -I"$root/tests/engine3d")
objects=()
for unit in model_store projection depth_order; do
    clang++ "${flags[@]}" -fsanitize=address,undefined -c "$root/src/engine3d/$unit.cpp" -o "$out/$unit.o"
    objects+=("$out/$unit.o")
done
clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined \
    "$fuzz/model_reader_fuzz.cpp" "$root/src/engine3d/model_reader.cpp" "$root/src/engine3d/model_builder.cpp" \
    "${objects[@]}" -o "$out/model_reader_fuzz"

regressions=("$fuzz"/regressions/*)
if [ -e "${regressions[0]}" ]; then
    "$out/model_reader_fuzz" "${regressions[@]}"
fi

# The largest seed, the end object, is about 19 KB.
rm -rf "$out/corpus"
mkdir -p "$out/corpus"
"$out/model_reader_fuzz" -max_total_time="$seconds" -max_len=24576 -timeout=10 -rss_limit_mb=2048 \
    -dict="$fuzz/model_reader.dict" -print_final_stats=1 -artifact_prefix="$out/" "$@" "$out/corpus" "$fuzz/corpus"
