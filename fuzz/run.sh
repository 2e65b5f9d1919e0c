#!/bin/sh
# Builds and runs the fuzz targets; used by ./dev fuzz and by the tests.
#   run.sh build BUILD            configure (with clang) and build into BUILD
#   run.sh run BUILD TARGET SECONDS [CORPUS]
#       runs fuzz_TARGET for SECONDS on the committed seeds of TARGET; new
#       inputs go into CORPUS (kept from run to run), or into a temporary
#       folder. Prints one line: target, executions, seconds. A fault leaves
#       its input in BUILD/artifacts/ and the exit status is not 0.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

case "${1:-}" in
build)
    build=$2
    cxx=$(command -v clang++-14 || command -v clang++)
    cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
    cmake --build "$build" -j "${ANALEMMA_JOBS:-$(nproc 2>/dev/null || echo 2)}"
    ;;
run)
    build=$2 target=$3 seconds=$4 corpus=${5:-}
    scratch=
    if [ -z "$corpus" ]; then
        scratch=$(mktemp -d)
        corpus=$scratch
    fi
    mkdir -p "$corpus" "$build/artifacts"
    log=$(mktemp)
    trap 'rm -f "$log"; [ -z "$scratch" ] || rm -rf "$scratch"' EXIT
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    start=$(date +%s.%N)
    status=0
    # Value profiles lead the search through comparisons of header fields.
    "$build/fuzz_$target" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
        -use_value_profile=1 \
        -artifact_prefix="$build/artifacts/$target-" \
        "$corpus" "$here/corpus/$target" >"$log" 2>&1 || status=$?
    end=$(date +%s.%N)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "fuzz_$target: FAULT (exit status $status), input in $build/artifacts/" >&2
        exit 1
    fi
    awk -v t="$target" -v r="${runs:-?}" -v a="$start" -v b="$end" \
        'BEGIN { printf "fuzz_%-10s %12s executions in %.1f s\n", t, r, b - a }'
    ;;
*)
    echo "usage: run.sh build BUILD | run BUILD TARGET SECONDS [CORPUS]" >&2
    exit 2
    ;;
esac
