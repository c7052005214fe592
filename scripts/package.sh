#!/usr/bin/env bash
# Builds the show's Debian package, build-package/ignite_<version>_amd64.deb, installing what is missing first.
#   scripts/package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build-package -DIGNITE_TESTS=OFF -DIGNITE_BENCH=OFF -DIGNITE_WERROR=ON \
    -DCMAKE_INSTALL_PREFIX=/usr
cd "$root/build-package"
rm -f ignite_*.deb
cpack -G DEB >/dev/null
ls "$root"/build-package/ignite_*_amd64.deb
