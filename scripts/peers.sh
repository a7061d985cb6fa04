#!/usr/bin/env bash
# scripts/peers.sh — Tessary side by side with LibreOffice Calc and Gnumeric
# on the same generated xlsx files: each program opens the file, recalculates
# every formula and writes the sheet as CSV, pinned to the same cores, the
# three taking turns (Tessary, Calc, Gnumeric, then again, for N rounds).
# A measurement, not a test: ./test.sh does not run it.
#
#   scripts/peers.sh [--scale S] [--rounds N] [--cores LIST] [--build DIR]
#                    [--only NAME,...] [--values-scale V] [--timeout SECONDS]
#                    [--keep DIR]
#
#   --scale S         every workload's size times S (default 1; 0.1 for a
#                     quick run)
#   --rounds N        rounds of the three programs (default 3)
#   --cores LIST      the cores all three are pinned to, as taskset -c takes
#                     them (default 0-3)
#   --build DIR       the build folder holding formats/command_workbooks
#                     (default build)
#   --only NAMES      the workloads to run, comma-separated (default all)
#   --values-scale V  the values workload's size times V on top of --scale
#                     (default 1; whole, each peer takes about 25 s and
#                     1.2 to 1.8 GB over it, the CSV comparison a minute)
#   --timeout S       a run taking longer is killed, its program's later
#                     rounds of that workload and the comparison of its
#                     results are left out, and the table says so
#                     (default 1800)
#   --keep DIR        the workbooks and CSVs are written into DIR and kept
#                     (default: a temporary folder, removed at the end)
#
# Workloads (scripts/peers_workloads.py writes them; formulas carry no cached
# result, and the workbook asks for a full calculation on load):
#   chain   1,000,000 formulas, each =previous+1
#   grid    800,000 cells, 500,000 of them formulas over windows of their
#           neighbours (SUM, AVERAGE, MAX, MIN, the row above)
#   values  10,000,000 values, half of them texts from 2,000,000 distinct
#   fanout  2,000,000 cells: 1,000,000 formulas that all read A1
#   sumifs  10,000 SUMIFS over 100,000 rows of key, number and date
#   wrapped 55,000 wrapped sentences of 100 to 400 characters, whose rows
#           the opening fits to their texts
#
# Tessary runs `command_workbooks --edit FILE OUT.csv` ("file.open", which
# recalculates, then "file.save" as CSV); Calc runs headless with a private
# profile that recalculates xlsx files on load (scripts/calc_peer.sh);
# Gnumeric runs `ssconvert --recalc` with raw number output. The CSVs of the
# first round are compared cell by cell with Tessary's (numbers to a relative
# 1e-9), those of later rounds must be the same bytes as the program's first.
#
# Prints per workload each program's wall time (min–max over the rounds) and
# peak RSS (largest over the rounds, /usr/bin/time's %M of the process tree's
# largest process), and the ratios: Calc time / Tessary time and Gnumeric /
# Tessary (fastest rounds), Tessary RSS / the smaller peer's RSS. Exit 0 when
# every result compared agrees, 1 when a cell differs, 2 when a program fails
# or the script cannot run; a run killed at the time limit is reported in the
# table (">S killed") and is not a failure.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scale=1
rounds=3
cores=0-3
build=build
only=chain,grid,values,fanout,sumifs,wrapped
values_scale=1
limit=1800
keep=
while [[ $# -gt 0 ]]; do
    case $1 in
        --scale) scale=${2-} ;;
        --rounds) rounds=${2-} ;;
        --cores) cores=${2-} ;;
        --build) build=${2-} ;;
        --only) only=${2-} ;;
        --values-scale) values_scale=${2-} ;;
        --timeout) limit=${2-} ;;
        --keep) keep=${2-} ;;
        *)
            sed -n '2,/^set -uo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
            exit 2
            ;;
    esac
    [[ $# -ge 2 ]] || { echo "peers: $1 needs a value" >&2; exit 2; }
    shift 2
done

tool=$root/$build/formats/command_workbooks
[[ -x $tool ]] || { echo "peers: $tool is not built" >&2; exit 2; }
for program in taskset timeout ssconvert python3; do
    command -v "$program" >/dev/null || { echo "peers: $program is missing" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "peers: /usr/bin/time is missing" >&2; exit 2; }
source scripts/calc_peer.sh
ensure_calc peers

if [[ -n $keep ]]; then
    work=$(realpath -m "$keep")
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
profile=$work/profile
write_recalc_profile "$profile"
mkdir -p "$work/files" "$work/out"

# run TAG CMD...: CMD pinned to the cores, its wall time (seconds) and peak
# RSS (kB) kept in $work/out/TAG.{time,rss}, its output in $work/out/TAG.log.
# Returns CMD's status.
run() {
    local tag=$1
    shift
    local start end status
    start=$EPOCHREALTIME
    /usr/bin/time -f %M -o "$work/out/$tag.rss" \
        timeout --kill-after=10 "$limit" taskset -c "$cores" "$@" \
        >"$work/out/$tag.log" 2>&1
    status=$?
    end=$EPOCHREALTIME
    python3 -c "import sys; print('%.3f' % (float(sys.argv[2]) - float(sys.argv[1])))" \
        "$start" "$end" >"$work/out/$tag.time"
    return $status
}

# program_command PROGRAM FILE OUT: sets `cmd` to what makes OUT (a CSV) from FILE.
# Calc names its CSV after the file in a folder of its own: finish_run moves
# it to OUT.
program_command() {
    case $1 in
        tessary) cmd=("$tool" --edit "$2" "$3") ;;
        calc)
            rm -rf "$3.calc" && mkdir -p "$3.calc"
            cmd=(soffice -env:UserInstallation="file://$profile" --headless
                --convert-to "csv:Text - txt - csv (StarCalc):44,34,76"
                --outdir "$3.calc" "$2")
            ;;
        gnumeric)
            cmd=(ssconvert --recalc -T Gnumeric_stf:stf_assistant -O 'separator=, format=raw' "$2" "$3")
            ;;
    esac
}
finish_run() { # PROGRAM FILE OUT
    [[ $1 != calc ]] && return 0
    local made
    made="$3.calc/$(basename "${2%.xlsx}").csv"
    [[ -f $made ]] || return 1
    mv "$made" "$3" && rmdir "$3.calc"
}
# measure PROGRAM TAG FILE OUT: runs PROGRAM on FILE as `run TAG`.
measure() {
    local cmd
    program_command "$1" "$3" "$4"
    run "$2" "${cmd[@]}" && finish_run "$1" "$3" "$4"
}
programs=(tessary calc gnumeric)
declare -A label=([tessary]=Tessary [calc]=LibreOffice [gnumeric]=Gnumeric)

