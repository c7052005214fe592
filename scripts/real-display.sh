#!/usr/bin/env bash
# Runs a command on a real X server with a window manager: Xorg with the dummy video driver and the modes of
# scripts/xorg-dummy.conf, under openbox. Unlike Xvfb it switches modes as a monitor's server does, so a program
# going full screen meets what it meets on a desktop. The command gets DISPLAY; the server and the window manager
# are stopped when it ends, and its status is the script's.
#   scripts/real-display.sh COMMAND [ARG...]
# Xorg takes its configuration from the repository only when run by root; otherwise the script says so and exits
# with 77, which the tests that use it count as skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
    echo "usage: scripts/real-display.sh COMMAND [ARG...]" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "real-display.sh: skipped: Xorg with the dummy driver needs root" >&2
    exit 77
fi
for tool in Xorg openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "real-display.sh: $tool is not installed (scripts/install-deps.sh test installs it)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
server=
manager=
stop() {
    # By their own ids, window manager first; the server removes its lock and socket when asked to end.
    [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT

# A display number no other server holds, past the ones xvfb-run and the tests' own Xvfb servers take; a server
# that loses a race for one fails to start, and the next is tried.
started=
for number in $(seq $((300 + $$ % 100)) 499); do
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    Xorg ":$number" -config "$root/scripts/xorg-dummy.conf" -configdir "$work" -noreset -nolisten tcp \
        -logfile "$work/xorg.log" -quiet >"$work/xorg.out" 2>&1 &
    server=$!
    for _ in $(seq 100); do
        if DISPLAY=":$number" xprop -root >/dev/null 2>&1; then
            started=$number
            break 2
        fi
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
done
if [ -z "$started" ]; then
    echo "real-display.sh: Xorg did not start" >&2
    tail -n 20 "$work/xorg.out" "$work/xorg.log" >&2 2>/dev/null || true
    exit 1
fi
export DISPLAY=":$started"

openbox --sm-disable >"$work/openbox.out" 2>&1 &
manager=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done

status=0
"$@" || status=$?
exit "$status"
