#!/usr/bin/env bash
# Starts and stops a real sound server for the tests, in a private folder, with two null sinks, "show" (the
# default) and "other", whose monitors ("show.monitor", "other.monitor") can be recorded. The server is
# PulseAudio, or PipeWire with its PulseAudio server and WirePlumber, as the desktops run it; clients reach
# either through the PulseAudio protocol. It needs no session bus and runs as root or not.
#   scripts/sound-server.sh start DIR [pulseaudio|pipewire]   starts it (PulseAudio unless named), waits until
#                                                             it answers, prints PULSE_SERVER=... for clients
#   scripts/sound-server.sh stop DIR    stops it and waits until it has gone
#   scripts/sound-server.sh kill DIR    ends all of it at once with SIGKILL, as a crash would
#   scripts/sound-server.sh pid DIR     prints the id of the process that mixes (to stop it with SIGSTOP)
# Starting it again in the same folder gives clients the same address; starting the other server there stops
# the first. Its log is DIR/server.log. The processes are started without LD_PRELOAD: a sanitizer's runtime
# preloaded for the programs under test is not for the server.
set -euo pipefail
unset LD_PRELOAD  # for pactl too, not only the server
usage="usage: sound-server.sh start|stop|kill|pid DIR [pulseaudio|pipewire]"
verb=${1:?$usage}
dir=${2:?$usage}
kind=${3:-pulseaudio}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
socket=$dir/pulse/native
rate=44100  # Hz, the show's own, so that nothing is resampled between the show and a recording

# Sends `signal` to every process of the server, then waits up to 5 s for them to go and kills what is left.
end_server() {
    local signal=$1 pids=()
    [[ -f $dir/pids ]] || return 0
    read -r -a pids <"$dir/pids" || true
    for pid in "${pids[@]}"; do
        kill -CONT "$pid" 2>/dev/null || true
        kill "-$signal" "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    done
    rm -f "$dir/pids" "$dir/mixer"
}

# Runs a server program in the background, in the server's own environment, noting its id.
run() {
    HOME=$dir XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir/config XDG_STATE_HOME=$dir/state \
        PIPEWIRE_RUNTIME_DIR=$dir \
        DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus setsid env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS -u TSAN_OPTIONS "$@" \
        </dev/null >>"$dir/server.log" 2>&1 &
    echo -n "$! " >>"$dir/pids"
}

answers() {
    PULSE_SERVER=unix:$socket pactl info >/dev/null 2>&1
}

wait_for_answer() {
    for _ in $(seq 100); do
        answers && return 0
        sleep 0.1
    done
    echo "sound-server.sh: the sound server did not answer within 10 s; see $dir/server.log" >&2
    exit 1
}

start_pulseaudio() {
    run pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
        -L "module-null-sink sink_name=show rate=$rate channels=2 sink_properties=device.description=show" \
        -L "module-null-sink sink_name=other rate=$rate channels=2 sink_properties=device.description=other" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$socket" --log-target=stderr
    echo $! >"$dir/mixer"
    wait_for_answer
}

start_pipewire() {
    # The graph runs at the show's rate; nothing else of the system's set-up is changed.
    mkdir -p "$dir/config/pipewire/pipewire.conf.d"
    printf 'context.properties = {\n    default.clock.rate = %s\n    default.clock.allowed-rates = [ %s ]\n}\n' \
        "$rate" "$rate" >"$dir/config/pipewire/pipewire.conf.d/ignite-rate.conf"
    # WirePlumber ends at start without a session bus, which a test run has none of: it gets one of its own.
    run dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/bus"
    for _ in $(seq 100); do
        [[ -S $dir/bus ]] && break
        sleep 0.1
    done
    run pipewire
    echo $! >"$dir/mixer"
    for _ in $(seq 100); do
        [[ -S $dir/pipewire-0 ]] && break
        sleep 0.1
    done
    run wireplumber
    run pipewire-pulse
    wait_for_answer
    for sink in show other; do
        PULSE_SERVER=unix:$socket pactl load-module module-null-sink sink_name=$sink rate=$rate channels=2 \
            "sink_properties=device.description=$sink session.suspend-timeout-seconds=0" >/dev/null
    done
    # WirePlumber names the default a moment after the sinks appear; it is set here only once they are there.
    for _ in $(seq 100); do
        PULSE_SERVER=unix:$socket pactl list short sinks 2>/dev/null | grep -qw other && break
        sleep 0.1
    done
    PULSE_SERVER=unix:$socket pactl set-default-sink show
}

case $verb in
start)
    end_server TERM
    mkdir -p "$(dirname "$socket")"
    rm -f "$socket"
    case $kind in
    pulseaudio) start_pulseaudio ;;
    pipewire) start_pipewire ;;
    *)
        echo "$usage" >&2
        exit 2
        ;;
    esac
    echo "PULSE_SERVER=unix:$socket"
    ;;
stop) end_server TERM ;;
kill) end_server KILL ;;
pid) cat "$dir/mixer" ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac
