#!/usr/bin/env bash
# Checks that plain formulas of a file made by LibreOffice Calc (which marks
# none as dynamic arrays) compute, once Tessary opens the file, the values
# Calc cached for them: ranges where one value is taken, results of several
# values in one cell, a sum over a product of ranges. Calc turns a flat
# OpenDocument sheet written here into xlsx headless (private profile), and
# `command_workbooks --cached-values` opens it through "file.open" and
# compares every formula cell with its cached value.
#
#   scripts/plain_formula_lo_check.sh [BUILD_DIR]   (default: build)
#
# Installs libreoffice-calc-nogui (without recommended packages) when Calc is
# missing. Exit 0 when every cell agrees, 1 on a difference, 2 when the check
# cannot run.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tool=$build/xlsx/command_workbooks
if [[ ! -x $tool ]]; then
    echo "plain_formula_lo_check: $tool is not built" >&2
    exit 2
fi

if ! command -v soffice >/dev/null; then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "installing libreoffice-calc-nogui"
    "${sudo[@]}" apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
            libreoffice-calc-nogui >/dev/null ||
        { echo "plain_formula_lo_check: could not install libreoffice-calc-nogui" >&2; exit 2; }
fi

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
if grep -q 'cm="' <(unzip -p "$work/calc/plain.xlsx" xl/worksheets/sheet1.xml); then
    echo "plain_formula_lo_check: Calc marked a formula as a dynamic array; the check needs plain ones" >&2
    exit 2
fi
"$tool" --cached-values "$work/calc/plain.xlsx"
rc=$?
[[ $rc -eq 0 ]] && echo "plain_formula_lo_check: every formula computes Calc's cached value"
exit $rc
