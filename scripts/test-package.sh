#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get, checks what it installed and that the installed
# commands work from another folder, and removes it again, checking that nothing is left behind.
# Needs root, and changes the machine: meant for CI's throwaway machine (or one where that is fine).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
passed=0
failed=0
check() {  # check "what" command...
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "package: FAILED: $what"
    fi
}

if [[ $(id -u) -ne 0 ]]; then
    echo "package: needs root (it installs and removes the package)" >&2
    exit 1
fi
deb=$("$root/scripts/package.sh" | tail -n 1)
echo "package: built $(basename "$deb") ($(du -h "$deb" | cut -f1))"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q --reinstall "$deb" >/dev/null

listed=$(dpkg -L ignite)
for path in /usr/bin/ignite /usr/bin/ignite-capture /usr/bin/ignite-rehearse /usr/libexec/ignite/ignite \
    /usr/share/ignite/filez/commodore.ttf /usr/share/ignite/filez/IGNITION_VAVAR-fine.ogg \
    /usr/share/ignite/filez/end_object3.obj /usr/share/applications/ignite.desktop \
    /usr/share/icons/hicolor/256x256/apps/ignite.png /usr/share/icons/hicolor/48x48/apps/ignite.png \
    /usr/share/man/man6/ignite.6.gz /usr/share/man/man1/ignite-capture.1.gz \
    /usr/share/man/man1/ignite-rehearse.1.gz /usr/share/doc/ignite/copyright; do
    check "$path is in the package" grep -qx "$path" <<<"$listed"
done
check "every asset is installed" diff <(cd "$root/filez" && ls) <(ls /usr/share/ignite/filez)
check "the desktop entry is valid" desktop-file-validate /usr/share/applications/ignite.desktop
check "the commands are on PATH" test "$(command -v ignite)" = /usr/bin/ignite -a \
    "$(command -v ignite-capture)" = /usr/bin/ignite-capture
check "the man pages read" man -l /usr/share/man/man1/ignite-capture.1.gz /usr/share/man/man1/ignite-rehearse.1.gz \
    /usr/share/man/man6/ignite.6.gz >/dev/null
check "dependencies come from the libraries" grep -q 'libsfml-graphics2.5' <(dpkg-query -W -f='${Depends}' ignite)

# From a folder with no filez/ of its own: the capture draws the same pixels as the build tree's program, and
# its output lands where the user ran it.
elsewhere=$(mktemp -d)
trap 'rm -rf "$elsewhere"' EXIT
export ALSOFT_DRIVERS=null
(cd "$elsewhere" && "$root/scripts/virtual-display.sh" ignite-capture frame --at 30 --out installed.png)
(cd "$root" && scripts/virtual-display.sh build-package/tools/capture/ignite-capture frame --at 30 --out "$elsewhere/built.png")
check "the installed capture draws the build tree's pixels" \
    /usr/bin/python3 -c 'import sys; from PIL import Image; a, b = (Image.open(p).convert("RGBA") for p in sys.argv[1:]);
sys.exit(a.size != b.size or a.tobytes() != b.tobytes())' "$elsewhere/installed.png" "$elsewhere/built.png"
# The installed show plays from anywhere: with no display it says so; on one it plays until stopped.
no_display=$(cd "$elsewhere" && env -u DISPLAY ignite || true)
check "the installed show says when there is no display" test "$no_display" = "NO DISPLAY: DISPLAY is not set"
status=0
(cd "$elsewhere" && "$root/scripts/virtual-display.sh" timeout -s INT 6 ignite) >"$elsewhere/out" || status=$?
check "the installed show plays from anywhere until stopped" test "$status" -eq 124 -a ! -s "$elsewhere/out"

apt-get remove -y -q --purge ignite >/dev/null
check "the package is gone" test -z "$(dpkg-query -W -f='${Status}' ignite 2>/dev/null | grep ' installed')"
left=""
while read -r path; do
    [[ -e "$path" && ! -d "$path" ]] && left+="$path "
done <<<"$listed"
for dir in /usr/share/ignite /usr/libexec/ignite /usr/share/doc/ignite; do
    [[ -e "$dir" ]] && left+="$dir "
done
check "removing it leaves nothing behind${left:+ ($left)}" test -z "$left"

echo "package: $passed passed, $failed failed"
((failed == 0))
