#!/usr/bin/env bash
# scripts/macro_lo_peer.sh — the peer figure for macro runs: LibreOffice Calc,
# headless, running a Basic macro that writes cells one per statement through
# its API (no dry run, no rollback), on the workloads of BM_MacroRepeatSetCell
# and BM_MacroFootprint (bench/engine_macros_bench.cpp):
#
#   repeat:    a sheet of 100,000 numbers and 100,000 formulas (=A1*2 …), then
#              10,000 statements, each setting one cell of E1:E10000 to 1;
#   footprint: numbers and formulas in A1:B10, then 1,000,000 statements, each
#              setting one cell of C1:ALN1000 to 5.
#
#   scripts/macro_lo_peer.sh [CPU]   (default CPU 13: soffice runs on that core alone)
#
# The macros live in a private profile's own Basic library and are started by
# a macro:/// URL on soffice's command line. Two figures per workload:
#   - "writes": the write loop alone: on the clock, timed inside the macro
#               (GetSystemTicks); in CPU time, the run's less that of a run of
#               the same macro that only sets the sheet up (the figure to hold
#               against a benchmark's CPU rate on a busy machine);
#   - "macro":  the whole soffice run less a run of an empty macro, so the
#               start-up is left out (the document and its data are counted).
# A measurement, not a check: exit 0 when it ran, 2 when it could not.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
cpu=${1:-13}

source scripts/calc_peer.sh
ensure_calc macro_lo_peer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile=$work/profile
export MACRO_PEER_OUT=$work/out.txt

# A Basic error waits for a click that never comes headless: a run that
# outlasts the timeout is given up.
soffice_run() {
    timeout 900 taskset -c "$cpu" soffice --headless --invisible --norestore --nologo --nodefault \
        --nolockcheck "-env:UserInstallation=file://$profile" "$@" >/dev/null 2>&1
}

# A first start lays the profile out; the Basic library is written over it.
soffice_run --terminate_after_init
lib=$profile/user/basic/Standard
if [[ ! -f $lib/script.xlb ]]; then
    echo "macro_lo_peer: soffice made no Basic library in $profile" >&2
    exit 2
fi
cat >"$lib/script.xlb" <<'XLB'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE library:library PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "library.dtd">
<library:library xmlns:library="http://openoffice.org/2000/library" library:name="Standard" library:readonly="false" library:passwordprotected="false">
 <library:element library:name="Module1"/>
</library:library>
XLB
cat >"$lib/Module1.xba" <<'XBA'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE script:module PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">
<script:module xmlns:script="http://openoffice.org/2000/script" script:name="Module1" script:language="StarBasic">
Sub Report(line As String)
    Dim f As Integer
    f = FreeFile
    Open Environ(&quot;MACRO_PEER_OUT&quot;) For Append As #f
    Print #f, line
    Close #f
End Sub

Function NewSheet(rows As Long)
    Dim args(0) As New com.sun.star.beans.PropertyValue
    args(0).Name = &quot;Hidden&quot;
    args(0).Value = True
    Dim doc As Object
    doc = StarDesktop.loadComponentFromURL(&quot;private:factory/scalc&quot;, &quot;_blank&quot;, 0, args())
    Dim sheet As Object
    sheet = doc.Sheets.getByIndex(0)
    Dim numbers(rows - 1) As Variant
    Dim r As Long
    For r = 0 To rows - 1
        numbers(r) = Array(CDbl(r))
    Next r
    sheet.getCellRangeByPosition(0, 0, 0, rows - 1).setDataArray(numbers())
    &apos; One formula filled down: setting them one by one is slow to set up.
    sheet.getCellByPosition(1, 0).setFormula(&quot;=A1*2&quot;)
    sheet.getCellRangeByPosition(1, 0, 1, rows - 1).fillAuto(com.sun.star.sheet.FillDirection.TO_BOTTOM, 1)
    NewSheet = doc
End Function

Sub Empty
    StarDesktop.terminate()
End Sub

Sub RepeatSetCell
    RepeatRun(True)
End Sub

Sub RepeatSetup
    RepeatRun(False)
End Sub

