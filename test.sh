#!/usr/bin/env bash
# Builds and runs every test of Tessary on a Debian bookworm machine:
#   1. installs the Debian packages the build needs when they are missing;
#   2. checks that every C++ source is formatted (scripts/check_format.sh)
#      and that the most included headers stay light
#      (scripts/check_light_headers.sh, when the checkout has it) and that
#      every result that can fail is a calvix::Expected
#      (scripts/check_expected.sh);
#   3. configures the project as a packager or an embedding project does:
#      added by another project that links calvix_calc, with the tests and
#      benchmarks off (configure only);
#   4. has GCC, the compiler of the program users run (./run.sh), compile
#      every source of the libraries, programs and benchmarks, each on its
#      own, without a precompiled header or a unity batch, and every header
#      alone (a source GCC refuses, or one that compiles only with what a
#      forced header or a batch's neighbours lend it, fails here), at -O0
#      into objects ccache keeps, and runs in that build the suites
#      whose checks a sanitizer build cannot make: an address-space limit
#      (the sanitizers reserve terabytes of it), peak memory bounds (their
#      allocator keeps freed memory) and buffers kept for reuse (freed at
#      once under AddressSanitizer, so that a use after free is caught);
#   5. with clang 19, builds the test programs once, with AddressSanitizer
#      + UBSan, every library object also carrying the fuzzers' coverage
#      instrumentation, and the layering link checks; runs all GoogleTest
#      suites there with ctest (the one run of each test; one ctest entry
#      per suite or run of small suites, cmake/test_suites.cmake), then,
#      with the programs of that build, the LibreOffice Calc round trip of written
#      xlsx packages (scripts/xlsx_lo_roundtrip.sh, one suite) and the pivot
#      statistics checked against Calc's (scripts/pivot_lo_check.sh, one
#      suite), the totals and sums of a workbook made by the table commands
#      recomputed by Calc (scripts/table_lo_check.sh, one suite), the plain
#      formulas of a file Calc writes computed to the values it caches
#      (scripts/plain_formula_lo_check.sh, one suite), the import of the .ods
#      and .xls files Calc and Gnumeric write from the set
#      (scripts/legacy_lo_import.sh, one suite), the check of the Data
#      Analysis tools against SciPy and statsmodels
#      (scripts/toolpak_reference.py, one suite) and of the solver against
#      SciPy's HiGHS and minimize (scripts/solver_reference.py, one suite);
#   6. links the libFuzzer targets from the objects of that same build (while
#      what is left of the checks against the peers and of step 7 ends) and
#      runs each for 30 s, 20 s on fewer than four jobs (FUZZ_SECONDS
#      overrides), from its seed corpus, with
#      a fixed random seed (FUZZ_SEED overrides) so that a run's outcome can
#      be reproduced; up to four targets run at once, never more than there
#      are jobs;
#   7. builds the calc module's tests alone with ThreadSanitizer and runs them
#      (the recalculation runs work on side threads), so that a race fails.
# The configures, the checks against the peers of step 5 and step 7 run
# beside the other stages, at the lowest priority, on the cores those leave
# idle (see lanes below), step 7 before step 6 runs a target. Ends with a
# table of each stage's wall and CPU time, then one summary line "N passed,
# N failed"; exits non-zero on any failure.
#
# Why one clang build runs the tests: a GCC build of the tests beside it
# cost as much CPU time again (its libraries at -O2, its own test objects)
# and ran every test a second time, without the sanitizers; a cold run on
# two cores did not fit CI's 90 minutes with it. GCC still reads every
# source the users' program is built from (step 4); the test sources,
# which only clang compiles for the most part, are the ones left out.
set -uo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
install_deps

