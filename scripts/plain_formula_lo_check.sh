#!/usr/bin/env bash
# Checks that plain formulas of a file made by LibreOffice Calc (which marks
# none as dynamic arrays) compute, once Tessary opens the file, the values
# Calc cached for them: ranges where one value is taken, results of several
# values in one cell, a sum over a product of ranges. Calc turns a flat
# OpenDocument sheet written here into xlsx headless (private profile), and
# `command_workbooks --cached-values` opens it through "file.open" and
# compares every formula cell with its cached value.
#
# Then the way back: Tessary saves that workbook with three formulas typed
# in it: =SUM(A1:A10*B1:B10), which sums the products here, and
# =A1:A3*2 and =INDEX(A1:B9,0,1), which spill. Calc opens our file
# without its cached values, recalculating everything, and saves it again;
# the values it computes must be the ones Tessary computes from its file, so
# the plain formulas kept their meaning through our save and the typed one
# computes in Calc as it does here.
#
#   scripts/plain_formula_lo_check.sh [BUILD_DIR]   (default: build)
#
# Installs libreoffice-calc-nogui (without recommended packages) when Calc is
# missing. Exit 0 when every cell agrees, 1 on a difference, 2 when the check
# cannot run.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tool=$build/formats/command_workbooks
if [[ ! -x $tool ]]; then
    echo "plain_formula_lo_check: $tool is not built" >&2
    exit 2
fi

source scripts/calc_peer.sh
ensure_calc plain_formula_lo_check

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/calc" "$work/profile/user"

# A1:A10 hold 1..10 and B1:B10 ten times that; column C holds the formulas,
# one per row, so each one's implicit intersection takes its own row, and
# every formula that would spill meets the filled cells below it.
python3 - "$work/plain.fods" <<'PY'
import sys
formulas = [
    "ROW([.A3:.B7])",
    "[.A1:.A10]*2",
    "SUM([.A1:.A10]*[.B1:.B10])",
    "COMBIN(23;[.A1:.A10])",
    "IF([.A1:.A10]>5;1;0)",
    "VLOOKUP([.A1:.A10];[.A1:.B10];2;0)",
    "-[.A1:.A10]",
    "INDEX([.A1:.B10];0;2)",
    "SUMPRODUCT([.A1:.A10]*[.B1:.B10])",
    "COLUMN([.A1:.B1])+[.B1:.B10]",
]
rows = []
for i, f in enumerate(formulas, start=1):
    f = f.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    rows.append(
        '<table:table-row>'
        f'<table:table-cell office:value-type="float" office:value="{i}"/>'
        f'<table:table-cell office:value-type="float" office:value="{i * 10}"/>'
        f'<table:table-cell table:formula="of:={f}"/>'
        '</table:table-row>')
doc = ('<?xml version="1.0" encoding="UTF-8"?>'
       '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
       'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
       'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" '
       'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
       '<office:body><office:spreadsheet><table:table table:name="Sheet1">'
       + "".join(rows) +
       '</table:table></office:spreadsheet></office:body></office:document>')
open(sys.argv[1], "w", encoding="utf-8").write(doc)
PY

if ! soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
    --convert-to xlsx --outdir "$work/calc" "$work/plain.fods" >"$work/soffice.log" 2>&1 ||
    [[ ! -f $work/calc/plain.xlsx ]]; then
    cat "$work/soffice.log" >&2
    echo "plain_formula_lo_check: the conversion failed" >&2
    exit 2
fi
if python3 -c 'import sys, zipfile; sys.exit(b"cm=\"" not in zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml"))' \
    "$work/calc/plain.xlsx"; then
    echo "plain_formula_lo_check: Calc marked a formula as a dynamic array; the check needs plain ones" >&2
    exit 2
fi
"$tool" --cached-values "$work/calc/plain.xlsx" || exit $?

# The way back, through our save and Calc's recalculation on load.
mkdir -p "$work/ours" "$work/bare" "$work/again"
if ! "$tool" --edit "$work/calc/plain.xlsx" "$work/ours/plain.xlsx" C11 '=SUM(A1:A10*B1:B10)' \
    E1 '=A1:A3*2' F1 '=INDEX(A1:B9,0,1)'; then
    echo "plain_formula_lo_check: Tessary could not save the workbook" >&2
    exit 2
fi
strip_formula_values "$work/ours/plain.xlsx" "$work/bare/plain.xlsx"
write_recalc_profile "$work/profile"
if ! soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
    --convert-to xlsx --outdir "$work/again" "$work/bare/plain.xlsx" >"$work/soffice.log" 2>&1 ||
    [[ ! -f $work/again/plain.xlsx ]]; then
    cat "$work/soffice.log" >&2
    echo "plain_formula_lo_check: Calc could not convert our file" >&2
    exit 2
fi
# The typed formulas compute in Calc as here: the sum of the ten products
# (3850) rather than the one product of its own row, and the two arrays
# filling their cells to the last (E3 and F9).
# (Read from Calc's sheet part: cells an array fills hold only their values.)
if ! python3 - "$work/again/plain.xlsx" <<'PY'
import re, sys, zipfile
sheet = zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml").decode("utf-8")
bad = 0
for cell, want in (("C11", 3850.0), ("E3", 6.0), ("F9", 9.0)):
    m = re.search(r'<c r="%s"[^>]*>(?:<f[^>]*>[^<]*</f>|<f[^>]*/>)?<v>([^<]*)</v>' % cell, sheet)
    got = m.group(1) if m else None
    if got is None or float(got) != want:
        print("plain_formula_lo_check: Calc's %s after opening our file is %s (want %g)"
              % (cell, got, want), file=sys.stderr)
        bad = 1
sys.exit(bad)
PY
then
    exit 1
fi
"$tool" --cached-values "$work/again/plain.xlsx"
rc=$?
[[ $rc -eq 0 ]] &&
    echo "plain_formula_lo_check: every formula computes Calc's value, both ways"
exit $rc
