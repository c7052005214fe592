#!/usr/bin/env bash
# Builds the show, its tools and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs three things there, on a virtual display with silent sound:
#   1. the unit tests (the long whole-show, video and asset-rebuild tests, and the timed ones on a real X server
#      and through a real sound server, are left to the plain build);
#   2. ignite-capture sheet --every 1 over the whole show;
#   3. the show itself for 20 s, ended by a close request.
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

echo "sanitize: the show for 20 s, then a close request"
cat >"$scratch/live.sh" <<SCRIPT
build-asan/ignite >"$scratch/live.out" 2>"$scratch/live.err" &
show=\$!
sleep 20
build-asan/tests/support/send-close-request "Ignite Vovev by Vortan/QBX" 10
wait \$show
SCRIPT
status=0
"${screen[@]}" bash "$scratch/live.sh" || status=$?
if ((status != 0)) || [[ -s "$scratch/live.out" ]] || grep -qE "$reports" "$scratch/live.err"; then
    echo "the live run ended with status $status"
    head -40 "$scratch/live.out" "$scratch/live.err" || true
    failed=1
fi

if ((failed)); then
    echo "sanitize: FAILED"
    exit 1
fi
echo "sanitize: no report from the unit tests, the whole-show sheet or the live run"