# Let ccache share hits between checkouts in different folders (CI builds a
# fresh clone): paths below the repository are hashed relative to it.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
# A hit hashes every file its compile included, the standard, GoogleTest and
# JSON headers among them, thousands of times a run: ccache keeps the hash of
# a file it has read, by inode and times, and reads it again only when one of
# those changed (a hit's CPU time a quarter less, measured on a warm build).
export CCACHE_INODECACHE=${CCACHE_INODECACHE:-true}
# The four builds (plain, sanitizers, threads, fuzzing) outgrow ccache's
# default 5 GB: below this, each build evicts the others and nothing hits.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-12G}

jobs=${JOBS:-$(nproc)}
passed=0
failed=0
# One line for each thing that failed, printed again under the stage table:
# a log's end is often all that is kept of a run, and the failures above it
# can lie thousands of lines further up.
failures=()

# Stage times. The wall time is the clock's; the CPU time is the user and
# system time of the processes this shell (or the lane's, below) waited for
# (compilers, linkers, test programs: /proc's children times), read before
# and after a stage; the stage's checks are the passes and failures it added.
# A stage of a lane is marked in stage_besides: it ran beside the others.
stage_names=() stage_walls=() stage_cpus=() stage_passes=() stage_fails=() stage_besides=()
stage_name='' stage_wall0=0 stage_cpu0=0 stage_passed0=0 stage_failed0=0
clock_ticks=$(getconf CLK_TCK)
# The shell whose children are counted: this one, or a lane's (lane_start
# sets it; $BASHPID would name the subshell of each $(…) instead).
timed_shell=$$
children_cpu_ticks() {
    local stat rest fields
    stat=$(</proc/$timed_shell/stat)
    rest=${stat##*) }
    read -r -a fields <<<"$rest"
    echo $((fields[13] + fields[14]))
}
stage_begin() {
    stage_name=$1
    stage_wall0=$EPOCHREALTIME
    stage_cpu0=$(children_cpu_ticks)
    stage_passed0=$passed stage_failed0=$failed
}
stage_end() {
    local now=$EPOCHREALTIME cpu
    cpu=$(children_cpu_ticks)
    stage_names+=("$stage_name")
    stage_walls+=("$(awk -v a="$stage_wall0" -v b="$now" 'BEGIN { printf "%.0f", b - a }')")
    stage_cpus+=("$(((cpu - stage_cpu0) / clock_ticks))")
    stage_passes+=("$((passed - stage_passed0))")
    stage_fails+=("$((failed - stage_failed0))")
    stage_besides+=(0)
}
# m:ss of a number of seconds.
minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
# The stages of a lane show indented, after "+"; their wall time is left out
# of the total, which is the main line's, the clock's from the first stage.
print_stage_table() {
    local i wall=0 cpu=0 name
    printf '\n%-28s %9s %9s %8s %8s\n' stage wall CPU passed failed
    for i in "${!stage_names[@]}"; do
        name=${stage_names[$i]}
        [[ ${stage_besides[$i]} -eq 1 ]] && name="  + $name"
        printf '%-28s %9s %9s %8d %8d\n' "$name" "$(minutes "${stage_walls[$i]}")" \
            "$(minutes "${stage_cpus[$i]}")" "${stage_passes[$i]}" "${stage_fails[$i]}"
        [[ ${stage_besides[$i]} -eq 1 ]] || wall=$((wall + stage_walls[i]))
        cpu=$((cpu + stage_cpus[i]))
    done
    printf '%-28s %9s %9s %8d %8d\n' total "$(minutes "$wall")" "$(minutes "$cpu")" "$passed" "$failed"
    printf '("+": beside the stages above it, at the lowest priority)\n\n'
}

# Lanes. A configure runs on one core and the checks against the peers
# (Calc converting, the Python scripts) mostly on one, while the other
# stages leave a core idle: a configure, the tail of a ctest run, the
# journeys, which wait for the program's frames. A lane runs such stages in
# a background shell at the lowest priority (nice 19) beside the main line:
# while the main line computes, the lane gets little more than the time its
# jobs leave (on two cores the sanitizer suites took some 45 s longer beside
# the lane, which took more than three minutes off the run; no suite has a
# time limit), and the main line waits for what is left of it before it goes
# on to a stage that needs it or the whole machine (the fuzz targets, which
# run for a fixed time: nothing runs beside them). Its output is printed
# when it is joined, its stages, counts and failures are added to this
# shell's then, and so are the folders it configured.
declare -A lane_pids=() lane_dirs=()
# lane_start NAME FUNCTION: runs FUNCTION as the lane NAME.
lane_start() {
    local name=$1 dir
    dir=$(mktemp -d)
    (
        timed_shell=$BASHPID
        renice -n 19 -p "$timed_shell" >/dev/null
        stage_names=() stage_walls=() stage_cpus=() stage_passes=() stage_fails=() stage_besides=()
        passed=0 failed=0 failures=()
        "$2"
        for i in "${!stage_besides[@]}"; do stage_besides[i]=1; done
        declare -p stage_names stage_walls stage_cpus stage_passes stage_fails stage_besides \
            passed failed failures configured | sed -E 's/^declare -(-|[aA]) /declare -\1 lane_/' \
            >"$dir/vars"
    ) >"$dir/log" 2>&1 &
    lane_pids[$name]=$!
    lane_dirs[$name]=$dir
}
# lane_join NAME: waits for the lane NAME, as the stage "waiting: NAME" (its
# wall time that of what was left of the lane; the lane's CPU time is in its
# own stages), then prints the lane's output and adds its results.
lane_join() {
    local name=$1 dir=${lane_dirs[$1]} i
    stage_begin "waiting: $name"
    wait "${lane_pids[$name]}"
    stage_end
    stage_cpus[-1]=0
    cat "$dir/log"
    if [[ ! -s $dir/vars ]]; then
        failed=$((failed + 1))
        failures+=("the lane $name ended before its end")
    else
        local -a lane_stage_names lane_stage_walls lane_stage_cpus lane_stage_passes lane_stage_fails \
            lane_stage_besides lane_failures
        local -A lane_configured
        local lane_passed lane_failed
        source "$dir/vars"
        stage_names+=("${lane_stage_names[@]}") stage_walls+=("${lane_stage_walls[@]}")
        stage_cpus+=("${lane_stage_cpus[@]}") stage_passes+=("${lane_stage_passes[@]}")
        stage_fails+=("${lane_stage_fails[@]}") stage_besides+=("${lane_stage_besides[@]}")
        passed=$((passed + lane_passed)) failed=$((failed + lane_failed))
        failures+=("${lane_failures[@]}")
        for i in "${!lane_configured[@]}"; do configured[$i]=${lane_configured[$i]}; done
    fi
    rm -rf "$dir"
    unset "lane_pids[$name]" "lane_dirs[$name]"
}
# A run that stops early stops its lanes too.
trap 'for pid in "${lane_pids[@]}"; do kill -- "$pid" 2>/dev/null; done' EXIT

# run_ctest DIR [CTEST ARGS...]: runs the suites of one build folder and adds
# up the counts.
run_ctest() {
    local dir=$1 out
    shift
    out=$(mktemp)
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" "$@" 2>&1 | tee "$out"
    local rc=${PIPESTATUS[0]}
    local line bad
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$out" | tail -n1)
    if [[ -n $line ]]; then
        bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
        failed=$((failed + bad))
    fi
    if [[ $rc -ne 0 && ( -z $line || $bad -eq 0 ) ]]; then failed=$((failed + 1)); fi
    # Each ctest entry is a suite (cmake/test_suites.cmake), whose listing
    # says how many tests it holds: a suite that passed adds them all, one
    # that failed counts once above.
    local -A suite_tests=()
    local count name
    while read -r _ _ count name; do
        suite_tests[$name]=$count
    done < <(find "$dir" -name '*_suites.cmake' -exec grep -h '^# tests ' {} +)
    while read -r name; do
        passed=$((passed + ${suite_tests[$name]:-1}))
    done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.+ +Passed .*/\1/p' "$out")
    while read -r name; do
        failures+=("$dir: $name")
    done < <(sed -nE 's/^[[:space:]]+[0-9]+ - (.*) \((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Not Run)\)$/\1 (\2)/p' "$out")
    rm -f "$out"
}

# configure DIR ARGS...: configures one build folder, once: a folder this
# run configured with the same arguments is not configured again (a
# configure takes some twelve seconds on one core, and nothing it reads
# changes during a run).
declare -A configured=()
configure() {
    local dir=$1; shift
    [[ ${configured[$dir]-} == "$*" ]] && return 0
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null || return 1
    configured[$dir]="$*"
}

# build DIR ARGS... [-- TARGETS...]: configures and builds one folder (only
# TARGETS when given); a failed build counts as a failure.
build() {
    local dir=$1; shift
    local args=() targets=()
    while [[ $# -gt 0 && $1 != -- ]]; do args+=("$1"); shift; done
    [[ $# -gt 0 ]] && { shift; targets=(--target "$@"); }
    if configure "$dir" "${args[@]}" &&
        cmake --build "$dir" -j "$jobs" "${targets[@]}"; then
        return 0
    fi
    echo "build of $dir failed" >&2
    failed=$((failed + 1))
    failures+=("build of $dir")
    return 1
}

# done_with DIR: on CI, removes a build folder once its tests have run; the
# next build has ccache, and the machine's disk holds one folder at a time.
done_with() {
    [[ ${CI:-} == true ]] && rm -rf "$1"
    unset "configured[$1]"
    return 0
}

# The project configures with its tests and benchmarks off when another
# project adds it with add_subdirectory and links its calculation library,
# as packagers and embedding projects build it (one check, configure only).
# It runs in the lane "configures" beside the first stages, and so do the
# configures of the sanitizer build and of the ThreadSanitizer build: the
# latter, in the lane beside the suites, was a dozen seconds on one core
# while the other waited, once the suites had ended.
early_configures() {
    local embedding
    stage_begin "configure without tests"
    embedding=$(mktemp -d)
    cat >"$embedding/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(embedding LANGUAGES CXX)
add_subdirectory("$PWD" tessary)
add_library(embedding INTERFACE)
target_link_libraries(embedding INTERFACE calvix_calc)
EOF
    if cmake -S "$embedding" -B "$embedding/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCALVIX_TESTS=OFF -DCALVIX_BENCH=OFF >"$embedding/log" 2>&1; then
        passed=$((passed + 1))
    else
        tail -n 30 "$embedding/log"
        failed=$((failed + 1))
        failures+=("configure without tests")
    fi
    rm -rf "$embedding"
    stage_end
    stage_begin "sanitizer configure"
    [[ $have_clang -eq 1 ]] && configure build-asan "${asan_args[@]}"
    stage_end
    # A configure that fails here is made again, and its failure counted,
    # where the folder is built.
    stage_begin "TSan configure"
    configure build-tsan "${tsan_args[@]}"
    stage_end
}

# The arguments of the clang build of the sanitizers and the fuzz targets,
# and of the ThreadSanitizer build (both described where they are built).
asan_args=(-DCMAKE_CXX_COMPILER=clang++-19 -DCALVIX_SANITIZE=ON -DCALVIX_FUZZ=ON -DCALVIX_BENCH=OFF)
tsan_args=(-DCALVIX_TSAN=ON -DCALVIX_BENCH=OFF)
have_clang=0
if command -v clang++-19 >/dev/null; then have_clang=1; fi
lane_start configures early_configures

# Formatting: every C++ source as .clang-format says (one check).
stage_begin format
if scripts/check_format.sh; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
stage_end

# The most included headers stay light, and ui's sub-folders include one
# another without a cycle (one check each), once the checkout has the scripts.
stage_begin "header check"
if [[ -x scripts/check_light_headers.sh ]]; then
    if scripts/check_light_headers.sh; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
fi
if [[ -x scripts/check_expected.sh ]]; then
    if scripts/check_expected.sh; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
fi
if [[ -x scripts/check_ui_cycles.sh ]]; then
    if scripts/check_ui_cycles.sh; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
fi
stage_end

# GCC compiles every source but the tests': the libraries, the programs
# (the one users run among them) and the benchmarks, each on its own, with
# no precompiled header and outside the unity batches of the other builds
# (CALVIX_LIBRARY_PCH=OFF, CALVIX_LIBRARY_BATCH=0), and every header alone
# (CALVIX_HEADER_CHECK, cmake/header_check.cmake). A source that forgets an
# include fails here: the precompiled header of standard headers would lend
# it what it forgets, and in a batch it would borrow it from the file before
# it and fail the day the batches are cut differently. The objects are real
# ones, at -O0 without debug information, so ccache keeps them and a second
# run of the same tree compiles nothing; the suites whose checks a build
# without sanitizers alone can make link from them and run there (the test
# sources keep their batches and their precompiled header of GoogleTest).
# Those test programs hold only the files of these suites, with their
# helpers (CALVIX_TEST_FILES), so that every suite they list runs here; the
# other test files of those programs run in the sanitizer build, and the
# programs this build leaves unbuilt show as *_NOT_BUILT entries.
plain_only_suites=(formula_tests calc_pass_tests formats_xls_tests formats_xlsx_tests formats_xlsx_write_tests model_tests engine_files_tests)
plain_only_files='^(out_of_memory|xls_import|large_sheet_part|leaf_buffers|file_memory)_test[.]cpp$'
# The suites run even when a source fails the check elsewhere: ninja goes
# on past a failed compile (-k 0), and a suite whose program could not be
# built fails in ctest.
stage_begin "GCC build"
if cmake -S . -B build-gcc -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DCALVIX_LAYERING=OFF -DCALVIX_LIBRARY_PCH=OFF -DCALVIX_LIBRARY_BATCH=0 -DCALVIX_HEADER_CHECK=ON \
    -DCALVIX_TEST_FILES="$plain_only_files" >/dev/null &&
    mapfile -t compile_steps < <(ninja -C build-gcc -t targets all |
        sed -nE 's/^(.*): CXX_COMPILER__.*/\1/p' | grep -v '_tests\.dir/') && ((${#compile_steps[@]})); then
    if ninja -C build-gcc -j "$jobs" -k 0 "${plain_only_suites[@]}" "${compile_steps[@]}"; then
        passed=$((passed + 1))
    else
        echo "GCC refused a source or a header compiled alone" >&2
        failed=$((failed + 1))
        failures+=("GCC build: a source or a header compiled alone (FAILED: above)")
    fi
    run_ctest build-gcc -E '_NOT_BUILT$'
else
    echo "the GCC build could not be configured" >&2
    failed=$((failed + 1))
    failures+=("GCC build: configure")
fi
stage_end
done_with build-gcc
lane_join configures

# One clang build serves the suites, the checks against LibreOffice, SciPy
# and statsmodels, and the fuzz targets: its objects carry AddressSanitizer,
# UBSan and the fuzzers' coverage instrumentation, so the fuzz stage only
# compiles and links the targets' own files. It also links the layering
# checks. The build stage builds what ctest and the scripts run (the test
# executables, the programs they start and the scripts' tools), not the
# benchmarks beside them, which the GCC check read.
# The tests share their precompiled header of GoogleTest, gmock and the JSON
# library here too, and the libraries theirs of the standard headers: a clang
# compile that uses one loads it by a path ccache rewrites, and ccache hashes
# a digest of its headers instead of the file, which holds the folder's
# paths, so a checkout in another folder still hits (see _calvix_shared_pch
# in cmake/calvix_module.cmake).
# (asan_args and have_clang are set above, where the lane "configures"
# starts.)
# Every program of that build stops at its first report, in the suites and
# in the scripts alike (the fuzz targets keep libFuzzer's own settings).
asan_options=detect_leaks=1:abort_on_error=1
ubsan_options=print_stacktrace=1:halt_on_error=1
# check COMMAND...: one check of the sanitizer build, which passes when the
# command does.
check() {
    if ASAN_OPTIONS=$asan_options UBSAN_OPTIONS=$ubsan_options "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
}
built=1
stage_begin "sanitizer build"
if [[ $have_clang -eq 0 ]]; then
    # Installed with the other packages above: without it the stage cannot
    # run, which is a failure, not a pass.
    echo "clang++-19 is missing: the sanitizer suites cannot be built" >&2
    failed=$((failed + 1))
elif build build-asan "${asan_args[@]}" -- calvix_test_programs calvix_script_tools calvix_layering; then
    built=0
fi
stage_end
# ThreadSanitizer over the calc tests only, where most of the threads are:
# building everything a third time would double the CI time. The xlsx
# readers and writers also run threads of their own (parsing ahead,
# compressing beside the save); their tests compare the threaded results
# with those of one thread. The other suites of the folder are not built,
# so their placeholder tests (named *_NOT_BUILT) are left out of the run,
# and so are the suites that start no thread (labelled threadless, see
# cmake/test_suites.cmake): the other runs keep them.
# Its folder (the calc tests alone) is a small fraction of the sanitizer
# build's, so both fit on the disk at once.
thread_sanitizer() {
    stage_begin "thread sanitizer"
    if build build-tsan "${tsan_args[@]}" -- calc_tests; then
        TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_ctest build-tsan -E '_NOT_BUILT$' \
            -LE '^threadless$'
    fi
    stage_end
    done_with build-tsan
}
# The checks against the peers and then the ThreadSanitizer run go in the
# lane "peers, TSan" beside the suites: Calc and the scripts work on one core
# for the most part, and the journeys leave a sixth of the two cores idle
# while they wait for frames; the ThreadSanitizer suites take what is left.
# What is left of the lane when the suites end runs on the whole machine,
# beside the build of the fuzz targets, before the fuzzing. The checks that
# run on one core alone (the import and the two references) go first, while
# the suites keep the other core busy; the round trip, whose slowest part is
# two conversions by Calc side by side, and the ThreadSanitizer suites,
# which ctest runs two at a time, are what is left at the end.
peer_checks() {
    if [[ $built -eq 0 ]]; then
        stage_begin "LibreOffice import"
        check scripts/legacy_lo_import.sh build-asan
        stage_end
        stage_begin "ToolPak reference"
        check scripts/toolpak_reference.py build-asan
        stage_end
        stage_begin "Solver reference"
        check scripts/solver_reference.py build-asan
        stage_end
        stage_begin "LibreOffice round trip"
        check scripts/xlsx_lo_roundtrip.sh build-asan --commands
        check scripts/pivot_lo_check.sh build-asan
        check scripts/table_lo_check.sh build-asan
        check scripts/plain_formula_lo_check.sh build-asan
        stage_end
    fi
    thread_sanitizer
}
lane_start "peers, TSan" peer_checks
stage_begin "sanitizer tests"
[[ $built -eq 0 ]] && ASAN_OPTIONS=$asan_options UBSAN_OPTIONS=$ubsan_options run_ctest build-asan
stage_end
# The fuzz targets are compiled and linked from the objects of that build
# while the lane finishes: what is left of it leaves a core idle at times
# (a script on one core, the last ThreadSanitizer suite), which the build
# fills, and the lane still ends before any target runs.
fuzz_built=1
stage_begin "fuzz build"
if [[ $have_clang -eq 0 ]]; then
    echo "clang++-19 is missing: the fuzz targets cannot be built" >&2
    failed=$((failed + 1))
elif build build-asan "${asan_args[@]}" -- calvix_fuzzers; then
    fuzz_built=0
fi
stage_end
lane_join "peers, TSan"

# run_fuzzer FUZZER WORK: runs one libFuzzer target from its seed corpus
# for fuzz_seconds seconds, new inputs and any failing input going to WORK; WORK/log
# holds its output and WORK/result "passed" or "failed".
run_fuzzer() {
    local fuzzer=$1 work=$2 name seeds length=()
    name=$(basename "$fuzzer" _fuzz)
    seeds=fuzz/corpus/$name
    mkdir -p "$seeds"
    # Formulas, number formats, evaluated formulas, xlsx packages,
    # JSON workbooks, file bytes (sniffing looks 4,096 bytes in),
    # pasted clipboard text and macro texts get long inputs: without
    # this libFuzzer keeps inputs near the size of the seeds, and the
    # faults of long texts and deep formulas stay out of reach.
    case $name in formula | numfmt | eval | xlsx | xlsm_macros | macro_text | clipboard | control_json) length=(-max_len=8192) ;; json_workbook | file_bytes) length=(-max_len=16384) ;; esac
    # An input of the devices' target recalculates its workbook over whole
    # columns round after round with the devices off, every cell read and a
    # LAMBDA called a million times: seconds under the sanitizers, more on a
    # busy machine of two cores. A hang still outlasts the longer limit.
    local timeout=10
    [[ $name == devices ]] && timeout=30
    if "$fuzzer" -seed="${FUZZ_SEED:-1}" -max_total_time="$fuzz_seconds" -timeout="$timeout" -rss_limit_mb=2048 \
        "${length[@]}" -artifact_prefix="$work/" -print_final_stats=1 "$work" "$seeds" >"$work/log" 2>&1; then
        echo passed >"$work/result"
    else
        echo failed >"$work/result"
    fi
}

stage_begin fuzzing
if [[ $fuzz_built -eq 0 ]]; then
    # The targets run side by side, as many at a time as there are jobs but
    # at most four (each may hold 2 GB): each gets a core of its own for its
    # whole time, so a run covers what it would alone, in a fraction of the
    # serial time.
    fuzz_slots=$((jobs < 4 ? jobs : 4))
    # With fewer slots the targets take turns, and the stage's time grows
    # as their number over the slots: a two-core machine gives each 20 s, so
    # that the stage stays near its time on four.
    fuzz_seconds=${FUZZ_SECONDS:-$((fuzz_slots < 4 ? 20 : 30))}
    fuzz_runs=()
    for fuzzer in build-asan/fuzz/*_fuzz; do
        [[ -x $fuzzer ]] || continue
        work=$(mktemp -d)
        fuzz_runs+=("$fuzzer $work")
        run_fuzzer "$fuzzer" "$work" &
        while (($(jobs -rp | wc -l) >= fuzz_slots)); do wait -n; done
    done
    # Nothing runs beside the targets, not even at a low priority: a target
    # beside another job ran a fifth fewer inputs in its time.
    wait
    for run in "${fuzz_runs[@]}"; do
        fuzzer=${run%% *} work=${run#* }
        echo "fuzzed $(basename "$fuzzer" _fuzz) for $fuzz_seconds s"
        if [[ $(cat "$work/result" 2>/dev/null) == passed ]]; then
            passed=$((passed + 1))
            grep -E '^(stat::number_of_executed_units|Done)' "$work/log" || true
        else
            failed=$((failed + 1))
            tail -n 60 "$work/log"
            failures+=("fuzz target $(basename "$fuzzer" _fuzz): $(grep -m1 -E '^SUMMARY|ERROR' "$work/log")")
            for crash in "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-*; do
                [[ -f $crash ]] || continue
                echo "input that failed ($crash):"
                od -c "$crash" | head -20
                failures+=("  its input, base64: $(head -c 3000 "$crash" | base64 -w0)")
            done
        fi
        rm -rf "$work"
    done
fi
stage_end
done_with build-asan

print_stage_table
if ((${#failures[@]})); then
    echo "what failed:"
    printf '  %s\n' "${failures[@]}"
fi
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
