#!/usr/bin/env bash
# Checks that LibreOffice Calc computes what Tessary computes in a workbook
# made by the table commands (command_workbooks' table_commands.xlsx: a total
# row over columns named Price [USD] and Q1 #, a renamed table summed by
# name, a table converted to a range): the formula results are taken out of
# our file, Calc opens it headless with recalculation on load switched on in
# a private profile and saves it as xlsx, and xlsx_dump of Calc's file must
# show the same cell values (numbers to 15 significant digits) and formula
# texts as ours.
#
#   scripts/table_lo_check.sh [BUILD_DIR]   (default: build)
#
# Installs libreoffice-calc-nogui (without recommended packages) when Calc is
# missing. Exit 0 when every cell agrees, 1 on a difference, 2 when the check
# cannot run.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
dump=$build/formats/xlsx_dump
make=$build/formats/command_workbooks
for tool in "$dump" "$make"; do
    if [[ ! -x $tool ]]; then
        echo "table_lo_check: $tool is not built" >&2
        exit 2
    fi
done

source scripts/calc_peer.sh
ensure_calc table_lo_check

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ours" "$work/bare" "$work/calc" "$work/profile/user"
if ! "$make" "$work/ours" >/dev/null || [[ ! -f $work/ours/table_commands.xlsx ]]; then
    echo "table_lo_check: the command-made tables workbook could not be built" >&2
    exit 2
fi

write_recalc_profile "$work/profile"

# Our file without its formula results, so the values Calc writes are its own.
strip_formula_values "$work/ours/table_commands.xlsx" "$work/bare/table_commands.xlsx"

if ! soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
    --convert-to xlsx --outdir "$work/calc" "$work/bare/table_commands.xlsx" \
    >"$work/soffice.log" 2>&1 || [[ ! -f $work/calc/table_commands.xlsx ]]; then
    cat "$work/soffice.log" >&2
    echo "table_lo_check: the conversion failed" >&2
    exit 2
fi

normalize() {
    python3 -c '
import sys
out = []
for line in sys.stdin:
    f = line.rstrip("\n").split("\t")
    if f[0] in ("style", "row", "col", "note", "merge", "name") or len(f) < 4 or f[1] == "empty":
        continue
    if f[1] == "number":
        f[2] = "%.15g" % float(f[2])
    out.append("\t".join(f))
print("\n".join(sorted(out)))
'
}

"$dump" "$work/ours/table_commands.xlsx" | normalize >"$work/a.txt" || exit 2
if ! "$dump" "$work/calc/table_commands.xlsx" | normalize >"$work/b.txt"; then
    echo "table_lo_check: the file Calc wrote does not read" >&2
    exit 1
fi
if ! diff -u --label ours --label calc "$work/a.txt" "$work/b.txt"; then
    echo "table_lo_check: Calc computes table_commands.xlsx differently" >&2
    exit 1
fi
# The totals and sums must be there at all, not merely equally absent.
for want in $'Sheet1!B5\tnumber\t7.75' $'Sheet1!C5\tnumber\t5' $'Sheet1!E10\tnumber\t60' \
    $'Sheet1!E20\tnumber\t7'; do
    if ! grep -qF "$want" "$work/b.txt"; then
        echo "table_lo_check: Calc's file lacks \"$want\"" >&2
        exit 1
    fi
done
echo "table_lo_check: Calc computes the same totals and sums"
