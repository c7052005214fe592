#!/usr/bin/env bash
# Builds the show, its tools and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs three things there, on a virtual display, then a fourth of its own:
#   1. the unit tests, with silent sound (the long whole-show, video and asset-rebuild tests, and the timed ones on
#      a real X server and through a real sound server, are left to the plain build);
#   2. ignite-capture sheet --every 1 over the whole show;
#   3. the show itself through a real sound server, ended by a close request: started with no server, it meets one
#      once it plays, and the server is killed and started again 4 s later, so that the no-device path, the tries
#      for a device and the reopening all run;
#   4. the sound's own code alone, built with ThreadSanitizer, through a server that comes late and restarts.
# Any sanitizer report fails the run, leaks included. Every process of the run gets keep_libraries_loaded
# preloaded, so the GL driver stays mapped until the leak check at exit (see tests/support).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh play quick test check
# GCC 12's maybe-uninitialized analysis misreads the sanitizers' instrumentation (it flags std::regex's own
# std::function members); the plain build keeps that warning as an error.
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -Wno-maybe-uninitialized"
# -O1 with line tables only: the sanitizers' own advice, and it compiles this tree in a good deal less time
# than the plain build's -O2 -g while still naming file and line in every report.
scripts/build.sh build-asan -DIGNITE_WERROR=ON -DIGNITE_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"

export ALSOFT_DRIVERS=null
# The preloaded library comes before the sanitizer's runtime in the load order, which is harmless here.
# GCC 12's runtime sizes a dynamic TLS block that starts 16 bytes into a page from a header glibc no longer
# writes there, so now and then (the GL driver's blocks, about one unit-test run in three) the leak check reads
# a range such as 0xbd1-0x1800001cd3 and dies with "Tracer caught signal 11". Without the __tls_get_addr hook
# the check still finds those blocks: they are heap blocks reached from each thread's descriptor.
export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0:abort_on_error=0:halt_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
screen=(scripts/virtual-display.sh env "LD_PRELOAD=$root/build-asan/tests/support/libkeep_libraries_loaded.so")
reports='ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|UndefinedBehavior)Sanitizer'
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# The live sound tests start a sound server and a virtual display of their own; those programs inherit the
# preloaded library above, and with it the sanitizer's runtime, and one of them dies at start with a jump to
# address 0, before the show plays. They run, timed against their real server, in the plain build.
echo "sanitize: unit tests"
if ! "${screen[@]}" ctest --test-dir build-asan -j "$(nproc)" --output-on-failure \
    -E 'WholeShow|VideoCapture|pictures_|model_reader_fuzz|Rebuild|BuildModels|build_font|real_desktop|live_sound' >"$scratch/ctest.log" 2>&1; then
    grep -E "Failed|$reports" "$scratch/ctest.log" | head -40 || true
    failed=1
fi
tail -n 3 "$scratch/ctest.log"

echo "sanitize: a sheet of the whole show, one frame a second"
if ! "${screen[@]}" build-asan/tools/capture/ignite-capture sheet --every 1 --out "$scratch/sheet.png" \
    >"$scratch/sheet.log" 2>&1 || grep -qE "$reports" "$scratch/sheet.log"; then
    head -40 "$scratch/sheet.log" || true
    failed=1
fi

echo "sanitize: the show through a real sound server that comes late and restarts"
# The server runs without the preloaded library, which it cannot start with.
server_dir=$scratch/server
address=unix:$server_dir/native
cat >"$scratch/live.sh" <<SCRIPT
server() { env -u LD_PRELOAD scripts/sound-server.sh "\$1" "$server_dir" >/dev/null; }
restart() { kill -KILL "\$(scripts/sound-server.sh pid "$server_dir")"; server start; }
playing() { env -u LD_PRELOAD PULSE_SERVER=$address pactl list short sink-inputs | grep -q . || echo "\$1"; }
env -u ALSOFT_DRIVERS PULSE_SERVER=$address IGNITE_STARTUP_TRACE="$scratch/trace" \
    build-asan/ignite >"$scratch/live.out" 2>"$scratch/live.err" &
show=\$!
# The server comes once the show plays, without sound.
for _ in \$(seq 900); do
    grep -qs first_frame "$scratch/trace" && break
    sleep 0.1
done
server start
sleep 4
playing "the show did not join the server that came later" >>"$scratch/live.out"
restart
sleep 5
playing "the show did not come back to the restarted server" >>"$scratch/live.out"
build-asan/tests/support/send-close-request "Ignite Vovev by Vortan/QBX" 10
wait \$show
status=\$?
server stop
exit \$status
SCRIPT
status=0
"${screen[@]}" bash "$scratch/live.sh" || status=$?
# Standard output holds nothing, and the error stream the program's one line.
if ((status != 0)) || [[ -s "$scratch/live.out" ]] || grep -qE "$reports" "$scratch/live.err" ||
    [[ $(cat "$scratch/live.err") != "NO SOUND DEVICE: the show plays without sound" ]]; then
    echo "the live run ended with status $status"
    head -40 "$scratch/live.out" "$scratch/live.err" || true
    failed=1
fi

echo "sanitize: the sound's worker under ThreadSanitizer, through a server that comes late and restarts"
# Only the sound's own sources, built here in about a minute: the rest of the tree has no thread of its own that
# meets the sound's. The loop starts with no server, meets one 2 s in, and the server is killed and started
# again twice, 3 s apart; the loop is stopped with TERM 4 s after that.
sources=(tests/live/live_sound_loop.cpp src/live/{live_sound,show_sound,music_stream,stream_queue}.cpp
    src/live/{sound_device,show_clock}.cpp src/show/{stop_signals,sound_files}.cpp)
g++ -std=c++17 -O1 -g -fsanitize=thread -Isrc "${sources[@]}" -o "$scratch/live_sound_loop" \
    -lsfml-audio -lsfml-system -lopenal -lasound -pthread
tsan_dir=$scratch/tsan-server
tsan_address=unix:$tsan_dir/native
tsan_playing() { PULSE_SERVER=$tsan_address pactl list short sink-inputs | grep -q . || echo "$1" >>"$scratch/tsan.log"; }
# Races inside libpulse, which is not built with the sanitizer, are left out (see the suppressions file).
tsan_options="halt_on_error=1 suppressions=$root/tests/live/tsan_suppressions.txt"
env -u ALSOFT_DRIVERS -u LD_PRELOAD PULSE_SERVER=$tsan_address TSAN_OPTIONS="$tsan_options" \
    "$scratch/live_sound_loop" 120 >"$scratch/tsan.log" 2>&1 &
loop=$!
sleep 2
scripts/sound-server.sh start "$tsan_dir" >/dev/null
sleep 4
tsan_playing "the loop did not join the server that came later"
for _ in 1 2; do
    sleep 3
    kill -KILL "$(scripts/sound-server.sh pid "$tsan_dir")"
    scripts/sound-server.sh start "$tsan_dir" >/dev/null
done
sleep 4
tsan_playing "the loop did not come back to the restarted server"
kill -TERM $loop 2>/dev/null || true  # a loop that ended early is judged below
status=0
wait $loop || status=$?
scripts/sound-server.sh stop "$tsan_dir"
if ((status != 0)) || [[ $(cat "$scratch/tsan.log") != "NO SOUND DEVICE: the show plays without sound" ]]; then
    echo "the loop ended with status $status"
    head -60 "$scratch/tsan.log"
    failed=1
fi

if ((failed)); then
    echo "sanitize: FAILED"
    exit 1
fi
echo "sanitize: no report from the unit tests, the whole-show sheet, the live run or the sound's loop"