echo "generating the workbooks (scale $scale, values $values_scale of that) in $work/files"
python3 scripts/peers_workloads.py generate "$work/files" "$scale" "$values_scale" "$only" \
    >"$work/files/list" || { echo "peers: the workbooks could not be written" >&2; exit 2; }
declare -A cells formulas
while IFS=$'\t' read -r name n f; do
    cells[$name]=$n
    formulas[$name]=$f
done <"$work/files/list"

# A first, untimed run of each: Calc fills its new profile, and every
# program's files are read from disk once.
python3 scripts/peers_workloads.py generate "$work/out" 0.0001 1 sumifs >/dev/null
for p in "${programs[@]}"; do
    measure "$p" "warm.$p" "$work/out/sumifs.xlsx" "$work/out/warm.$p.csv" || {
        echo "peers: ${label[$p]} failed on a small file:" >&2
        cat "$work/out/warm.$p.log" >&2
        exit 2
    }
done

echo "cores $cores, $rounds rounds, $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
declare -A summary
for w in ${only//,/ }; do
    file=$work/files/$w.xlsx
    [[ -f $file ]] || { echo "peers: no workload $w" >&2; exit 2; }
    # The programs that took longer than the limit on this workload: their
    # later rounds are left out, and so is the comparison of their results.
    late=()
    for ((round = 1; round <= rounds; round++)); do
        for p in "${programs[@]}"; do
            [[ " ${late[*]} " == *" $p "* ]] && continue
            out=$work/out/$w.$p.$round.csv
            measure "$p" "$w.$p.$round" "$file" "$out"
            result=$?
            if [[ $result -eq 124 || $result -eq 137 ]]; then
                echo "  ${label[$p]} took longer than $limit s on $w: killed, left out"
                late+=("$p")
            elif [[ $result -ne 0 ]]; then
                echo "peers: ${label[$p]} failed on $w (round $round):" >&2
                tail -5 "$work/out/$w.$p.$round.log" >&2
                exit 2
            fi
        done
    done
    for p in calc gnumeric; do
        if [[ " ${late[*]} " == *" $p "* || " ${late[*]} " == *" tessary "* ]]; then
            echo "  ${label[$p]}'s $w results not compared: a run was killed"
            continue
        fi
        python3 scripts/peers_workloads.py compare "$work/out/$w.tessary.1.csv" \
            "$work/out/$w.$p.1.csv" "${label[$p]}" || status=1
    done
    for p in "${programs[@]}"; do
        [[ " ${late[*]} " == *" $p "* ]] && continue
        for ((round = 2; round <= rounds; round++)); do
            cmp -s "$work/out/$w.$p.1.csv" "$work/out/$w.$p.$round.csv" ||
                { echo "  ${label[$p]} wrote another $w.csv in round $round"; status=1; }
        done
        # Later rounds' CSVs are the same bytes: only the first is kept.
        for ((round = 2; round <= rounds; round++)); do rm -f "$work/out/$w.$p.$round.csv"; done
    done
    summary[$w]=$(python3 - "$work/out" "$w" "$rounds" "$limit" "${late[@]}" <<'PY'
import os, sys
out, w, rounds, limit, late = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5:]
times, rss = {}, {}
for p in ("tessary", "calc", "gnumeric"):
    made = [r for r in range(1, rounds + 1) if os.path.exists("%s/%s.%s.%d.time" % (out, w, p, r))]
    times[p] = [float(open("%s/%s.%s.%d.time" % (out, w, p, r)).read()) for r in made]
    rss[p] = max(int(open("%s/%s.%s.%d.rss" % (out, w, p, r)).read().split()[-1])
                 for r in made) / 1024
cols = []
for p in ("tessary", "calc", "gnumeric"):
    if p in late:
        # Its peak until it was killed.
        cols.append("%15s %7.0f" % (">%s killed" % limit, rss[p]))
    else:
        cols.append("%7.2f–%-7.2f %7.0f" % (min(times[p]), max(times[p]), rss[p]))
t = min(times["tessary"])
def ratio(p):
    if "tessary" in late:
        return "%7s" % "-"
    if p in late:
        return "%7s" % (">%.0f" % (float(limit) / t))
    return "%7.1f" % (min(times[p]) / t)
ratios = "%s %s %7.2f" % (ratio("calc"), ratio("gnumeric"),
                          rss["tessary"] / min(rss["calc"], rss["gnumeric"]))
print(" | ".join(cols) + " | " + ratios)
PY
)
    echo "$w done: ${summary[$w]}"
done

echo
echo "time: seconds, fastest–slowest round; RSS: MB, largest round; ratios of the fastest rounds"
printf '%-8s %9s %9s | %-23s | %-23s | %-23s | %7s %7s %7s\n' workload cells formulas \
    "Tessary time RSS" "LibreOffice time RSS" "Gnumeric time RSS" LO/T GN/T RSS
for w in ${only//,/ }; do
    printf '%-8s %9s %9s | %s\n' "$w" "${cells[$w]}" "${formulas[$w]}" "${summary[$w]}"
done
echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
[[ $status -eq 0 ]] && echo "every result compared agrees" || echo "some results differ"
exit $status
