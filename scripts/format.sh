#!/usr/bin/env bash
# Checks that the C++ is laid out as .clang-format says; ./test.sh --all runs it.
#   scripts/format.sh          lists every file laid out otherwise, and fails when there is one
#   scripts/format.sh --fix    lays those files out
# The layout is kept with Debian 12's clang-format (14). Later releases' clang-format lay out a few constructs
# otherwise (the alignment of consecutive assignments, short functions on one line), so with another major
# version the check says so and passes rather than ask for a layout the tree cannot hold for both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
kept_with=14
if ! command -v clang-format >/dev/null; then
    echo "format: clang-format is not installed (scripts/install-deps.sh check installs it)" >&2
    exit 2
fi
major=$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p')
if [[ $major != "$kept_with" ]]; then
    echo "format: not checked: the layout is kept with clang-format $kept_with, and this is $major"
    exit 0
fi
mapfile -t files < <(find src tools tests bench -name '*.cpp' -o -name '*.h' | sort)
if [[ ${1:-} == --fix ]]; then
    clang-format -i "${files[@]}"
    exit 0
fi
mapfile -t unlike < <(for file in "${files[@]}"; do
    clang-format --dry-run "$file" 2>&1 | grep -q . && echo "$file"
done)
if ((${#unlike[@]})); then
    printf 'format: laid out otherwise than .clang-format says: %s\n' "${unlike[@]}"
    echo "format: scripts/format.sh --fix lays them out"
    exit 1
fi
echo "format: every file as .clang-format says (${#files[@]} files)"
