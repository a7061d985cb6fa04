#!/usr/bin/env bash
# Checks that LibreOffice Calc opens the packages Tessary writes and finds in
# them what Tessary wrote: the generated workbook set (the files whose
# functions Calc 7.4 knows) is converted to xlsx by Calc in one headless call
# with a private profile, and xlsx_dump of each converted file is compared
# with xlsx_dump of ours: cell values (numbers to 15 significant digits),
# formula texts, merged ranges, defined names, note texts, the anchor cells of
# pictures, the texts of shapes, the kinds and series references of charts
# and the definitions of pivot tables (source, fields with the order of their
# items, layout and options).
# Stops at the first difference.
#
#   scripts/xlsx_lo_roundtrip.sh [BUILD_DIR] [--commands]   (default: build)
#
# With --commands the command-made set (command_workbooks) is converted and
# compared too, its style, row and column lines included (cell looks, sizes
# and hidden lines); the generated set is compared without those lines. The
# command-made set holds a macro-enabled workbook with a recorded macro (its
# definition travels in hidden names, compared as names) and a pivot table
# with a field grouped by months. The files built below the set's comparison
# (whole lines, many arrays, notes as other programs write them) go through
# our open and save and Calc's open, each checked for what it must keep.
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
sys.path.insert(0, "scripts")
from minimal_xlsx import comment_texts
try:
    notes = comment_texts(sys.argv[2]) if len(sys.argv) > 2 else {}
except (OSError, KeyError, zipfile.BadZipFile, SyntaxError):
    notes = {}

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
        # The text the note shows to any reader, the line of its author
        # included: Calc keeps that line as text and drops the author.
        if len(f) > 2 and f[1] in notes:
            f[2] = notes[f[1]]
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
    calc_to_xlsx "$work/profile" "$work/mo" "$work/mo/data_table.fods" xlsx_lo_roundtrip \
        "the data table's flat ODS file" || exit 2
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
# Whole columns and rows, through our save and Calc's open. A file (as
# other programs write them) holds on sheet Columns the numbers 1 to 10 in
# B and 1 to 18 in C, a legacy array formula B:B*1+1 over all of column E
# (ref by its corners), MAX(K:K)-COUNT(K:K) in M1, and a merge, a
# validation and a conditional format over the whole columns G, H and I,
# and on sheet Rows the same over the whole rows 3, 5 and 7 (both in the
# column and row form, "G:G", "3:3"). Tessary opens it, which recalculates,
# =C:C*2 is typed in K1, where it spills over the whole column, and it is
# saved. Every cell-range attribute of our file must name its corners;
# Calc, opening our file without recalculating, must read both arrays with
# their formulas and blocks and a value in every row (E1, E11, E1048576;
# K1, K11, K1048576), and the merges and rules over the same cells; and
# Calc recalculating on load must compute M1 as we do (a column it read
# short, or the spill's formula lost, gives another count). Calc takes a
# minute or more to read each whole-column array.
if [[ $with_commands -eq 1 ]]; then
    whole=$work/whole
    mkdir -p "$whole/in" "$whole/ours" "$whole/never" "$whole/recalc"
    PYTHONPATH=scripts python3 - "$whole/in/whole_lines.xlsx" <<'PY' || exit 2
import sys
from minimal_xlsx import write_package

def sheet(rows, merge, validation, fmt):
    return ('<sheetData>%s</sheetData>'
            '<mergeCells count="1"><mergeCell ref="%s"/></mergeCells>'
            '<conditionalFormatting sqref="%s"><cfRule type="cellIs" dxfId="0" priority="1" '
            'operator="greaterThan"><formula>5</formula></cfRule></conditionalFormatting>'
            '<dataValidations count="1"><dataValidation type="whole" operator="greaterThan" '
            'allowBlank="1" sqref="%s"><formula1>0</formula1></dataValidation></dataValidations>'
            % (rows, merge, fmt, validation))

rows = ""
for r in range(1, 19):
    cells = '<c r="B%d"><v>%d</v></c>' % (r, r) if r <= 10 else ""
    cells += '<c r="C%d"><v>%d</v></c>' % (r, r)
    if r == 1:
        cells += ('<c r="E1"><f t="array" ref="E1:E1048576">B:B*1+1</f><v>2</v></c>'
                  '<c r="M1"><f>MAX(K:K)-COUNT(K:K)</f><v>0</v></c>')
    rows += '<row r="%d">%s</row>' % (r, cells)
