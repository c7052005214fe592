#!/usr/bin/env bash
# Installs the Debian packages of the named groups of scripts/packages.txt that are not installed yet; with no
# group named, every group. Quick when nothing is missing: it only asks dpkg.
#   scripts/install-deps.sh play              building and playing (./run.sh)
#   scripts/install-deps.sh play quick        ...and the unit tests (./test.sh quick)
#   scripts/install-deps.sh play quick test   ...and every test (./test.sh); add check for ./test.sh --all
#   scripts/install-deps.sh play package      the Debian packages and their checks (scripts/package.sh)
#   scripts/install-deps.sh assets            the asset tools
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=$here/packages.txt
groups=("$@")
if ((${#groups[@]} == 0)); then
    mapfile -t groups < <(sed -n 's/^\[\(.*\)\]$/\1/p' "$list")
fi
wanted=()
for group in "${groups[@]}"; do
    grep -q -x "\[$group\]" "$list" || { echo "install-deps.sh: no group named $group in $list" >&2; exit 2; }
    # The group's lines, from its name to the next group's
    mapfile -t -O "${#wanted[@]}" wanted < <(awk -v name="[$group]" '
        /^\[/ { inside = ($0 == name); next }
        inside && !/^[[:space:]]*(#|$)/ { print $1 }' "$list")
done
missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
((${#missing[@]} == 0)) && exit 0
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
