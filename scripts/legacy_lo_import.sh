#!/usr/bin/env bash
# Checks Tessary's ODS import against real peers: LibreOffice Calc writes the
# generated workbook set (the files whose functions Calc 7.4 knows) as .ods in
# one headless call with a private profile, and so does Gnumeric's ssconvert
# when it is installed; xlsx_dump of each .ods (read by the ODS importer, as
# the open path does) is compared with xlsx_dump of our own xlsx: cell values
# (numbers to 15 significant digits, texts, booleans, dates as serials) and
# merged ranges. Formulas are not compared: the import keeps their results.
# Stops at the first difference.
#
# Merge lines compare whole: their key is the whole line.
#
#   scripts/legacy_lo_import.sh [BUILD_DIR]   (default: build)
#
# Installs libreoffice-calc-nogui (without recommended packages) when Calc is
# missing. Exit 0 when every file matches, 1 at the first difference, 2 when
# the check cannot run.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
dump=$build/xlsx/xlsx_dump
if [[ ! -x $dump ]]; then
    echo "legacy_lo_import: $dump is not built" >&2
    exit 2
fi

if ! command -v soffice >/dev/null; then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "installing libreoffice-calc-nogui"
    "${sudo[@]}" apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
            libreoffice-calc-nogui >/dev/null ||
        { echo "legacy_lo_import: could not install libreoffice-calc-nogui" >&2; exit 2; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ours" "$work/calc" "$work/gnumeric"

files=()
while IFS=$'\t' read -r kind name; do
    [[ $kind == calc ]] && files+=("$work/ours/$name")
done < <("$dump" --generate "$work/ours" 2>/dev/null) || true
if [[ ${#files[@]} -eq 0 ]]; then
    echo "legacy_lo_import: the generated set could not be written" >&2
    exit 2
fi

if ! soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
    --convert-to ods --outdir "$work/calc" "${files[@]}" >"$work/soffice.log" 2>&1; then
    cat "$work/soffice.log" >&2
    echo "legacy_lo_import: the conversion failed" >&2
    exit 2
fi

peers=(calc)
if command -v ssconvert >/dev/null; then
    peers+=(gnumeric)
    for ours in "${files[@]}"; do
        name=$(basename "$ours" .xlsx)
        ssconvert "$ours" "$work/gnumeric/$name.ods" >>"$work/ssconvert.log" 2>&1
    done
else
    echo "legacy_lo_import: ssconvert is not installed; only Calc's files are checked"
fi

# The lines compared: non-empty cells with numbers to 15 significant digits
# and no formula column (the import keeps results only), and merges. What
# the peers cannot write as we did is brought to one form on both sides:
# Calc turns constant booleans into the formulas TRUE() and FALSE(), stored
# as the numbers 1 and 0; an error value becomes its displayed text; control
# characters, which XML cannot hold, are dropped; and a trailing space that
# Calc writes as plain text is white space the ODS reader collapses.
normalize() {
    python3 -c '
import re, sys
errors = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A", "#GETTING_DATA"}
out = []
for line in sys.stdin:
    f = line.rstrip("\n").split("\t")
    if f[0] == "merge":
        out.append("\t".join(f))
        continue
    # The importers read data, not looks: cell styles and line sizes are
    # the xlsx round trip'"'"'s to compare, and so are the drawn objects and
    # notes (ODS and XLSB open as data).
    if f[0] in ("style", "row", "col", "chart", "comment", "picture", "shape"):
        continue
    if len(f) >= 4 and f[1] == "empty" and f[3]:
        # A formula written without a result: Calc calculates one.
        out.append(f[0] + "\tformula")
        continue
    if f[0] in ("note", "name") or len(f) < 3 or f[1] in ("empty", "error"):
        continue
    if f[1] == "text" and f[2] in errors:
        continue
    if f[1] == "bool":
        f[1], f[2] = "number", "1" if f[2] == "TRUE" else "0"
    if f[1] == "number":
        f[2] = "%.15g" % float(f[2])
    if f[1] == "text":
        f[2] = re.sub(r"[\x00-\x08\x0b\x0c\x0e-\x1f]", "", f[2]).rstrip(" ")
    # Whether a formula gave the value, for the comparison below.
    out.append("\t".join(f[:3] + ["f" if len(f) >= 4 and f[3] else ""]))
print("\n".join(sorted(out)))
'
}

# Equal lines, but for three things: a formula we wrote without a result has
# whatever result Calc calculated; the further cells of an array formula's
# result, which our dump does not list, are Calc's values; and below serial 61 (before 1 March 1900) the
# 1900 date system counts a 29 February 1900 that an ODF date does not have,
# so a date there imports one lower than the serial it was written from.
same_cells() {
    python3 - "$1" "$2" <<'PY'
import sys
a = open(sys.argv[1]).read().split("\n")
b = open(sys.argv[2]).read().split("\n")
def key(line):
    return line if line.startswith("merge") else line.split("\t")[0]
import re
def strip(line):
    return None if line is None else "\t".join(line.split("\t")[:3])
ours = {key(l): l for l in a if l}
theirs = {key(l): l for l in b if l}
def cell(k):
    m = re.match(r"(.*)!([A-Z]+)([0-9]+)$", k)
    return (m.group(1), m.group(2), int(m.group(3))) if m else None
formula_cells = [cell(k) for k, l in ours.items() if l.endswith("\tf") or l.endswith("\tformula")]
bad = []
for k in sorted(set(ours) | set(theirs)):
    x, y = ours.get(k), theirs.get(k)
    if strip(x) == strip(y) or (x and y and x.endswith("\tformula")):
        continue
    # A cell only Calc has, below a formula of ours in its column: a further
    # cell of that array formula's result.
    c = cell(k)
    if x is None and c and any(f and f[0] == c[0] and f[1] == c[1] and f[2] < c[2]
                               for f in formula_cells):
        continue
    x, y = strip(x), strip(y)
    if x and y and x.split("\t")[1] == y.split("\t")[1] == "number":
        u, v = float(x.split("\t")[2]), float(y.split("\t")[2])
        if 1 <= u < 61 and u - v == 1:
            continue
    bad.append("-%s\n+%s" % (x, y))
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
}

checked=0
for peer in "${peers[@]}"; do
    for ours in "${files[@]}"; do
        name=$(basename "$ours" .xlsx)
        theirs=$work/$peer/$name.ods
        if [[ ! -f $theirs ]]; then
            echo "legacy_lo_import: $peer did not convert $name" >&2
            exit 1
        fi
        if ! "$dump" "$ours" | normalize >"$work/a.txt"; then exit 2; fi
        if ! "$dump" "$theirs" | normalize >"$work/b.txt"; then
            echo "legacy_lo_import: the .ods $peer wrote from $name does not import" >&2
            exit 1
        fi
        if ! same_cells "$work/a.txt" "$work/b.txt" >"$work/diff.txt"; then
            echo "legacy_lo_import: $name differs in the .ods $peer wrote:" >&2
            head -n 30 "$work/diff.txt" >&2
            exit 1
        fi
        echo "legacy_lo_import: $peer/$name.ods matches"
        checked=$((checked + 1))
    done
done
echo "legacy_lo_import: $checked files match"