Sub RepeatRun(writes As Boolean)
    Dim doc As Object
    doc = NewSheet(100000)
    Dim sheet As Object
    sheet = doc.Sheets.getByIndex(0)
    Dim r As Long
    Dim t0 As Long
    t0 = GetSystemTicks()
    If writes Then
        For r = 0 To 9999
            sheet.getCellByPosition(4, r).setValue(1)
        Next r
    End If
    If writes Then Report(&quot;repeat &quot; &amp; (GetSystemTicks() - t0) &amp; &quot; &quot; &amp; (sheet.getCellByPosition(4, 9999).getValue() + sheet.getCellByPosition(1, 99999).getValue()))
    doc.close(True)
    StarDesktop.terminate()
End Sub

Sub Footprint
    FillRun(True)
End Sub

Sub FootprintSetup
    FillRun(False)
End Sub

Sub FillRun(writes As Boolean)
    Dim doc As Object
    doc = NewSheet(10)
    Dim sheet As Object
    sheet = doc.Sheets.getByIndex(0)
    Dim r As Long, c As Long
    Dim t0 As Long
    t0 = GetSystemTicks()
    If writes Then
        For r = 0 To 999
            For c = 2 To 1001
                sheet.getCellByPosition(c, r).setValue(5)
            Next c
        Next r
    End If
    If writes Then Report(&quot;footprint &quot; &amp; (GetSystemTicks() - t0) &amp; &quot; &quot; &amp; (sheet.getCellByPosition(1001, 999).getValue() + sheet.getCellByPosition(1, 9).getValue()))
    doc.close(True)
    StarDesktop.terminate()
End Sub
</script:module>
XBA

# run MACRO: "WALL CPU", the wall time and the CPU time (user and system, of
# soffice and its children) of one soffice run of the macro, in milliseconds.
run() {
    local TIMEFORMAT='%3R %3U %3S' times
    times=$({ time soffice_run "macro:///Standard.Module1.$1"; } 2>&1)
    awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' <<<"$times"
}

read -r empty _ < <(run Empty)
read -r empty2 _ < <(run Empty)
((empty2 < empty)) && empty=$empty2
declare -A wall cputime
for macro in RepeatSetCell RepeatSetup Footprint FootprintSetup; do
    read -r "wall[$macro]" "cputime[$macro]" < <(run "$macro")
done

# figure NAME MACRO SETUP CELLS CHECK: the writes of MACRO, from its own report
# and its run against the run of SETUP, the same macro setting its sheet up
# without writing. CHECK
# is what the macro reads back (its last cell written plus its sheet's last
# formula), so a macro that wrote nothing shows up.
figure() {
    local line ms check
    line=$(grep "^$1 " "$MACRO_PEER_OUT" | tail -1)
    if [[ -z $line ]]; then
        echo "macro_lo_peer: the $1 macro reported nothing" >&2
        exit 2
    fi
    read -r _ ms check <<<"$line"
    if [[ $check != "$5" ]]; then
        echo "macro_lo_peer: the $1 macro read back $check, not $5" >&2
        exit 2
    fi
    local macro_ms=$((wall[$2] - empty)) cpu_ms=$((cputime[$2] - cputime[$3]))
    awk -v n="$1" -v c="$4" -v w="$ms" -v u="$cpu_ms" -v m="$macro_ms" 'BEGIN {
        printf "%-10s %8d cells  writes %7d ms %9.0f cells/s, CPU %7d ms %9.0f cells/s   macro %7d ms %9.0f cells/s\n",
            n, c, w, (w > 0 ? c * 1000 / w : 0), u, (u > 0 ? c * 1000 / u : 0), m, (m > 0 ? c * 1000 / m : 0) }'
}

echo "LibreOffice $(soffice --version 2>/dev/null | awk '{print $2; exit}'), Basic, headless, CPU $cpu; empty macro run ${empty} ms"
for macro in "${!wall[@]}"; do echo "  run $macro: ${wall[$macro]} ms, CPU ${cputime[$macro]} ms"; done | sort
figure repeat RepeatSetCell RepeatSetup 10000 199999
figure footprint Footprint FootprintSetup 1000000 23
