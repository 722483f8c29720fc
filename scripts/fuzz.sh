#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer into ./build-fuzz, then runs each target for SECONDS (default 60),
# starting from a copy of its seed corpus so that the repository stays as it is.
#
#   scripts/fuzz.sh [SECONDS]
#
# Exits non-zero when any target finds something: a crash or memory error, a leak, undefined
# behaviour, an input that runs longer than 10 s or takes more than 2 GB. The input that did it
# is kept in build-fuzz/findings/<target>/ and the target's log in build-fuzz/logs/<target>.log;
# run the target on that file to see it again, e.g.
#   build-fuzz/fuzz/fuzz_state_block build-fuzz/findings/state_block/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi

scripts/install-deps.sh
export CCACHE_SLOPPINESS=time_macros
# Paths taken relative to the checkout, and the folder left out of the hash of builds with debug
# information: a new clone (as CI makes) reuses what an earlier one compiled.
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=true

build_dir=build-fuzz
targets=(state_block preset_file host_calls)

# Coverage instrumentation and both sanitizers on every object; libFuzzer itself (and its main) is
# linked into the target executables only (fuzz/CMakeLists.txt). -O1 with line tables only, the
# flags libFuzzer's documentation and the big fuzzing services use: the reports point at lines.
# The flags are given on every run, so a tree configured with other flags is brought up to date.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
    -DQUORVEL2_BUILD_TESTS=OFF -DQUORVEL2_BUILD_BENCHMARKS=OFF -DQUORVEL2_BUILD_FUZZERS=ON

# The build runs a sanitised program too (the artwork generator), so the options hold from here on.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer-14 || true)}"
cmake --build "$build_dir" --target "${targets[@]/#/fuzz_}"

# The targets' temporary HOME, where the preset target writes, lists and deletes preset files for
# every input, lies in memory where the machine has a tmpfs: much faster than a disk for this.
# Removed at the end, also when a finding ended a target before it could clean up.
scratch_parent="$repo/$build_dir"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch_parent=/dev/shm
fi
scratch=$(mktemp -d "$scratch_parent/quorvel2-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

summary=()
failed=0

for target in "${targets[@]}"; do
    work="$repo/$build_dir/run/$target"
    findings="$repo/$build_dir/findings/$target"
    log="$repo/$build_dir/logs/$target.log"
    rm -rf "$work" "$findings"
    mkdir -p "$work/corpus" "$scratch/$target" "$findings" "$(dirname "$log")"
    cp fuzz/corpus/"$target"/* "$work/corpus/"

    # The XML targets share the markup dictionary; the host-call target reads numbers and short
    # texts, and a long input only repeats calls it has already made (it stops after 256 calls).
    dict=fuzz/xml.dict
    max_len=65536
    if [ "$target" = host_calls ]; then
        dict=fuzz/host_calls.dict
        max_len=4096
    fi

    echo "== fuzz_$target: $seconds s"
    start=$SECONDS
    status=0
    TMPDIR="$scratch/$target" "$build_dir/fuzz/fuzz_$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -dict="$dict" -print_final_stats=1 -artifact_prefix="$findings/" \
        "$work/corpus" > "$log" 2>&1 || status=$?
    elapsed=$((SECONDS - start))

    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    found=$(find "$findings" -type f | wc -l)

    line="fuzz_$target: ${executions:-?} executions in ${elapsed} s (${rate:-?}/s), corpus $(find "$work/corpus" -type f | wc -l) inputs, findings: $found"
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
        failed=1
        line="$line (exit status $status)"
        echo "-- fuzz_$target found something; the end of its log ($log):"
        grep -v '^#[0-9]' "$log" | tail -n 60
        find "$findings" -type f -printf '   kept: %p\n'
    fi
    summary+=("$line")
done

echo
echo "== Fuzzing summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
