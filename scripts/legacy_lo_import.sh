#!/usr/bin/env bash
# Checks Tessary's ODS import against real peers: LibreOffice Calc writes the
# generated workbook set (the files whose functions Calc 7.4 knows) as .ods in
# one headless call with a private profile, and so does Gnumeric's ssconvert;
# xlsx_dump of each .ods (read by the ODS importer, as the open path does) is
# compared with xlsx_dump of our own xlsx: cell values (numbers to 15
# significant digits, texts, booleans, dates as serials) and merged ranges.
# Formulas are not compared: the import keeps their results. Stops at the
# first difference.
#
# Merge lines compare whole: their key is the whole line.
#
# Then the same set written as .xls (BIFF8) by Calc and by ssconvert is read
# by the .xls importer and compared with our xlsx: values to 15 significant
# digits, formulas after print and parse, merges, defined names, and the
# widths and heights of the columns and rows the source sizes (within 1
# pixel). When python3-xlrd is installed, its values of the same .xls files
# must agree with our import's.
#
# Last, Calc converts the XLSB workbooks of xlsb_samples to xlsx, and our
# import of each .xlsb must agree with its reading: values and merges.
#
#   scripts/legacy_lo_import.sh [BUILD_DIR]   (default: build)
#
# Installs libreoffice-calc-nogui and gnumeric (without recommended packages)
# when Calc or ssconvert is missing. Exit 0 when every file matches, 1 at the
# first difference, 2 when the check cannot run.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
dump=$build/formats/xlsx_dump
if [[ ! -x $dump ]]; then
    echo "legacy_lo_import: $dump is not built" >&2
    exit 2
fi

source scripts/calc_peer.sh
ensure_calc legacy_lo_import
ensure_peer legacy_lo_import ssconvert gnumeric

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ours" "$work/calc" "$work/gnumeric"

files=()
while IFS=$'\t' read -r kind name; do
    # A pivot report is computed by whoever opens the file (Calc writes
    # its cells into the .ods, we refresh it): the xlsx round trip compares
    # the pivot tables themselves, the importers read data.
    [[ $name == pivots.xlsx ]] && continue
    [[ $kind == calc ]] && files+=("$work/ours/$name")
