#!/usr/bin/env bash
# Plays the show over and over in the rehearsal player through a real sound server for a long while, restarting
# the server every few minutes and switching its default output between them, and notes the player's memory,
# threads and open files as it goes. At the end it records what the default output plays and finds the music in
# it, against the player's own playhead. Run it by hand (it takes half an hour unless told otherwise):
#   scripts/soak-sound.sh [BUILD_DIR [SECONDS [pulseaudio|pipewire]]]    defaults: build-test 1800 pipewire
# The samples go to soak.csv in a scratch folder that is printed, with the first and last and the largest;
# the status is 1 when the player died, when the music was not found at the end, or when it was more than
# 0.25 s from the playhead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build-test}" && pwd)
seconds=${2:-1800}
kind=${3:-pipewire}
restart_every=180  # seconds between restarts of the server
switch_every=97    # seconds between switches of the default output, out of step with the restarts
sample_every=10    # seconds between samples
work=$(mktemp -d /tmp/ignite-soak.XXXXXX)
echo "soak: $seconds s through $kind, samples in $work/soak.csv"
server() { "$root/scripts/sound-server.sh" "$1" "$work/server" "$kind"; }
address=$(server start | cut -d= -f2)
export PULSE_SERVER=$address
unset ALSOFT_DRIVERS ALSOFT_LOGLEVEL
[[ -e /dev/snd ]] && export ALSOFT_DRIVERS=pulse  # the sound goes to the soak's server, never to a card

cd "$root"
# The player reports on standard output after every key; the one sent at the end gives its playhead.
scripts/virtual-display.sh "$build/tools/rehearse/ignite-rehearse" --loop --report >"$work/player.out" \
    2>"$work/player.err" &
wrapper=$!
player=
cleanup() {
    # The player first: the virtual display's wrapper does not pass its TERM on.
    [[ -n $player ]] && kill "$player" 2>/dev/null || true
    kill "$wrapper" 2>/dev/null || true
    wait "$wrapper" 2>/dev/null || true
    server stop || true
}
trap cleanup EXIT

# The player's own process among the wrapper's descendants.
find_player() {
    local todo=("$wrapper") pid child
    while ((${#todo[@]})); do
        pid=${todo[0]}
        todo=("${todo[@]:1}")
        for child in $(ps -o pid= --ppid "$pid"); do
            [[ $(cat "/proc/$child/comm" 2>/dev/null) == ignite-rehears* ]] && echo "$child" && return 0
            todo+=("$child")
        done
    done
    return 1
}
for _ in $(seq 300); do
    player=$(find_player) && break
    sleep 0.1
done
[[ -n $player ]] || { echo "soak: the player did not start"; exit 1; }
display=$(tr '\0' '\n' <"/proc/$player/environ" | grep -E '^(DISPLAY|XAUTHORITY)=')

echo "second,rss_kb,threads,open_files,event" >"$work/soak.csv"
default=show
start=$SECONDS
next_restart=$restart_every
next_switch=$switch_every
while ((SECONDS - start < seconds)); do
    sleep "$sample_every"
    now=$((SECONDS - start))
    kill -0 "$player" 2>/dev/null || { echo "soak: the player died at $now s"; exit 1; }
    event=
    if ((now >= next_restart)); then
        server kill
        sleep 2
        server start >/dev/null
        # A restarted server starts on its first sink again.
        default=show
        event=restart
        next_restart=$((next_restart + restart_every))
    elif ((now >= next_switch)); then
        default=$([[ $default == show ]] && echo other || echo show)
        pactl set-default-sink "$default"
        event="default=$default"
        next_switch=$((next_switch + switch_every))
    fi
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$player/status")
    threads=$(awk '/^Threads/ {print $2}' "/proc/$player/status")
    files=$(find "/proc/$player/fd" -mindepth 1 | wc -l)
    echo "$now,$rss,$threads,$files,$event" >>"$work/soak.csv"
done

# Five seconds of what the default output plays, then a key for the playhead at the recording's end.
sleep 5
parec --latency-msec=20 -d "$default.monitor" --rate 44100 --channels 2 --format s16le --raw >"$work/end.raw" 2>/dev/null &
recorder=$!
sleep 5
env $display xdotool key o
kill "$recorder"
sleep 1
playhead=$(grep '^key ' "$work/player.out" | tail -1 | sed 's/.* time=\([0-9.]*\).*/\1/')
/usr/bin/python3 - "$work" "$playhead" "$root/filez/IGNITION_VAVAR-fine.ogg" <<'PYTHON'
import subprocess, sys
import numpy as np
work, playhead, music_path = sys.argv[1], float(sys.argv[2]), sys.argv[3]
rate = 44100
rows = [line.strip().split(",") for line in open(f"{work}/soak.csv")][1:]
rss = [int(r[1]) for r in rows]; threads = [int(r[2]) for r in rows]; files = [int(r[3]) for r in rows]
restarts = sum(r[4] == "restart" for r in rows); switches = sum(r[4].startswith("default") for r in rows)
print(f"soak: {rows[-1][0]} s, {restarts} restarts, {switches} default switches")
print(f"soak: memory {rss[0] / 1024:.1f} MB at {rows[0][0]} s, {rss[-1] / 1024:.1f} MB at the end, "
      f"{max(rss) / 1024:.1f} MB at most")
print(f"soak: threads {threads[0]} first, {threads[-1]} at the end, {min(threads)} to {max(threads)}")
print(f"soak: open files {files[0]} first, {files[-1]} at the end, {min(files)} to {max(files)}")
raw = np.fromfile(f"{work}/end.raw", dtype="<i2")
heard = raw[:len(raw) // 2 * 2].reshape(-1, 2).astype(np.float64).mean(axis=1) / 32768
# The window ends a second before the recording does: the recorder's last piece, cut short when it is stopped,
# is not the music as it was played. The playhead is taken at that end.
piece = heard[-int(2.25 * rate):-rate]
music = np.frombuffer(subprocess.run(["sox", music_path, "-t", "raw", "-r", str(rate), "-c", "1", "-b", "16",
                                      "-e", "signed", "-"], check=True, stdout=subprocess.PIPE).stdout,
                      dtype="<i2").astype(np.float64) / 32768
# Looked for within 10 s of the playhead: over the whole music, the plain correlation favours its loudest parts.
low = max(0, int((playhead - 11) * rate))
near = music[low:int((playhead + 9) * rate)]
size = 1 << int(np.ceil(np.log2(len(near) + len(piece))))
scores = np.fft.irfft(np.fft.rfft(near, size) * np.conj(np.fft.rfft(piece, size)), size)[:len(near) - len(piece)]
at = int(np.argmax(scores))
likeness = scores[at] / (np.linalg.norm(near[at:at + len(piece)]) * np.linalg.norm(piece) + 1e-12)
position = (low + at + len(piece)) / rate + 1.0
print(f"soak: at the end the music was heard at {position:.3f} s, the playhead at {playhead:.3f} s "
      f"({(position - playhead) * 1000:+.0f} ms), likeness {likeness:.2f}")
sys.exit(0 if likeness > 0.5 and abs(position - playhead) < 0.25 else 1)
PYTHON