write_package(sys.argv[1], [("Columns", sheet(rows, "G:G", "H:H", "I:I")),
                            ("Rows", sheet('<row r="1"><c r="A1"><v>1</v></c></row>', "3:3", "5:5",
                                           "7:7"))],
              dxfs="<dxf><font><b/></font></dxf>")
PY
    if ! "$build/formats/command_workbooks" --edit "$whole/in/whole_lines.xlsx" \
        "$whole/ours/whole_lines.xlsx" K1 '=C:C*2'; then
        echo "xlsx_lo_roundtrip: Tessary could not save the whole-line workbook" >&2
        exit 2
    fi
    write_recalc_profile "$whole/never/profile" never
    write_recalc_profile "$whole/recalc/profile"
    for mode in never recalc; do
        soffice -env:UserInstallation="file://$whole/$mode/profile" --headless --norestore \
            --convert-to xlsx --outdir "$whole/$mode" "$whole/ours/whole_lines.xlsx" \
            >"$whole/$mode/soffice.log" 2>&1 &
    done
    wait
    for mode in never recalc; do
        if [[ ! -f $whole/$mode/whole_lines.xlsx ]]; then
            cat "$whole/$mode/soffice.log" >&2
            echo "xlsx_lo_roundtrip: Calc could not convert the whole-line workbook" >&2
            exit 2
        fi
    done
    if ! PYTHONPATH=scripts python3 - "$whole/ours/whole_lines.xlsx" \
        "$whole/never/whole_lines.xlsx" "$whole/recalc/whole_lines.xlsx" <<'PY'; then
import re, sys
from minimal_xlsx import cell_xml as cell, sheet_parts as sheets

def corners(ref):
    # A range in the corners form: "G:G" is G1:G1048576, "3:3" A3:XFD3.
    a, _, b = ref.replace("$", "").partition(":")
    b = b or a
    if a.isalpha():
        return "%s1:%s1048576" % (a, b)
    if a.isdigit():
        return "A%s:XFD%s" % (a, b)
    return "%s:%s" % (a, b)

def refs(text, pattern):
    return sorted(" ".join(corners(r) for r in m.split()) for m in re.findall(pattern, text))

merge = r'<mergeCell ref="([^"]*)"'
fmt = r'<conditionalFormatting[^>]* sqref="([^"]*)"'
valid = r'<dataValidation [^>]*?sqref="([^"]*)"'
expected_rules = [{merge: ["G1:G1048576"], fmt: ["I1:I1048576"], valid: ["H1:H1048576"]},
                  {merge: ["A3:XFD3"], fmt: ["A7:XFD7"], valid: ["A5:XFD5"]}]
bad = []
ours, never, recalc = sheets(sys.argv[1]), sheets(sys.argv[2]), sheets(sys.argv[3])
for n, text in enumerate(ours):
    short = [v for v in re.findall(r'\b(?:ref|sqref)="([^"]*)"', text)
             if any(re.fullmatch(r"[A-Z]+:[A-Z]+|[0-9]+:[0-9]+", p) for p in v.split())]
    if short:
        bad.append("ours: sheet %d names cells by %s" % (n + 1, ", ".join(short)))
for label, got in (("ours", ours), ("Calc", never)):
    for n, want in enumerate(expected_rules):
        for pattern, ranges in want.items():
            if refs(got[n], pattern) != ranges:
                bad.append("%s: sheet %d has %s, not %s" % (label, n + 1, refs(got[n], pattern),
                                                           ranges))
arrays = {"E1": ("B:B*1+1", "E1:E1048576", "2"), "K1": ("C:C*2", "K1:K1048576", "2")}
for at, (formula, block, value) in arrays.items():
    got = cell(never[0], at) or ""
    m = re.search(r'<f[^>]*t="array"[^>]*ref="([^"]*)"[^>]*>([^<]*)</f><v>([^<]*)</v>', got)
    if not m or (corners(m.group(1)), m.group(2), m.group(3)) != (block, formula, value):
        bad.append("Calc reads %s as %s, not {=%s} over %s showing %s"
                   % (at, got, formula, block, value))
