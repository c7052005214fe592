#!/usr/bin/env bash
# Builds the Debian packages from debian/ and checks them as Debian's tools and a user would: lintian,
# hardening-check, AppStream and man page lint, a second build in another folder that must give the same
# bytes; then installs the show alone (without ffmpeg coming along), then its tools, plays and captures as a
# new user from the home folder, and purges it all, checking that nothing is left behind.
# Needs root, and changes the machine (packages, a user): meant for CI's throwaway machine.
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
not() {  # not COMMAND...: succeeds when COMMAND fails
    ! "$@"
}
no_line_matches() {  # no_line_matches PATTERN TEXT: TEXT has no line matching the extended regex PATTERN
    ! grep -qE "$1" <<<"$2"
}
installed() {  # installed PACKAGE: dpkg has PACKAGE installed
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q ' installed$'
}
pixels_match() {  # pixels_match A.png B.png
    /usr/bin/python3 -c 'import sys; from PIL import Image; a, b = (Image.open(p).convert("RGBA") for p in sys.argv[1:]);
sys.exit(a.size != b.size or a.tobytes() != b.tobytes())' "$1" "$2"
}

if [[ $(id -u) -ne 0 ]]; then
    echo "package: needs root (it installs and removes packages and adds a user)" >&2
    exit 1
