#!/usr/bin/env bash
# Builds the show's Debian packages from the source package in debian/, installing what is missing first:
#   scripts/package.sh [DIR]      (default: build-package)
# The source tree is copied to DIR/ignite-<version>/ and built there with dpkg-buildpackage -us -uc -b, so
# the packages (ignite, ignite-data, ignite-tools and the -dbgsym ones) and the .changes file land in DIR/.
# The log is DIR/build.log; the last line printed is the .changes file, after ccache's hits and misses. With ccache installed, compiles go
# through it, keyed on paths relative to the copy, so a second build in another folder reuses the first's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/${1:-build-package}
"$root/scripts/install-deps.sh" play package
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
src=$out/ignite-$version
rm -rf "$out"
mkdir -p "$src"
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./out --exclude=__pycache__ -cf - . |
    tar -C "$src" -xf -
if command -v ccache >/dev/null; then
    # The cache is named outright: debhelper gives the build a HOME of its own, where ccache would start empty.
    CCACHE_DIR=$(ccache -k cache_dir)
    export CCACHE_DIR CCACHE_BASEDIR=$src CCACHE_NOHASHDIR=1 CMAKE_CXX_COMPILER_LAUNCHER=ccache \
        CCACHE_STATSLOG=$out/ccache.log
fi
cd "$src"
if ! dpkg-buildpackage -us -uc -b -j"$(nproc)" >"$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log" >&2
    echo "package: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
    exit 1
fi
if [[ -f "$out/ccache.log" ]]; then
    echo "package: ccache:" $(ccache --show-log-stats | grep -E '^ *(Hits|Misses):')
fi
ls "$out"/ignite_"$version"_*.changes
