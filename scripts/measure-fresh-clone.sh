#!/usr/bin/env bash
# Times the README's commands as a newcomer meets them: each in a fresh minimal Debian system of its own, made by
# scripts/debian-system.sh, on a fresh clone of this checkout's commit, with nothing installed, no downloaded
# packages and an empty ccache. Prints one line a command: its exit status and minutes; the whole output of each
# is kept in DIR/NAME.log.
#   scripts/measure-fresh-clone.sh [RELEASE [DIR [COMMAND...]]]
# (default: bookworm, /var/tmp/ignite-fresh, and the three commands ./run.sh, "./test.sh quick" and ./test.sh)
# The system's tarball may come from the cache (it holds what debootstrap made, nothing more); the command's own
# installs download from Debian's archive. Needs root; takes some 30 minutes on 2 cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
release=${1:-bookworm}
out=${2:-/var/tmp/ignite-fresh}
shift $(($# < 2 ? $# : 2))
mkdir -p "$out"
commands=("./run.sh" "./test.sh quick" "./test.sh")
(($#)) && commands=("$@")
end_processes_in() {  # end_processes_in DIR: kills whatever still runs with DIR as its root
    local proc
    for proc in /proc/[0-9]*; do
        [[ $(readlink "$proc/root" 2>/dev/null) == "$1"* ]] && kill -9 "${proc#/proc/}" 2>/dev/null
    done
    return 0
}
for command in "${commands[@]}"; do
    name=${command//[^a-z]/_}
    system=$(mktemp -d "/var/tmp/ignite-fresh-system.XXXXXX")
    "$root/scripts/debian-system.sh" make "$release" "$system" >/dev/null
    git clone -q "$root" "$system/root/ignite"
    started=$SECONDS
    status=0
    # IGNITE_SYSTEM_CACHE= keeps the cached packages and ccache out of the system.
    IGNITE_SYSTEM_CACHE='' "$root/scripts/debian-system.sh" run "$system" \
        bash -c "cd /root/ignite && $command" </dev/null >"$out/$name.log" 2>&1 || status=$?
    took=$((SECONDS - started))
    printf '%-16s status %d  %d s  %s min\n' "$command" "$status" "$took" \
        "$(awk -v s="$took" 'BEGIN { printf "%.1f", s / 60 }')" | tee -a "$out/times.txt"
    end_processes_in "$system"
    rm -rf "$system"
done
