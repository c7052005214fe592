#!/usr/bin/env bash
# Starts and stops a real sound server for the tests: PulseAudio, in a private folder, with one null sink named
# "show" whose monitor ("show.monitor") can be recorded. It needs no session bus and runs as root or not.
#   scripts/sound-server.sh start DIR   starts it, waits until it answers, prints PULSE_SERVER=... for clients
#   scripts/sound-server.sh stop DIR    stops it and waits until it has gone
#   scripts/sound-server.sh pid DIR     prints its process id (to stop it for a while with SIGSTOP, or kill it)
# Starting it again in the same folder gives clients the same address. Its log is DIR/server.log.
set -euo pipefail
verb=${1:?usage: sound-server.sh start|stop|pid DIR}
dir=${2:?usage: sound-server.sh start|stop|pid DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
socket=$dir/native
case $verb in
start)
    rm -f "$socket"
    # Its own home and runtime folder, so that nothing of the machine's own sound set-up is read or touched.
    HOME=$dir XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir/config \
        setsid pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
        -L "module-null-sink sink_name=show rate=44100 channels=2" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$socket" \
        --log-target=stderr </dev/null >>"$dir/server.log" 2>&1 &
    echo $! >"$dir/pid"
    for _ in $(seq 100); do
        if PULSE_SERVER=unix:$socket pactl info >/dev/null 2>&1; then
            echo "PULSE_SERVER=unix:$socket"
            exit 0
        fi
        sleep 0.1
    done
    echo "sound-server.sh: the sound server did not answer within 10 s; see $dir/server.log" >&2
    exit 1
    ;;
stop)
    if [[ -f $dir/pid ]]; then
        pid=$(cat "$dir/pid")
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        rm -f "$dir/pid"
    fi
    ;;
pid)
    cat "$dir/pid"
    ;;
*)
    echo "usage: sound-server.sh start|stop|pid DIR" >&2
    exit 2
    ;;
esac
