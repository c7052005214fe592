#!/usr/bin/env bash
# Builds the model reader's libFuzzer target with clang and the address and undefined-behaviour sanitizers,
# replays every kept regression input, then fuzzes from the seed corpus for a bounded time (default 60 s).
# Exits non-zero on any crash, sanitizer report or broken invariant; the input that did it is left in
# build-fuzz/ as crash-* (keep it in tests/engine3d/fuzz/regressions/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out="$root/build-fuzz"
fuzz="$root/tests/engine3d/fuzz"
mkdir -p "$out"
clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/src" -I"$root/tests/engine3d" \
    "$fuzz/model_reader_fuzz.cpp" \
    "$root/src/engine3d/model_reader.cpp" "$root/src/engine3d/model_store.cpp" \
    "$root/src/engine3d/projection.cpp" "$root/src/engine3d/depth_order.cpp" \
    -o "$out/model_reader_fuzz"

regressions=("$fuzz"/regressions/*)
if [ -e "${regressions[0]}" ]; then
    "$out/model_reader_fuzz" "${regressions[@]}"
fi

# Fuzz into a scratch corpus so the committed seeds stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$out/model_reader_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/" "$work" "$fuzz/corpus"