values = {"E11": "1", "E1048576": "1", "K11": "22", "K19": "0", "K1048576": "0"}
for label, got in (("Calc", never), ("Calc recalculating", recalc)):
    for at, value in values.items():
        if cell(got[0], at) != "<v>%s</v>" % value:
            bad.append("%s reads %s as %s, not %s" % (label, at, cell(got[0], at), value))
# 36 (K18) less the 1,048,576 values of column K.
m1 = re.search(r"<v>([^<]*)</v>", cell(recalc[0], "M1") or "")
if not m1 or float(m1.group(1)) != -1048540:
    bad.append("Calc recalculating computes M1 as %s, not -1048540" % (m1 and m1.group(1)))
for line in bad:
    print("xlsx_lo_roundtrip: " + line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
        echo "xlsx_lo_roundtrip: Calc reads the whole columns and rows of our save otherwise" >&2
        exit 1
    fi
    echo "xlsx_lo_roundtrip: Calc reads every row of whole-column arrays and the whole-line rules we save"
fi
# Arrays far down a sheet of many arrays, and autofilters, through our open,
# our save and Calc's. A file (as other programs write them) holds on sheet
# Arrays a hundred two-cell legacy arrays {=$A$1:$A$2*1} in rows 1 and 2,
# the numbers 1 to 200,000 in column A and one more such array at
# DZ200001:DZ200002, and on sheet Filtered a filter over A1:C6 with a
# criterion, without the hidden name some programs need to see it. A second
# file holds 1 to 10 in B and four legacy arrays {=B:B*1+k} over all of
# columns E to H; Tessary saves it with every array's cached value, then
# opens its own save. Tessary must read every array cell as the array's
# (COUNT over the arrays' columns counts them all, the arrays show no
# #SPILL!), in the files it opens, in its own save and in Calc's copy of it;
# our save must name each sheet's filter by its hidden name and Calc must
# read the filter back with its criterion.
if [[ $with_commands -eq 1 ]]; then
    many=$work/many
    mkdir -p "$many/in" "$many/ours" "$many/calc" "$many/back"
    PYTHONPATH=scripts python3 - "$many/in/many_arrays.xlsx" "$many/in/four_columns.xlsx" <<'PY' ||
import sys
from minimal_xlsx import write_package

def col(n):
    s = ""
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s

def array(at, ref, formula, value):
    return '<c r="%s"><f t="array" ref="%s">%s</f><v>%s</v></c>' % (at, ref, formula, value)

rows = []
for r in (1, 2):
    cells = '<c r="A%d"><v>%d</v></c>' % (r, r)
    for c in range(2, 102):
        cells += (array("%s1" % col(c), "%s1:%s2" % (col(c), col(c)), "$A$1:$A$2*1", 1)
                  if r == 1 else '<c r="%s2"><v>2</v></c>' % col(c))
    rows.append('<row r="%d">%s</row>' % (r, cells))
rows += ['<row r="%d"><c r="A%d"><v>%d</v></c></row>' % (r, r, r) for r in range(3, 200001)]
rows.append('<row r="200001">%s</row>' % array("DZ200001", "DZ200001:DZ200002", "$A$1:$A$2*1", 1))
rows.append('<row r="200002"><c r="DZ200002"><v>2</v></c></row>')
arrays = "<sheetData>%s</sheetData>" % "".join(rows)
filtered = ("<sheetData>%s</sheetData>" % "".join(
    '<row r="%d"><c r="A%d" t="inlineStr"><is><t>%s</t></is></c><c r="B%d"><v>%d</v></c></row>'
    % (r, r, "Region" if r == 1 else ("East", "West")[r % 2], r, r) for r in range(1, 7)) +
    '<autoFilter ref="A1:C6"><filterColumn colId="0"><filters><filter val="East"/></filters>'
    '</filterColumn></autoFilter>')
write_package(sys.argv[1], [("Arrays", arrays), ("Filtered", filtered)])
rows = []
for r in range(1, 11):
    cells = '<c r="A%d"><v>%d</v></c><c r="B%d"><v>%d</v></c>' % (r, r, r, r)
    if r == 1:
        cells += "".join(array("%s1" % c, "%s1:%s1048576" % (c, c), "B:B*1+%d" % k, 1 + k)
                         for k, c in enumerate("EFGH", 1))
    rows.append('<row r="%d">%s</row>' % (r, cells))
write_package(sys.argv[2], [("Columns", "<sheetData>%s</sheetData>" % "".join(rows))])
PY
        exit 2
    # Ours from the file, Calc's from ours (as cached), ours from Calc's;
    # and our own save of the whole-column arrays opened again.
    if ! "$build/formats/command_workbooks" --edit "$many/in/many_arrays.xlsx" \
        "$many/ours/many_arrays.xlsx" EA1 '=COUNT(DZ:DZ)' EB1 '=COUNT(B1:CW2)'; then
        echo "xlsx_lo_roundtrip: Tessary could not save the many-array workbook" >&2
        exit 2
    fi
    write_recalc_profile "$many/profile" never
    if ! soffice -env:UserInstallation="file://$many/profile" --headless --norestore \
        --convert-to xlsx --outdir "$many/calc" "$many/ours/many_arrays.xlsx" \
        >"$many/soffice.log" 2>&1 || [[ ! -f $many/calc/many_arrays.xlsx ]]; then
        cat "$many/soffice.log" >&2
        echo "xlsx_lo_roundtrip: Calc could not convert the many-array workbook" >&2
        exit 2
    fi
    if ! "$build/formats/command_workbooks" --edit "$many/calc/many_arrays.xlsx" \
        "$many/back/many_arrays.xlsx" EA1 '=COUNT(DZ:DZ)' EB1 '=COUNT(B1:CW2)' ||
        ! "$build/formats/command_workbooks" --edit "$many/in/four_columns.xlsx" \
            "$many/ours/four_columns.xlsx" ||
        ! "$build/formats/command_workbooks" --edit "$many/ours/four_columns.xlsx" \
            "$many/back/four_columns.xlsx" J1 '=COUNT(E:H)'; then
        echo "xlsx_lo_roundtrip: Tessary could not open and save a saved copy" >&2
        exit 2
    fi
    if ! PYTHONPATH=scripts python3 - "$many" <<'PY'; then
import re, sys, zipfile
from minimal_xlsx import cell_xml, sheet_parts

work = sys.argv[1]
bad = []

def expect(label, text, at, pattern):
    got = cell_xml(text, at)
    if got is None or not re.fullmatch(pattern, got):
        bad.append("%s reads %s as %s, not %s" % (label, at, got, pattern))

# Calc adds an attribute or two to an array's f.
array_cell = r'<f[^>]*? t="array" ref="%s">\$A\$1:\$A\$2\*1</f><v>1</v>'
for label, path in (("ours", "ours"), ("ours from Calc's", "back")):
    arrays, filtered = sheet_parts("%s/%s/many_arrays.xlsx" % (work, path))
    expect(label, arrays, "B1", array_cell % "B1:B2")
    expect(label, arrays, "DZ200001", array_cell % "DZ200001:DZ200002")
    expect(label, arrays, "DZ200002", "<v>2</v>")
    # Both cells of the last array, then the hundred arrays' 200 cells.
    expect(label, arrays, "EA1", "<f>COUNT\\(DZ:DZ\\)</f><v>2</v>")
    expect(label, arrays, "EB1", "<f>COUNT\\(B1:CW2\\)</f><v>200</v>")
    if not re.search(r'<autoFilter ref="A1:C6"><filterColumn colId="0"><filters>'
                     r'<filter val="East"/></filters></filterColumn></autoFilter>', filtered):
        bad.append("%s: the filter of sheet Filtered is not A1:C6 showing East" % label)
    with zipfile.ZipFile("%s/%s/many_arrays.xlsx" % (work, path)) as z:
        book = z.read("xl/workbook.xml").decode("utf-8")
    names = re.findall(r"<definedName [^>]*>[^<]*</definedName>", book)
    want = ['<definedName name="_xlnm._FilterDatabase" localSheetId="1" hidden="1">'
            "Filtered!$A$1:$C$6</definedName>"]
    if names != want:
        bad.append("%s names %s, not %s" % (label, names, want))
# Calc, showing the values our save caches, reads the arrays and the filter.
arrays, filtered = sheet_parts("%s/calc/many_arrays.xlsx" % work)
expect("Calc", arrays, "DZ200001", array_cell % "DZ200001:DZ200002")
expect("Calc", arrays, "DZ200002", "<v>2</v>")
if not re.search(r'<autoFilter ref="A1:C6"', filtered) or 'val="East"' not in filtered:
    bad.append("Calc does not read the filter of sheet Filtered with its criterion")
# Our own save of four whole-column arrays, opened again.
(columns,) = sheet_parts("%s/back/four_columns.xlsx" % work)
for at, k in (("E1", 1), ("H1", 4)):
    expect("ours reopened", columns, at,
           r'<f t="array" ref="%s1:%s1048576">B:B\*1\+%d</f><v>%d</v>' % (at[0], at[0], k, k + 1))
for at, value in (("E11", 1), ("E1000000", 1), ("H1048576", 4)):
    expect("ours reopened", columns, at, "<v>%d</v>" % value)
expect("ours reopened", columns, "J1", "<f>COUNT\\(E:H\\)</f><v>4194304</v>")
for line in bad:
    print("xlsx_lo_roundtrip: " + line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
        echo "xlsx_lo_roundtrip: arrays or filters differ after our save or Calc's" >&2
        exit 1
    fi
    echo "xlsx_lo_roundtrip: every array cell reads as its array, and filters reach Calc, in every copy"
fi
# Notes as other programs write them, through our open and save and Calc's
# open: a note by Ann whose text stands under a bold "Ann:" run, one by Ann
# of its text alone, and one by Carl whose text begins with another name.
# Each must show in our save and in Calc's copy of it the lines it showed in
# the file read, no author's line added where it had none.
if [[ $with_commands -eq 1 ]]; then
    notes=$work/notes
    mkdir -p "$notes/in" "$notes/ours" "$notes/calc"
    PYTHONPATH=scripts python3 - "$notes/in/notes_as_read.xlsx" <<'PY' || exit 2
import sys
from minimal_xlsx import write_package

def note(at, author, runs):
    return '<comment ref="%s" authorId="%d"><text>%s</text></comment>' % (at, author, runs)

row = "".join('<c r="%s1"><v>%d</v></c>' % (c, n) for n, c in enumerate("ABC", 1))
write_package(sys.argv[1], [("Notes", '<sheetData><row r="1">%s</row></sheetData>' % row)],
              comments={0: "<authors><author>Ann</author><author>Carl</author></authors>"
                           "<commentList>%s</commentList>" % "".join([
                               note("A1", 0, '<r><rPr><b/></rPr><t>Ann:</t></r>'
                                             '<r><t xml:space="preserve">\nwith a line</t></r>'),
                               note("B1", 0, "<r><t>Note text</t></r>"),
                               note("C1", 1, '<r><t xml:space="preserve">Bob:\nfrom Carl</t></r>'),
                           ])})
PY
    if ! "$build/formats/command_workbooks" --edit "$notes/in/notes_as_read.xlsx" \
        "$notes/ours/notes_as_read.xlsx"; then
        echo "xlsx_lo_roundtrip: Tessary could not save the notes workbook" >&2
        exit 2
    fi
    calc_to_xlsx "$work/profile" "$notes/calc" "$notes/ours/notes_as_read.xlsx" xlsx_lo_roundtrip \
        "the notes workbook" || exit 2
    if ! PYTHONPATH=scripts python3 - "$notes" <<'PY'; then
import sys
from minimal_xlsx import comment_texts

want = {"Notes!A1": "Ann: with a line", "Notes!B1": "Note text", "Notes!C1": "Bob: from Carl"}
bad = []
for label in ("in", "ours", "calc"):
    got = comment_texts("%s/%s/notes_as_read.xlsx" % (sys.argv[1], label))
    if got != want:
        bad.append("%s shows the notes %s, not %s" % (label, got, want))
for line in bad:
    print("xlsx_lo_roundtrip: " + line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
        echo "xlsx_lo_roundtrip: notes show other lines after our save or Calc's" >&2
        exit 1
    fi
    echo "xlsx_lo_roundtrip: notes show the lines they were read with, in our save and Calc's"
fi
echo "xlsx_lo_roundtrip: ${#files[@]} files match"
