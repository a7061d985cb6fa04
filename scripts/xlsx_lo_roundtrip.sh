#!/usr/bin/env bash
# Checks that LibreOffice Calc opens the packages Tessary writes and finds in
# them what Tessary wrote: the generated workbook set (the files whose
# functions Calc 7.4 knows) is converted to xlsx by Calc in one headless call
# with a private profile, and xlsx_dump of each converted file is compared
# with xlsx_dump of ours: cell values (numbers to 15 significant digits),
# formula texts, merged ranges, defined names, note texts, the anchor cells of
# pictures, the texts of shapes, the kinds and series references of charts
# and the definitions of pivot tables (source, fields, layout and options).
# Stops at the first difference.
#
#   scripts/xlsx_lo_roundtrip.sh [BUILD_DIR] [--commands]   (default: build)
#
# With --commands the command-made set (command_workbooks) is converted and
# compared too, its style, row and column lines included (cell looks, sizes
# and hidden lines); the generated set is compared without those lines. The
# command-made set holds a macro-enabled workbook with a recorded macro (its
# definition travels in hidden names, compared as names) and a pivot table
# with a field grouped by months.
#
# Installs libreoffice-calc-nogui (without recommended packages) when Calc is
# missing. Exit 0 when every file matches, 1 at the first difference, 2 when
# the check cannot run.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
with_commands=0
[[ ${2:-} == --commands ]] && with_commands=1
dump=$build/formats/xlsx_dump
if [[ ! -x $dump ]]; then
    echo "xlsx_lo_roundtrip: $dump is not built" >&2
    exit 2
fi

source scripts/calc_peer.sh
ensure_calc xlsx_lo_roundtrip

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ours" "$work/calc"

files=()
while IFS=$'\t' read -r kind name; do
    [[ $kind == calc ]] && files+=("$work/ours/$name")
done < <("$dump" --generate "$work/ours" 2>/dev/null) || true
styled=()
if [[ $with_commands -eq 1 ]]; then
    while IFS=$'\t' read -r kind name; do
        if [[ $kind == calc ]]; then files+=("$work/ours/$name") && styled+=("$name"); fi
    done < <("$build/formats/command_workbooks" "$work/ours") || {
        echo "xlsx_lo_roundtrip: a command-made workbook could not be built" >&2
        exit 2
    }
