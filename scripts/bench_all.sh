#!/bin/bash
# scripts/bench_all.sh — every benchmark of bench/ in one command: builds them
# in a Release folder, runs each program, and prints each figure (the median
# when repeated) beside the target bench/targets.txt gives it, so a
# regression shows the day it happens.
#
#   scripts/bench_all.sh [BUILD_DIR]        (default: build-rel)
#
# Environment: BENCH_CPUS, the processors the runs are pinned to (default
# 12-14; empty for none); BENCH_REPETITIONS (default 3); BENCH_PROGRAMS, a
# regular expression choosing programs by name (default all); BENCH_JOBS, the
# build's parallel jobs (default 3); BENCH_RESULTS, a folder that keeps each
# program's JSON results and output (default: a temporary one, removed).
# Exit 0 when every target is met, 1 when
# one is missed or a program failed, 2 when nothing could run.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-rel}
cpus=${BENCH_CPUS-12-14}
repetitions=${BENCH_REPETITIONS:-3}
programs_re=${BENCH_PROGRAMS:-.}
jobs=${BENCH_JOBS:-3}

programs=()
for source in "$root"/bench/*_bench.cpp; do
    name=$(basename "$source" .cpp)
    [[ $name =~ $programs_re ]] && programs+=("$name")
done
if [ ${#programs[@]} -eq 0 ]; then
    echo "bench_all: no benchmark program matches '$programs_re'" >&2
    exit 2
fi

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 2
fi
ninja -C "$build" -j "$jobs" "${programs[@]}" >/dev/null || {
    echo "bench_all: the benchmarks did not build (ninja -C $build ${programs[*]})" >&2
    exit 2
}

pin=()
[ -n "$cpus" ] && command -v taskset >/dev/null && pin=(taskset -c "$cpus")
if [ -n "${BENCH_RESULTS:-}" ]; then
    results=$BENCH_RESULTS
    mkdir -p "$results" || exit 2
else
    results=$(mktemp -d)
    trap 'rm -rf "$results"' EXIT
fi
failed=0
for name in "${programs[@]}"; do
    echo "running $name" >&2
    if ! "${pin[@]}" "$build/bench/$name" --benchmark_repetitions="$repetitions" \
        --benchmark_out="$results/$name.json" --benchmark_out_format=json \
        >"$results/$name.txt" 2>&1; then
        echo "bench_all: $name failed; its last lines:" >&2
        tail -5 "$results/$name.txt" >&2
        failed=1
    fi
done
python3 "$root/scripts/bench_report.py" "$root/bench/targets.txt" "$results"/*.json
report=$?
[ $report -eq 0 ] && [ $failed -eq 0 ] && exit 0
exit 1
