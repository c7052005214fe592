#!/usr/bin/env bash
# The desktop entry and the AppStream metadata as the package installs them: both validate, the entry offers the
# action that plays the show with fewer flashes, and every photosensitivity warning (README, man page, package
# descriptions, metadata) names the option in the same sentence. Exits 77 (skipped) without the validators or mandoc.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in desktop-file-validate appstreamcli mandoc; do
    command -v "$tool" >/dev/null || { echo "packaging: $tool is not installed"; exit 77; }
done
failed=0
check() {  # check "what" command...
    local what=$1
    shift
    if ! "$@"; then
        failed=$((failed + 1))
        echo "packaging: FAILED: $what"
    fi
}
entry=$root/packaging/org.example.ignite.desktop
metainfo=$root/packaging/org.example.ignite.metainfo.xml
check "the desktop entry validates" desktop-file-validate "$entry"
said=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1)
check "the AppStream metadata validates ($said)" test "$?" -eq 0 -a -z "$(grep -E '^[EW]: ' <<<"$said")"
check "the desktop entry lists the action" grep -qx 'Actions=fewer-flashes;' "$entry"
action=$(sed -n '/^\[Desktop Action fewer-flashes\]$/,/^\[/p' "$entry")
check "the action is named for menus" grep -qx 'Name=Play with fewer flashes' <<<"$action"
check "the action plays the show with fewer flashes" grep -qx 'Exec=ignite --reduce-flashing' <<<"$action"
check "the metadata names the action" grep -q 'Play with fewer flashes' "$metainfo"
# Each warning is one sentence that names the option: from the warning's first words to its full stop.
sentence() {  # sentence START: the text read from START to the next full stop, on one line
    tr '\n' ' ' | sed 's/  */ /g' | grep -o "$1[^.]*\." | head -n 1
}
page=$(mandoc -T ascii "$root/packaging/ignite.6" 2>/dev/null | sed 's/.\x08//g')  # the man page as read
check "the warning in README.md names --reduce-flashing" \
    grep -q -- '--reduce-flashing' <<<"$(sed -n '/^\*\*Photosensitivity warning/,/^$/p' "$root/README.md")"
check "the warning in ignite(6) names --reduce-flashing" \
    grep -q -- '--reduce-flashing' <<<"$(sentence 'The show contains flashing lights' <<<"$page")"
check "the warning in the metadata names --reduce-flashing" \
    grep -q -- '--reduce-flashing' <<<"$(sentence 'Photosensitivity warning' <"$metainfo")"
warnings=$(grep -c '^ Warning: the show contains flashing lights' "$root/debian/control")
named=$(tr '\n' ' ' <"$root/debian/control" | grep -o 'Warning: the show contains flashing lights[^.]*\.' |
    grep -c -- '--reduce-flashing')
check "each of the $warnings package descriptions' warnings names --reduce-flashing ($named do)" \
    test "$warnings" -eq 3 -a "$named" -eq 3
((failed == 0))
