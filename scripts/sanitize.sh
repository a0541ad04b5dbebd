#!/usr/bin/env bash
# Builds KESTRAVO with sanitizers into a build folder of its own and runs the tests there.
#   scripts/sanitize.sh address   AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer,
#                                 into build-asan/, every test
#   scripts/sanitize.sh thread    ThreadSanitizer, into build-tsan/, the tests labelled "threads":
#                                 the card, the drivers, the MIDI paths and the program that drives them
# Further arguments go to ctest (-R Name, -j4 ...). The first fault a sanitizer finds ends the test
# that hit it, and so does a process that grows past 4 GB; what is known to come from the libraries
# underneath is in tests/sanitizers/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-address}
[ $# -gt 0 ] && shift
suppressions=$root/tests/sanitizers
case $kind in
  address)
    build=${KESTRAVO_ASAN_BUILD_DIR:-$root/build-asan}
    sanitize=address,undefined
    # The pitch heard through a JACK server measures real time: instrumented code misses the dummy
    # server's periods now and then and the recording has gaps, so its pitch drifts past the limit.
    # The render compared with a freshly started card records the card in real time too: under the
    # sanitizer the card takes a note a block later than the frames the test reads, so one note
    # differs (an open fault of the test's measure, not a memory fault).
    selection=(-E '^ServerRates/ProgramOnJackAtRate|^SongRender.EveryNoteOfTheRenderIsWhatAFreshlyStartedCard')
    export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:hard_rss_limit_mb=4096
    export LSAN_OPTIONS=suppressions=$suppressions/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$suppressions/ubsan.supp
    ;;
  thread)
    build=${KESTRAVO_TSAN_BUILD_DIR:-$root/build-tsan}
    sanitize=thread
    # The program's JACK cases are left to the address sanitizer: libjack cancels its own threads
    # inside calls the sanitizer is told to ignore (below), which it reports as a thread that
    # "finished with ignores enabled", whatever our code does.
    selection=(-L threads -E '^(ServerRates/)?ProgramOnJack')
    # ignore_noninstrumented_modules: what the uninstrumented libraries do among themselves (tsan.supp).
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:hard_rss_limit_mb=4096:ignore_noninstrumented_modules=1:suppressions=$suppressions/tsan.supp
    ;;
  *)
    echo "usage: $0 address|thread [ctest arguments]" >&2
    exit 2
    ;;
esac

bash "$root/scripts/install-deps.sh"
# Warnings are the normal build's job: with instrumentation GCC's flow analysis warns about code
# that is fine (std::regex, std::function), so they never stop this build.
cmake -S "$root" -B "$build" -G Ninja -DKESTRAVO_WERROR=OFF -DKESTRAVO_SANITIZE=$sanitize >/dev/null
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE sanitizer-excluded "${selection[@]}" "$@"