done < <("$dump" --generate "$work/ours" 2>/dev/null) || true
if [[ ${#files[@]} -eq 0 ]]; then
    echo "legacy_lo_import: the generated set could not be written" >&2
    exit 2
fi

# calc_convert FORMAT DIR FILES...: Calc writes each file as FORMAT into
# DIR in one headless call with the check's private profile; exits 2 with
# Calc's output when the conversion fails.
calc_convert() {
    local format=$1 dir=$2
    shift 2
    if ! soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
        --convert-to "$format" --outdir "$dir" "$@" >"$work/soffice-$format.log" 2>&1; then
        cat "$work/soffice-$format.log" >&2
        echo "legacy_lo_import: the conversion to $format failed" >&2
        exit 2
    fi
}

calc_convert ods "$work/calc" "${files[@]}"

peers=(calc gnumeric)
for ours in "${files[@]}"; do
    name=$(basename "$ours" .xlsx)
    ssconvert "$ours" "$work/gnumeric/$name.ods" >>"$work/ssconvert.log" 2>&1
done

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

# Gnumeric 1.12 keeps the _xHHHH_ escapes of an xlsx string as they stand
# (a "_x000D_" reaches the file it writes as those seven characters), where
# the format has them stand for one character: a dump of what it wrote has
# its texts read through the escapes, as the format reads them, and printed
# as the dump prints a field (tabs and line ends as spaces).
peer_texts() {
    if [[ $1 != gnumeric ]]; then
        cat
        return
    fi
    python3 -c '
import re, sys
for line in sys.stdin:
    f = line.rstrip("\n").split("\t")
    if len(f) >= 3 and f[1] == "text":
        f[2] = re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), f[2])
        f[2] = re.sub(r"[\t\n\r]", " ", f[2])
    print("\t".join(f))
'
}

# Equal lines, but for three things: a formula we wrote without a result has
# whatever result Calc calculated; the further cells of an array formula's
# result, which our dump does not list, are Calc's values; and below serial 61 (before 1 March 1900) the
# 1900 date system counts a 29 February 1900 that an ODF date does not have,
# so a date there imports one lower than the serial it was written from.
same_cells() {
    python3 - "$1" "$2" "${3:-}" <<'PY'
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
def column_number(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n
# Gnumeric keeps only the first cell of a merged range: the values the file
# holds under the rest of the range are not in the .ods it writes.
covered = []
if len(sys.argv) > 3 and sys.argv[3] == "gnumeric":
    for k in ours:
        m = re.match(r"merge\t(.*)!([A-Z]+)([0-9]+):([A-Z]+)([0-9]+)$", k)
        if m:
            covered.append((m.group(1), column_number(m.group(2)), int(m.group(3)),
                            column_number(m.group(4)), int(m.group(5))))
def under_merge(c):
    return c and any(s == c[0] and c1 <= column_number(c[1]) <= c2 and r1 <= c[2] <= r2 and
                     (column_number(c[1]), c[2]) != (c1, r1) for s, c1, r1, c2, r2 in covered)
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
    if y is None and under_merge(c):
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
        if ! "$dump" "$theirs" | peer_texts "$peer" | normalize >"$work/b.txt"; then
            echo "legacy_lo_import: the .ods $peer wrote from $name does not import" >&2
            exit 1
        fi
        if ! same_cells "$work/a.txt" "$work/b.txt" "$peer" >"$work/diff.txt"; then
            echo "legacy_lo_import: $name differs in the .ods $peer wrote:" >&2
            head -n 30 "$work/diff.txt" >&2
            exit 1
        fi
        echo "legacy_lo_import: $peer/$name.ods matches"
        checked=$((checked + 1))
    done
done

# ---- .xls written by Calc ----
mkdir -p "$work/xls"
calc_convert xls "$work/xls" "${files[@]}"

# The lines compared for .xls: cells with their formulas, merges, names and
# line sizes. Calc writes constant booleans and errors as formulas of their
# literal, names the print areas and titles a second time as _xlnm. names,
# and sizes every column it writes; those are brought to one form here.
xls_lines() {
    python3 -c '
import re, sys
literal = re.compile(r"^(TRUE|FALSE|TRUE\(\)|FALSE\(\)|#[A-Z0-9/!?_]+)$")
cells, merges, names, lines = [], [], [], []
for line in sys.stdin:
    f = line.rstrip("\n").split("\t")
    if f[0] == "merge":
        merges.append(line.rstrip("\n"))
    elif f[0] == "name":
        if not f[1].startswith("_xlnm."):
            names.append(line.rstrip("\n"))
    elif f[0] in ("row", "col"):
        lines.append(f)
    elif f[0] in ("style", "note", "chart", "comment", "picture", "shape"):
        # Looks, drawn objects and notes: the .xls import reads data.
        continue
    elif len(f) >= 3:
        if f[1] == "number":
            f[2] = "%.15g" % float(f[2])
        formula = f[3] if len(f) >= 4 else ""
        if literal.match(formula):
            formula = ""
        if f[1] == "empty" and not formula:
            continue
        cells.append("\t".join(["cell", f[0], f[1], f[2], formula]))
for l in sorted(cells) + sorted(merges) + sorted(names):
    print(l)
for f in lines:
    print("\t".join(["line"] + f[1:]))
'
}

same_xls() {
    python3 - "$1" "$2" <<'PY'
import sys
a = [l for l in open(sys.argv[1]).read().split("\n") if l]
b = [l for l in open(sys.argv[2]).read().split("\n") if l]
bad = []
plain_a = sorted(l for l in a if not l.startswith("line"))
plain_b = sorted(l for l in b if not l.startswith("line"))
for l in sorted(set(plain_a) ^ set(plain_b)):
    bad.append(("-" if l in plain_a else "+") + l)
# Sizes: each line the source sizes, within a pixel; "default" on both
# sides, or hidden on both, is the same.
def sizes(lines):
    out = {}
    for l in lines:
        f = l.split("\t")
        if f[0] == "line":
            out[f[1]] = f[2:]
    return out
ours, theirs = sizes(a), sizes(b)
for key, (size, shown) in ours.items():
    other = theirs.get(key)
    if other is None:
        bad.append("-line " + key)
        continue
    if shown != other[1]:
        bad.append("line %s: %s against %s" % (key, shown, other[1]))
    elif size != "default" and (other[0] == "default" or abs(float(size) - float(other[0])) > 1):
        bad.append("line %s: %s px against %s" % (key, size, other[0]))
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
}

# The Debian package installs into the system Python, which may not be the
# first python3 on the path.
have_xlrd=0
xlrd_python=
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c "import xlrd" 2>/dev/null; then
        xlrd_python=$candidate
        have_xlrd=1
        break
    fi
done
if [[ $have_xlrd -eq 0 ]]; then
    echo "legacy_lo_import: python3-xlrd is not installed; the .xls values are not checked against it"
fi

xlrd_values() {
    "$xlrd_python" - "$1" <<'PY'
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
def col(n):
    s = ""
    n += 1
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s
out = []
for sheet in book.sheets():
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            key = "%s!%s%d" % (sheet.name, col(c), r + 1)
            if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                out.append("%s\tnumber\t%.15g" % (key, cell.value))
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                # As the dump writes a field: tabs and line breaks as spaces.
                text = cell.value.replace("\t", " ").replace("\n", " ").replace("\r", " ")
                out.append("%s\ttext\t%s" % (key, text))
            elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                out.append("%s\tbool\t%s" % (key, "TRUE" if cell.value else "FALSE"))
print("\n".join(sorted(out)))
PY
}

ours_values() {
    python3 -c '
import sys
out = []
for line in sys.stdin:
    f = line.rstrip("\n").split("\t")
    if len(f) >= 3 and f[1] in ("number", "text", "bool") and "!" in f[0]:
        out.append("\t".join([f[0], f[1], "%.15g" % float(f[2]) if f[1] == "number" else f[2]]))
print("\n".join(sorted(out)))
'
}

# Equal values, but for the further cells of an array formula's result:
# the import leaves them for the calculation, while the file keeps their
# saved values, which xlrd reads.
same_values() {
    python3 - "$1" "$2" "$3" <<'PY'
import re, sys
ours = {l.split("\t")[0]: l for l in open(sys.argv[1]).read().split("\n") if l}
theirs = {l.split("\t")[0]: l for l in open(sys.argv[2]).read().split("\n") if l}
def cell(k):
    m = re.match(r"(.*)!([A-Z]+)([0-9]+)$", k)
    return (m.group(1), m.group(2), int(m.group(3))) if m else None
formulas = []
for line in open(sys.argv[3]).read().split("\n"):
    f = line.split("\t")
    if len(f) >= 4 and f[3] and cell(f[0]):
        formulas.append(cell(f[0]))
bad = []
for k in sorted(set(ours) | set(theirs)):
    if ours.get(k) == theirs.get(k):
        continue
    c = cell(k)
    if k not in ours and c and any(f[0] == c[0] and f[2] < c[2] and
                                   (f[1] == c[1] or f[2] == c[2]) for f in formulas):
        continue
    bad.append("-%s\n+%s" % (ours.get(k), theirs.get(k)))
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
}

xls_peers=(calc gnumeric)
mkdir -p "$work/xls-gnumeric"
for ours in "${files[@]}"; do
    ssconvert "$ours" "$work/xls-gnumeric/$(basename "$ours" .xlsx).xls" >>"$work/ssconvert.log" 2>&1
done

for peer in "${xls_peers[@]}"; do
    for ours in "${files[@]}"; do
        name=$(basename "$ours" .xlsx)
        theirs=$work/xls/$name.xls
        [[ $peer == gnumeric ]] && theirs=$work/xls-gnumeric/$name.xls
        if [[ ! -f $theirs ]]; then
            echo "legacy_lo_import: $peer did not convert $name to .xls" >&2
            exit 1
        fi
        if ! "$dump" "$ours" | xls_lines >"$work/a.txt"; then exit 2; fi
        if ! "$dump" "$theirs" >"$work/xls.txt"; then
            echo "legacy_lo_import: the .xls $peer wrote from $name does not import" >&2
            exit 1
        fi
        peer_texts "$peer" <"$work/xls.txt" | xls_lines >"$work/b.txt"
        if ! same_xls "$work/a.txt" "$work/b.txt" >"$work/diff.txt"; then
            echo "legacy_lo_import: $name differs in the .xls $peer wrote:" >&2
            head -n 30 "$work/diff.txt" >&2
            exit 1
        fi
        if [[ $have_xlrd -eq 1 ]]; then
            xlrd_values "$theirs" >"$work/x.txt"
            ours_values <"$work/xls.txt" >"$work/o.txt"
            if ! same_values "$work/o.txt" "$work/x.txt" "$work/xls.txt" >"$work/diff.txt"; then
                echo "legacy_lo_import: xlrd reads $name.xls differently:" >&2
                head -n 30 "$work/diff.txt" >&2
                exit 1
            fi
        fi
        echo "legacy_lo_import: $peer/$name.xls matches"
        checked=$((checked + 1))
    done
done

# ---- XLSB written by us, read by Calc ----
# The XLSB workbooks written by xlsb_samples (the tests' record writer) are
# converted to xlsx by Calc; our import of each .xlsb must read what Calc
# read: the same values and merges, compared as the .ods files are.
samples=$build/formats/xlsb_samples
if [[ ! -x $samples ]]; then
    echo "legacy_lo_import: $samples is not built" >&2
    exit 2
fi
mkdir -p "$work/xlsb" "$work/xlsb-calc"
mapfile -t xlsb_files < <("$samples" "$work/xlsb" | sed "s|^|$work/xlsb/|")
if [[ ${#xlsb_files[@]} -eq 0 ]]; then
    echo "legacy_lo_import: the XLSB samples could not be written" >&2
    exit 2
fi
calc_convert xlsx "$work/xlsb-calc" "${xlsb_files[@]}"
for ours in "${xlsb_files[@]}"; do
    name=$(basename "$ours" .xlsb)
    theirs=$work/xlsb-calc/$name.xlsx
    if [[ ! -f $theirs ]]; then
        echo "legacy_lo_import: calc did not convert $name.xlsb" >&2
        exit 1
    fi
    if ! "$dump" "$ours" | normalize >"$work/a.txt"; then
        echo "legacy_lo_import: $name.xlsb does not import" >&2
        exit 1
    fi
    if ! "$dump" "$theirs" | normalize >"$work/b.txt"; then exit 2; fi
    if ! same_cells "$work/a.txt" "$work/b.txt" >"$work/diff.txt"; then
        echo "legacy_lo_import: Calc reads $name.xlsb differently:" >&2
        head -n 30 "$work/diff.txt" >&2
        exit 1
    fi
    echo "legacy_lo_import: calc/$name.xlsb matches"
    checked=$((checked + 1))
done
echo "legacy_lo_import: $checked files match"