fi
if [[ ${#files[@]} -eq 0 ]]; then
    echo "xlsx_lo_roundtrip: the generated set could not be written" >&2
    "$dump" --generate "$work/ours" >/dev/null
    exit 2
fi

if ! soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
    --convert-to xlsx --outdir "$work/calc" "${files[@]}" \
    >"$work/soffice.log" 2>&1; then
    cat "$work/soffice.log" >&2
    echo "xlsx_lo_roundtrip: the conversion failed" >&2
    exit 2
fi

# The lines compared: non-empty cells with numbers to 15 significant digits,
# merges and names. Calc has no constant booleans or error values: it writes
# them as the formulas TRUE(), FALSE() and #N/A (…), which count as constants.
# Calc also writes names in its own order, so the lines are compared sorted.
# The style, row and column lines of the command-made set are compared as far
# as Calc keeps them (see below).
normalize() {
    python3 -c '
import sys
styled = sys.argv[1] == "1"
import colorsys, re, zipfile

def theme_colors(path):
    # The twelve colours of the theme part, by the index cells use.
    try:
        with zipfile.ZipFile(path) as z:
            names = [n for n in z.namelist() if n.startswith("xl/theme/") and n.endswith(".xml")]
            if not names:
                return []
            xml = z.read(sorted(names)[0]).decode("utf-8", "replace")
    except (OSError, zipfile.BadZipFile):
        return []
    scheme = re.search(r"<a:clrScheme.*?</a:clrScheme>", xml, re.S)
    if not scheme:
        return []
    found = {}
    for tag in ("dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4",
                "accent5", "accent6", "hlink", "folHlink"):
        m = re.search(r"<a:%s>.*?(?:val|lastClr)=.([0-9A-Fa-f]{6})" % tag, scheme.group(0), re.S)
        if m:
            found[tag] = m.group(1).upper()
    order = ("lt1", "dk1", "lt2", "dk2", "accent1", "accent2", "accent3", "accent4",
             "accent5", "accent6", "hlink", "folHlink")
    return [found.get(t) for t in order]

themes = theme_colors(sys.argv[2]) if len(sys.argv) > 2 else []

def resolve_theme(m):
    # A theme colour with its tint, as the RGB a reader shows (Calc keeps
    # only that).
    index, tint = int(m.group(1)), int(m.group(2)) / 1000.0
    if index >= len(themes) or not themes[index]:
        return m.group(0)
    rgb = [int(themes[index][i:i + 2], 16) / 255 for i in (0, 2, 4)]
    h, l, s = colorsys.rgb_to_hls(*rgb)
    l = l * (1 - tint) + tint if tint > 0 else l * (1 + tint)
    return "#%02X%02X%02X" % tuple(round(x * 255) for x in colorsys.hls_to_rgb(h, l, s))

def same_format(code):
    # One spelling for literal text: Calc writes "$" as \$ and ", " as
    # \,\ (a backslash and the character); quoted runs become escaped
    # characters, and characters that are literal wherever they stand lose
    # their escape.
    quote, bs = chr(34), chr(92)
    out, i = [], 0
    while i < len(code):
        c = code[i]
        if c == quote:
            j = code.find(quote, i + 1)
            j = len(code) if j < 0 else j
            out.extend(bs + ch for ch in code[i + 1:j])
            i = j + 1
        elif c == bs and i + 1 < len(code):
            out.append(code[i:i + 2])
            i += 2
        elif c == "[":
            j = code.find("]", i)
            j = len(code) - 1 if j < 0 else j
            out.append(code[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(x[1] if len(x) == 2 and x[0] == bs and x[1] in " $-,€():+" else x
                   for x in out)

def cell_at(a1):
    m = re.match(r"^([A-Z]+)(\d+)$", a1)
    col = 0
    for ch in m.group(1):
        col = col * 26 + ord(ch) - 64
    return int(m.group(2)), col

# Calc computes the report of a pivot table into its cells when it opens the
# file, in its own cell looks; the engine of Tessary does that after the open.
# The cells inside a pivot table range, and their styles, are left out of the
# comparison.
lines = sys.stdin.readlines()
reports = []
for line in lines:
    f = line.rstrip("\n").split("\t")
    if f[0] == "pivot" and len(f) > 4 and f[4] != "-":
        corners = [cell_at(x) for x in f[4].split(":")]
        reports.append((f[1].rsplit("!", 1)[0], corners[0], corners[-1]))

def in_report(ref):
    sheet, _, a1 = ref.rpartition("!")
    if not re.match(r"^[A-Z]+\d+$", a1):
        return False
    row, col = cell_at(a1)
    return any(s == sheet and a[0] <= row <= b[0] and a[1] <= col <= b[1] for s, a, b in reports)

out = []
for line in lines:
    f = line.rstrip("\n").split("\t")
    if len(f) >= 4 and f[0] not in ("style", "pivot", "chart", "shape", "picture", "comment") \
            and in_report(f[0]):
        continue
    if f[0] == "style" and len(f) >= 2 and in_report(f[1]):
        continue
    if f[0] in ("style", "row", "col"):
        if not styled:
            continue
        if f[0] in ("row", "col") and len(f) >= 4:
            # Calc keeps sizes in whole twips (1/15 px) and writes a width
            # for every hidden column; a hidden line shows no size.
            if f[3] == "hidden":
                f[2] = ""
            elif f[2] != "default":
                f[2] = "%.3f" % (round(float(f[2]) * 15) / 15)
        if f[0] == "style":
            f = [re.sub(r"theme(\d+)([+-]\d+)", resolve_theme, x) for x in f]
            # Calc has no accounting underlines: it writes them plain.
            f = [x.replace("SingleAccounting", "Single").replace("DoubleAccounting", "Double")
                 for x in f]
            for i, x in enumerate(f):
                if x.startswith("font ") and x.endswith(" #000000"):
                    # Calc writes the automatic font colour as black.
                    f[i] = x[:-len("#000000")] + "auto"
                if x.startswith("format "):
                    f[i] = "format " + same_format(x[7:])
                elif x.startswith("align ") and not x.endswith(" rotation 0"):
                    # Calc writes the side a rotated text leans to where the
                    # cell keeps General.
                    a = x.split(" ")
                    if a[1] in ("Left", "Right"):
                        a[1] = "General"
                    f[i] = " ".join(a)
        out.append("\t".join(f))
    elif f[0] in ("merge", "name"):
        out.append("\t".join(f))
    elif f[0] == "comment":
        out.append("\t".join(f[:3]))
    elif f[0] == "picture":
        # Its anchor cell.
        out.append("\t".join(f[:2]))
    elif f[0] == "shape":
        # Its sheet and text: a text box may come back as another shape kind.
        out.append("\t".join([f[0], f[1].rsplit("!", 1)[0], f[4] if len(f) > 4 else ""]))
    elif f[0] == "chart":
        # Its kind and the references of its series.
        out.append("\t".join([f[0]] + f[2:]))
    elif f[0] == "pivot":
        # The whole definition; Calc gives a value field without a format
        # of its own its custom format General.
        out.append("\t".join(re.sub(r"^(value .*),General$", r"\1,-", x) for x in f))
    elif f[0] != "note" and len(f) >= 4 and f[1] != "empty":
        if f[1] == "number":
            f[2] = "%.15g" % float(f[2])
        if (f[1] == "bool" and f[3] in ("TRUE()", "FALSE()")) or (f[1] == "error" and f[3] == f[2]):
            f[3] = ""
        out.append("\t".join(f))
print("\n".join(sorted(out)))
' "$@"
}

# same_dumps OURS CALC MESSAGE: whether a.txt and b.txt agree; else MESSAGE
# and the first lines of their difference (labelled OURS and CALC) on
# standard error.
same_dumps() {
    diff -u --label "$1" --label "$2" "$work/a.txt" "$work/b.txt" >"$work/diff.txt" && return 0
    echo "$3" >&2
    head -n "${LO_DIFF_LINES:-30}" "$work/diff.txt" >&2
    return 1
}

for ours in "${files[@]}"; do
    name=$(basename "$ours")
    # Calc writes every converted file as .xlsx (a macro-enabled one too).
    theirs=$work/calc/${name%.*}.xlsx
    if [[ ! -f $theirs ]]; then
        echo "xlsx_lo_roundtrip: Calc did not convert $name" >&2
        cat "$work/soffice.log" >&2
        exit 1
    fi
    keep=0
    for s in "${styled[@]}"; do [[ $s == "$name" ]] && keep=1; done
    if ! "$dump" "$ours" | normalize $keep "$ours" >"$work/a.txt"; then exit 2; fi
    if ! "$dump" "$theirs" | normalize $keep "$theirs" >"$work/b.txt"; then
        echo "xlsx_lo_roundtrip: the file Calc wrote from $name does not read" >&2
        exit 1
    fi
    same_dumps "ours/$name" "calc/$name" "xlsx_lo_roundtrip: $name differs after Calc's round trip:" ||
        exit 1
    echo "xlsx_lo_roundtrip: $name matches"
done

# Text to Columns against Calc's import of the same lines as delimited text
# (comma and semicolon, the double quote around text, special numbers such
# as dates and percentages detected): the same cells, types and values.
if [[ $with_commands -eq 1 && -f $work/ours/text_to_columns.csv ]]; then
    mkdir -p "$work/csv"
    if ! soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
        --infilter="CSV:44/59,34,76,1,,1033,false,true,false,false,true" \
        --convert-to xlsx --outdir "$work/csv" "$work/ours/text_to_columns.csv" \
        >"$work/soffice.log" 2>&1 || [[ ! -f $work/csv/text_to_columns.xlsx ]]; then
        cat "$work/soffice.log" >&2
        echo "xlsx_lo_roundtrip: Calc could not import text_to_columns.csv" >&2
        exit 2
    fi
    # Calc names the sheet after the file: cells are compared by address.
    "$dump" "$work/ours/text_to_columns.xlsx" | sed -E 's/^[^!\t]*!//' | normalize 0 \
        >"$work/a.txt" || exit 2
    "$dump" "$work/csv/text_to_columns.xlsx" | sed -E 's/^[^!\t]*!//' | normalize 0 \
        >"$work/b.txt" || exit 1
    same_dumps "ours/text_to_columns.xlsx" "calc/text_to_columns.csv" \
        "xlsx_lo_roundtrip: Text to Columns differs from Calc's import of the lines:" || exit 1
    echo "xlsx_lo_roundtrip: Text to Columns matches Calc's import of the same lines"
fi
# The names workbook computed by Calc itself: its formulas' results taken
# out and Calc set to recalculate on load, the values it computes through
# the names (from labels, a sheet's own Tax over the workbook's, a relative
# name) and the AutoSum totals must be ours, and its names the same.
if [[ $with_commands -eq 1 && -f $work/ours/names_commands.xlsx ]]; then
    mkdir -p "$work/recalc/in" "$work/recalc/out"
    write_recalc_profile "$work/recalc/profile"
    strip_formula_values "$work/ours/names_commands.xlsx" "$work/recalc/in/names_commands.xlsx" ||
        exit 2
    if ! soffice -env:UserInstallation="file://$work/recalc/profile" --headless --norestore \
        --convert-to xlsx --outdir "$work/recalc/out" "$work/recalc/in/names_commands.xlsx" \
        >"$work/soffice.log" 2>&1 || [[ ! -f $work/recalc/out/names_commands.xlsx ]]; then
        cat "$work/soffice.log" >&2
        echo "xlsx_lo_roundtrip: Calc could not recalculate names_commands.xlsx" >&2
        exit 2
    fi
    "$dump" "$work/ours/names_commands.xlsx" | normalize 0 >"$work/a.txt" || exit 2
    "$dump" "$work/recalc/out/names_commands.xlsx" | normalize 0 >"$work/b.txt" || exit 1
    same_dumps "ours/names_commands.xlsx" "calc/recalculated" \
        "xlsx_lo_roundtrip: Calc computes names_commands.xlsx otherwise:" || exit 1
    echo "xlsx_lo_roundtrip: Calc computes the names workbook's values as we do"
fi
# The data table against Calc's own substitution: the same model, inputs and
# row and column values in a flat ODS file with MULTIPLE.OPERATIONS in place
# of the static results and no cached values, converted headless; the
# results must agree to 15 significant digits.
if [[ $with_commands -eq 1 && -f $work/ours/data_table_commands.xlsx ]]; then
    mkdir -p "$work/mo"
    "$dump" "$work/ours/data_table_commands.xlsx" >"$work/dt.txt" || exit 2
    if ! python3 - "$work/dt.txt" "$work/mo/data_table.fods" <<'PY'; then
import re, sys
from xml.sax.saxutils import escape

cells = {}
for line in open(sys.argv[1], encoding="utf-8"):
    f = line.rstrip("\n").split("\t")
    if len(f) >= 4 and "!" in f[0] and f[1] in ("number", "text"):
        cells[f[0].rsplit("!", 1)[1]] = (f[1], f[2], f[3])

def col_of(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n

def letters(n):
    s = ""
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s

ref = re.compile(r"(?<![A-Za-z_.$])(\$?[A-Z]{1,3}\$?\d+)(?::(\$?[A-Z]{1,3}\$?\d+))?(?![\w(])")

def open_formula(text):
    body = ref.sub(lambda m: "[." + m.group(1) + (":." + m.group(2) if m.group(2) else "") + "]",
                   text.lstrip("="))
    return "of:=" + body.replace(",", ";")

grid = {}
for a1, (kind, value, formula) in cells.items():
    m = re.match(r"^([A-Z]+)(\d+)$", a1)
    r, c = int(m.group(2)), col_of(m.group(1))
    inside = 2 <= r <= 21 and col_of("F") <= c <= col_of("Y")
    if inside:
        continue
    if formula and formula != "-":
        grid[(r, c)] = '<table:table-cell table:formula="%s"/>' % escape(open_formula(formula), {'"': "&quot;"})
    elif kind == "number":
        grid[(r, c)] = '<table:table-cell office:value-type="float" office:value="%s"/>' % value
for r in range(2, 22):
    for c in range(col_of("F"), col_of("Y") + 1):
        x = letters(c)
        grid[(r, c)] = ('<table:table-cell table:formula="of:=MULTIPLE.OPERATIONS([.$E$1];'
                        '[.$B$1];[.%s$1];[.$B$2];[.$E%d])"/>' % (x, r))
rows = []
for r in range(1, 25):
    row = [grid.get((r, c), "<table:table-cell/>") for c in range(1, col_of("Y") + 1)]
    rows.append("<table:table-row>" + "".join(row) + "</table:table-row>")
open(sys.argv[2], "w", encoding="utf-8").write(
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" '
    'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
    '<office:body><office:spreadsheet><table:table table:name="Sheet1">'
    + "".join(rows) + "</table:table></office:spreadsheet></office:body></office:document>\n")
PY
        echo "xlsx_lo_roundtrip: the flat ODS file of the data table could not be written" >&2
        exit 2
    fi
    if ! soffice -env:UserInstallation="file://$work/profile" --headless --norestore \
        --convert-to xlsx --outdir "$work/mo" "$work/mo/data_table.fods" \
        >"$work/soffice.log" 2>&1 || [[ ! -f $work/mo/data_table.xlsx ]]; then
        cat "$work/soffice.log" >&2
        echo "xlsx_lo_roundtrip: Calc could not convert the data table's flat ODS file" >&2
        exit 2
    fi
    # Calc writes numbers to 15 significant digits, rounding a full double
    # of ours either way at the last one: agreement is within one unit of
    # the 15th digit.
    "$dump" "$work/ours/data_table_commands.xlsx" >"$work/a.txt" || exit 2
    "$dump" "$work/mo/data_table.xlsx" >"$work/b.txt" || exit 1
    if ! python3 - "$work/a.txt" "$work/b.txt" <<'PY'; then
import re, sys

def results(path):
    out = {}
    for line in open(path, encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        m = re.match(r"^[^!]*!([A-Z]+)(\d+)$", f[0])
        if not m or len(f) < 3:
            continue
        col = 0
        for ch in m.group(1):
            col = col * 26 + ord(ch) - 64
        if 2 <= int(m.group(2)) <= 21 and 6 <= col <= 25:
            out[f[0].rsplit("!", 1)[1]] = (f[1], f[2])
    return out

ours, calc = results(sys.argv[1]), results(sys.argv[2])
bad = []
if len(ours) != 400:
    bad.append("ours: %d results, not 400" % len(ours))
for cell, (kind, value) in sorted(ours.items()):
    theirs = calc.get(cell)
    if theirs is None or theirs[0] != kind or kind != "number":
        bad.append("%s: ours %s %s, Calc %s" % (cell, kind, value, theirs))
        continue
    a, b = float(value), float(theirs[1])
    if abs(a - b) > 1e-14 * max(abs(a), abs(b)):
        bad.append("%s: ours %.17g, Calc %.17g" % (cell, a, b))
for line in bad[:30]:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
        echo "xlsx_lo_roundtrip: the data table differs from Calc's MULTIPLE.OPERATIONS" >&2
        exit 1
    fi
    echo "xlsx_lo_roundtrip: the data table matches Calc's MULTIPLE.OPERATIONS"
fi
echo "xlsx_lo_roundtrip: ${#files[@]} files match"
