#!/usr/bin/env bash
# Checks that the project's C++ files (the show, its tools, tests and benchmarks) are laid out as .clang-format
# says; any file that is not fails the run, and `clang-format -i FILE` lays it out.
# The tree is laid out by Debian 12's clang-format, 14. Later versions lay out a few constructs otherwise (how far
# they align a table's comments, where they break a long call), so with another version the check says so and
# checks nothing rather than fail a tree that is right by the version it was laid out with.
#   scripts/format-check.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
laid_out_by=14
tool=
for candidate in "clang-format-$laid_out_by" clang-format; do
    if command -v "$candidate" >/dev/null &&
        [[ $("$candidate" --version) =~ version\ $laid_out_by\. ]]; then
        tool=$candidate
        break
    fi
done
if [[ -z "$tool" ]]; then
    echo "format: no clang-format $laid_out_by here (the tree is laid out by it); layout not checked"
    exit 0
fi
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 2>/dev/null || find src tools tests bench -name '*.cpp' -o -name '*.h')
unformatted=()
for file in "${files[@]}"; do
    "$tool" --style=file "$file" | cmp -s - "$file" || unformatted+=("$file")
done
if ((${#unformatted[@]})); then
    printf 'format: not laid out as .clang-format says: %s\n' "${unformatted[@]}"
    echo "format: $tool -i FILE lays a file out"
    exit 1
fi
echo "format: ${#files[@]} files laid out as .clang-format says"
