#!/usr/bin/env bash
# Makes a fresh minimal Debian system in a folder, as debootstrap makes it, and runs commands in it.
#   scripts/debian-system.sh make RELEASE DIR      a new system of RELEASE (bookworm, trixie, forky) in DIR
#   scripts/debian-system.sh run DIR COMMAND...    COMMAND as root inside DIR, in a clean environment
# make takes the system from a tarball in $IGNITE_SYSTEM_CACHE (default /var/cache/ignite-systems) when one of
# that release is there, and leaves one there after a debootstrap; IGNITE_SYSTEM_CACHE= (empty) uses no cache.
# run mounts /proc, /sys, /dev, /dev/pts and /dev/shm in a mount namespace of its own, so that they are gone
# when the command and everything it started have ended, however they end; each folder named in
# $IGNITE_SYSTEM_SHARE (colon-separated) is bound at the same path inside, for working on a checkout there.
# With the cache, run also keeps the system's downloaded packages and its ccache there between systems of one
# release, so that a second system installs and compiles sooner; nothing else of a system is kept.
# Needs root.
set -euo pipefail
mirror=${IGNITE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${IGNITE_SYSTEM_CACHE-/var/cache/ignite-systems}

usage() {
    sed -n '3,4s/^# \{0,1\}//p' "$0" >&2
    exit 2
}
[[ $(id -u) -eq 0 ]] || { echo "debian-system: needs root" >&2; exit 1; }

make_system() {  # make_system RELEASE DIR
    local release=$1 dir=$2
    local script=$release
    [[ -e "$dir" && -n "$(ls -A "$dir" 2>/dev/null)" ]] && { echo "debian-system: $dir is not empty" >&2; exit 1; }
    mkdir -p "$dir"
    local tarball=${cache:+$cache/$release.tar.zst}
    if [[ -n "$tarball" && -f "$tarball" ]]; then
        echo "debian-system: $release from $tarball"
        tar --zstd -xpf "$tarball" -C "$dir"
    else
        # A release newer than the host's debootstrap knows is made as unstable is.
        [[ -f /usr/share/debootstrap/scripts/$release ]] || script=sid
        echo "debian-system: debootstrap $release"
        # The archive's newest suites may carry a Release file whose date has passed: debootstrap checks the
        # signature, not the date.
        debootstrap --variant=minbase "$release" "$dir" "$mirror" "/usr/share/debootstrap/scripts/$script" \
            >"$dir.debootstrap.log" 2>&1 || { tail -n 20 "$dir.debootstrap.log" >&2; exit 1; }
        rm -f "$dir.debootstrap.log"
        # apt in the system reads the archive as debootstrap did, expired Release files included, and starts
        # no service while installing.
        printf 'Acquire::Check-Valid-Until "false";\n' >"$dir/etc/apt/apt.conf.d/90ignite-system"
        printf '#!/bin/sh\nexit 101\n' >"$dir/usr/sbin/policy-rc.d"
        chmod 755 "$dir/usr/sbin/policy-rc.d"
        if [[ -n "$tarball" ]]; then
            mkdir -p "$cache"
            tar --zstd -cpf "$tarball.part" -C "$dir" . && mv "$tarball.part" "$tarball"
        fi
    fi
}

run_in() {  # run_in DIR COMMAND...
    local dir=$1
    shift
    [[ -x "$dir/bin/sh" ]] || { echo "debian-system: no system in $dir" >&2; exit 1; }
    cp -L /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
    local keep=""
    if [[ -n "$cache" ]]; then
        local release
        release=$(. "$dir/etc/os-release" && echo "${VERSION_CODENAME:-unknown}")
        mkdir -p "$cache/$release-packages" "$cache/$release-ccache"
        keep="$cache/$release-packages:/var/cache/apt/archives:$cache/$release-ccache:/root/.cache/ccache"
    fi
    # The mounts live in this namespace only: the host never sees them, and they go with its last process.
    exec unshare --mount --propagation private /bin/bash -c '
        set -e
        dir=$1 keep=$2
        shift 2
        mount -t proc proc "$dir/proc"
        mount --rbind /sys "$dir/sys"
        mount --bind /dev "$dir/dev"
        mount --bind /dev/pts "$dir/dev/pts"
        mount -t tmpfs -o mode=1777 shm "$dir/dev/shm"
        IFS=: read -r -a shared <<<"${IGNITE_SYSTEM_SHARE:-}"
        for folder in "${shared[@]}"; do
            mkdir -p "$dir$folder"
            mount --bind "$folder" "$dir$folder"
        done
        IFS=: read -r -a kept <<<"$keep"
        for ((i = 0; i < ${#kept[@]}; i += 2)); do
            mkdir -p "$dir${kept[i + 1]}"
            mount --bind "${kept[i]}" "$dir${kept[i + 1]}"
        done
        exec chroot "$dir" /usr/bin/env -i HOME=/root USER=root LOGNAME=root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
            CI="${CI:-}" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
    ' debian-system "$dir" "$keep" "$@"
}

case "${1:-}" in
    make) (($# == 3)) || usage; make_system "$2" "$3" ;;
    run) (($# >= 3)) || usage; shift; run_in "$@" ;;
    *) usage ;;
esac
