#!/usr/bin/env bash
# Installs what is missing, builds everything (plug-in, tests, benchmarks) and runs the tests.
#
#   scripts/test.sh              the Release build in ./build
#   scripts/test.sh --sanitize   the tests built with AddressSanitizer (leaks included) and
#                                UndefinedBehaviorSanitizer in ./build-sanitize; the first error
#                                ends the test binary, so any finding fails the run
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=false
threads=false
case "${1:-}" in
    "") ;;
    --sanitize) sanitize=true ;;
    --threads) threads=true ;;
    *) echo "usage: $0 [--sanitize | --threads]" >&2; exit 2 ;;
esac

scripts/install-deps.sh
export CCACHE_SLOPPINESS=time_macros
# Paths taken relative to the checkout, and the folder left out of the hash of builds with debug
# information: a new clone (as CI makes) reuses what an earlier one compiled.
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=true

# A sanitised build tree: -O1 with line tables (-g1), as the sanitizers' own documentation
# advises: the reports point at lines, and JUCE's big sources compile in about half the time that
# -O2 with full debug information takes. No benchmarks, which the tests do not run. The flags are
# given on every run, so a tree configured with other flags (an earlier version of this script) is
# brought up to date.
configure_sanitized()
{
    local dir=$1 flags=$2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
        -DCMAKE_MODULE_LINKER_FLAGS="$flags" \
        -DQUORVEL2_BUILD_BENCHMARKS=OFF
}

if $threads; then
    # The tests that run the processor from several threads at once (a host's state calls, the
    # audio thread, the editor, two instances saving), built with ThreadSanitizer; any data race
    # or lock-order inversion fails the test that made it. Only the plug-in tests are built.
    build_dir=build-tsan
    configure_sanitized "$build_dir" "-fsanitize=thread -fno-omit-frame-pointer"
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(pwd)/tests/tsan.supp"
    cmake --build "$build_dir" --target plugin_tests

    # Every line of the list (blank lines and # comments aside) must match at least one test, so a
    # renamed thread test fails here instead of quietly dropping out of the run.
    patterns=()
    unmatched=0
    while IFS= read -r pattern || [ -n "$pattern" ]; do
        case "$pattern" in ""|"#"*) continue ;; esac
        patterns+=("$pattern")
        count=$(ctest --test-dir "$build_dir" -N -R "$pattern" | sed -n 's/^Total Tests: *//p')
        if [ "${count:-0}" -eq 0 ]; then
            echo "tests/thread-tests.txt: '$pattern' matches no test" >&2
            unmatched=1
        fi
    done < tests/thread-tests.txt
    if [ ${#patterns[@]} -eq 0 ] || [ "$unmatched" -ne 0 ]; then
        exit 1
    fi

    xvfb-run -a -s "-screen 0 1280x900x24" \
        ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -R "$(IFS='|'; echo "${patterns[*]}")"
    exit 0
fi

if $sanitize; then
    build_dir=build-sanitize
    # "undefined" leaves out float-cast-overflow, which catches a NaN or an out-of-range float
    # converted to int; it is asked for by name.
    configure_sanitized "$build_dir" \
        "-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
    # The build runs sanitised programs too (the artwork generator, the test listing), so the
    # options hold from here on. Leaks are checked when each program exits.
    export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
    build_dir=build
    scripts/configure.sh
fi

cmake --build "$build_dir"

# The editor's dialog tests need an X display; headless machines get a virtual one.
# A tree that lists no test at all (a discovery gone wrong) fails instead of passing empty.
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x900x24" ctest --test-dir "$build_dir" --output-on-failure --no-tests=error
else
    ctest --test-dir "$build_dir" --output-on-failure --no-tests=error
fi