fi
work=$(mktemp -d)
user=ignite-check-$$
cleanup() {
    id "$user" >/dev/null 2>&1 && userdel -r "$user" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

started=$SECONDS
package() {  # package DIR: builds the packages into DIR, passing on what the build says; prints the .changes
    local said
    said=$("$root/scripts/package.sh" "$1")
    grep -v '\.changes$' <<<"$said" >&2 || true
    tail -n 1 <<<"$said"
}
changes=$(package build-package)
out=$(dirname "$changes")
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
echo "package: built in $((SECONDS - started)) s:" $(cd "$out" && du -h ./*.deb | sed 's#\t\./# #')
deb() {  # deb NAME: the path of the binary package NAME
    ls "$out/$1_${version}"_*.deb
}
for package in ignite ignite-data ignite-tools ignite-dbgsym ignite-tools-dbgsym; do
    check "the package $package is built" test -f "$(deb "$package" 2>/dev/null)"
done

# Debian's own checks. lintian --fail-on fails on any error or warning; informational tags are shown.
lint_status=0
lint=$(lintian --pedantic -I -E --fail-on error,warning "$changes" 2>/dev/null) || lint_status=$?
[[ -n "$lint" ]] && echo "$lint"
check "lintian reports no error or warning" test "$lint_status" -eq 0 -a -z "$(grep -E '^[EW]: ' <<<"$lint")"
for package in ignite ignite-tools ignite-data; do
    dpkg-deb -x "$(deb "$package")" "$work/tree"
done
mapfile -t programs < <(find "$work/tree" -type f -exec file {} + | grep -F ' ELF ' | cut -d: -f1 | sort)
check "the package holds the three programs (${#programs[@]} found)" test "${#programs[@]}" -eq 3
# Control flow protection is left out: Debian 12's C start-up files carry no IBT/SHSTK note, so no program
# linked against them has one, whatever it is compiled with. Branch protection, which Debian 13's hardening-check
# also asks for, is arm64's (BTI and pointer authentication): an x86-64 program never has it.
skip=(--nocfprotection)
# The help is read whole first: grep -q would stop reading at the match, and the help's writer, cut off, would fail
# the pipe.
hardening_help=$(hardening-check --help 2>&1 || true)
[[ $hardening_help == *--nobranchprotection* ]] && skip+=(--nobranchprotection)
for program in "${programs[@]}"; do
    check "${program#"$work/tree"} is hardened" hardening-check --quiet "${skip[@]}" "$program"
done
metainfo=$work/tree/usr/share/metainfo/org.example.ignite.metainfo.xml
validate_status=0
validation=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || validate_status=$?
check "the AppStream metadata validates ($validation)" \
    test "$validate_status" -eq 0 -a -z "$(grep -E '^[EW]: ' <<<"$validation")"
for page in "$work"/tree/usr/share/man/man*/*.gz; do
    check "mandoc finds nothing to warn about in $(basename "$page")" \
        sh -c 'zcat "$1" | mandoc -T lint -W warning' lint "$page"
done
show_page=$(zcat "$work/tree/usr/share/man/man6/ignite.6.gz" | mandoc -T ascii | col -b)
check "ignite(6) points to ignite-rehearse" grep -q 'ignite-rehearse(1)' <<<"${show_page##*SEE ALSO}"
check "ignite(6) warns of the flashing lights" grep -qi 'photosensitive epilepsy' <<<"${show_page##*WARNING}"
check "ignite(6)'s warning names --reduce-flashing" grep -q -- '--reduce-flashing' <<<"${show_page##*WARNING}"
for package in ignite ignite-data ignite-tools; do
    description=$(dpkg-deb -f "$(deb "$package")" Description)
    check "the description of $package warns of the flashing lights" grep -qi 'photosensitive epilepsy' <<<"$description"
    check "the description of $package names --reduce-flashing" grep -q -- '--reduce-flashing' <<<"$description"
done
check "the AppStream description warns of the flashing lights" grep -qi 'photosensitive epilepsy' "$metainfo"
check "the AppStream description names --reduce-flashing" grep -q -- '--reduce-flashing' "$metainfo"

# Reproducible: the same source built again later, in another folder, gives the same bytes. The second build
# takes its objects from ccache, when there is one, so that it is quick: then it checks everything but the
# compiler's own output.
again_started=$SECONDS
again=$(dirname "$(package build-package-again)")
echo "package: built again in $((SECONDS - again_started)) s"
differing=$(cd "$out" && for file in *.deb; do cmp -s "$file" "$again/$file" || echo -n "$file "; done)
check "a second build gives byte-identical packages${differing:+ (not $differing)}" test -z "$differing"
check "both builds made the same packages" diff <(cd "$out" && ls ./*.deb) <(cd "$again" && ls ./*.deb)

# The show alone: without its tools, and without ffmpeg among what it would bring in with its recommends.
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "$(deb ignite)" "$(deb ignite-data)" >/dev/null
check "the show is installed" installed ignite
check "ignite-tools did not come with the show" not installed ignite-tools
closure() {  # closure PACKAGE: every package that installing PACKAGE brings in, recommends included
    apt-cache depends --recurse --no-suggests --no-conflicts --no-breaks --no-replaces --no-enhances "$1" |
        grep -v '^ '
}
check "installing the show would not bring ffmpeg in" no_line_matches '^ffmpeg$' "$(closure ignite)"
apt-get install -y -q "$(deb ignite-tools)" >/dev/null
check "the tools are installed" installed ignite-tools
check "installing the tools would bring ffmpeg in" grep -qx ffmpeg <<<"$(closure ignite-tools)"

listed=$(dpkg -L ignite ignite-data ignite-tools)
for path in /usr/games/ignite /usr/libexec/ignite/ignite /usr/bin/ignite-capture /usr/bin/ignite-rehearse \
    /usr/share/ignite/filez/commodore.ttf /usr/share/ignite/filez/IGNITION_VAVAR-fine.ogg \
    /usr/share/ignite/filez/end_object3.obj /usr/share/applications/org.example.ignite.desktop \
    /usr/share/metainfo/org.example.ignite.metainfo.xml \
    /usr/share/icons/hicolor/256x256/apps/org.example.ignite.png \
    /usr/share/icons/hicolor/48x48/apps/org.example.ignite.png /usr/share/man/man6/ignite.6.gz \
    /usr/share/man/man1/ignite-capture.1.gz /usr/share/man/man1/ignite-rehearse.1.gz \
    /usr/share/doc/ignite/copyright /usr/share/doc/ignite-data/copyright /usr/share/doc/ignite-tools/copyright; do
    check "$path is installed" grep -qx "$path" <<<"$listed"
done
check "every asset is installed" diff <(cd "$root/filez" && ls) <(ls /usr/share/ignite/filez)
check "the desktop entry is valid" desktop-file-validate /usr/share/applications/org.example.ignite.desktop
check "the desktop entry offers to play with fewer flashes" \
    grep -qx 'Exec=ignite --reduce-flashing' /usr/share/applications/org.example.ignite.desktop
check "the man pages read" man -l /usr/share/man/man1/ignite-capture.1.gz /usr/share/man/man1/ignite-rehearse.1.gz \
    /usr/share/man/man6/ignite.6.gz >/dev/null
depends=$(dpkg-query -W -f='${Depends}' ignite)
check "the show's dependencies come from the libraries and its data ($depends)" \
    grep -qE "(^|, )libsfml-graphics[0-9.]+( |,|$)" <<<"$depends"
check "the show depends on its own data's version" grep -qF "ignite-data (= $version)" <<<"$depends"

# As a new user, from the home folder: the commands are on the PATH, the show plays until stopped, and the
# capture draws the build tree's pixels with its output where it was run.
useradd -m -s /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
install -m 755 "$root/scripts/virtual-display.sh" "$home/virtual-display.sh"
as_user() {  # as_user COMMAND: runs the shell command COMMAND in a login shell of the new user, in its home
    runuser -l "$user" -c "cd && export ALSOFT_DRIVERS=null && $1"
}
check "the commands are on the user's PATH" test "$(as_user 'command -v ignite ignite-capture ignite-rehearse')" = \
    "$(printf '%s\n' /usr/games/ignite /usr/bin/ignite-capture /usr/bin/ignite-rehearse)"
no_display=$(as_user 'env -u DISPLAY ignite' || true)
check "the installed show says when there is no display" test "$no_display" = "NO DISPLAY: DISPLAY is not set"
status=0
played=$(as_user './virtual-display.sh timeout -s INT 6 ignite') || status=$?
check "the installed show plays until stopped (status $status${played:+, said: $played})" \
    test "$status" -eq 124 -a -z "$played"
status=0
played=$(as_user './virtual-display.sh timeout -s INT 6 ignite --reduce-flashing') || status=$?
check "the installed show plays with fewer flashes, saying so once (status $status, said: $played)" \
    test "$status" -eq 124 -a "$played" = \
    "FEWER FLASHES: the dial, the cows, the chequered ball and the computers are drawn softer"
as_user './virtual-display.sh ignite-capture frame --at 30 --out frame.png' || echo "package: the user's capture failed"
(cd "$root" && ALSOFT_DRIVERS=null scripts/virtual-display.sh \
    "$out/ignite-$version/obj-x86_64-linux-gnu/tools/capture/ignite-capture" frame --at 30 --out "$work/built.png")
check "the installed capture draws the build tree's pixels, in the home folder" \
    pixels_match "$home/frame.png" "$work/built.png"
userdel -r "$user" 2>/dev/null

apt-get purge -y -q ignite ignite-data ignite-tools >/dev/null
for package in ignite ignite-data ignite-tools; do
    check "$package is gone" not installed "$package"
done
left=""
while read -r path; do
    [[ -e "$path" && ! -d "$path" ]] && left+="$path "
done <<<"$listed"
for dir in /usr/share/ignite /usr/libexec/ignite /usr/share/doc/ignite /usr/share/doc/ignite-data \
    /usr/share/doc/ignite-tools; do
    [[ -e "$dir" ]] && left+="$dir "
done
check "purging leaves nothing behind${left:+ ($left)}" test -z "$left"

echo "package: took $((SECONDS - started)) s"
echo "package: $passed passed, $failed failed"
((failed == 0))
