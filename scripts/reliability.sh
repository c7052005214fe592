#!/usr/bin/env bash
# Regenerates the table of broken assets in docs/reliability.md (between its two table markers), running every
# case through the real show on a virtual display. Takes about a minute: three cases wait 13 s as designed.
#   scripts/reliability.sh [BUILD_DIR]     (default: build-test, built with the tests)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-test}
cd "$root"
cmake --build "$dir" --target broken-asset-table -j "$(nproc)" >/dev/null
table=$(ALSOFT_DRIVERS=null scripts/virtual-display.sh "$dir/tests/support/broken-asset-table")
page=docs/reliability.md
/usr/bin/python3 - "$page" "$table" <<'PY'
import sys
page, table = sys.argv[1], sys.argv[2]
text = open(page).read()
start, end = "<!-- broken-assets: made by scripts/reliability.sh -->", "<!-- end of broken-assets -->"
head, rest = text.split(start, 1)
_, tail = rest.split(end, 1)
open(page, "w").write(head + start + "\n" + table + "\n" + end + tail)
PY
echo "updated $page"
