#!/usr/bin/env python3
"""scripts/peers_workloads.py — the workbooks and the comparison of
scripts/peers.sh.

  peers_workloads.py generate DIR SCALE VALUES_SCALE [NAMES]
      writes chain.xlsx, grid.xlsx, values.xlsx, fanout.xlsx, sumifs.xlsx
      and wrapped.xlsx (or those of the comma-separated NAMES) into DIR (deterministic: the same bytes for the same scales), formulas
      without cached results so that every program computes them; prints one
      line per file: name, stored cells, formula cells.
  peers_workloads.py compare WANT.csv GOT.csv NAME
      compares every cell of GOT (a peer's CSV) with WANT (Tessary's):
      numbers to a relative 1e-9 (absolute 1e-9 near zero), anything else
      as text; prints the first differing cells by address and a count.
      Exit 0 when all agree, 1 otherwise.

The shapes follow the calculation benchmarks' workbooks (bench/
calc_workbooks.h, bench/calc_criteria_bench.cpp): a chain down one column,
a grid of formulas reading their neighbours, the SUMIFS grid over 100,000
rows of key, number and date.
"""
import csv
import math
import sys
import zipfile
from xml.sax.saxutils import escape

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>"""

ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets>
<calcPr calcId="191029" fullCalcOnLoad="1"/>
</workbook>"""

WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>"""

STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>
<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>
<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>
</styleSheet>"""

SHEET_HEAD = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
              '<sheetData>')
SHEET_TAIL = '</sheetData></worksheet>'

# The styles of the wrapped texts: style 1 wraps and aligns to the top.
WRAP_STYLES = STYLES.replace(
    '<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>',
    '<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
    '<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1">'
    '<alignment wrapText="1" vertical="top"/></xf></cellXfs>')


def column_name(c):
    name = ""
    c += 1
    while c:
        c, rem = divmod(c - 1, 26)
        name = chr(ord('A') + rem) + name
    return name


def entry(name):
    """A package part dated 1980-01-01, so that the same workbook makes the
    same bytes whenever it is written."""
    info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    # The fastest level: the sheets of a million rows are written in seconds
    # (the attribute's name changed in Python 3.13).
    for attribute in ("compress_level", "_compresslevel"):
        if hasattr(zipfile.ZipInfo, attribute):
            setattr(info, attribute, 1)
            break
    return info


class Book:
    """One sheet written row by row. A cell is a number (int or float), a
    text (str: shared), or a formula (Formula)."""

    def __init__(self, path, styles=STYLES, columns=""):
        """columns: the sheet's <cols> element, if any; styles: the styles
        part."""
        self.zip = zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1)
        self.sheet = self.zip.open(entry("xl/worksheets/sheet1.xml"), "w", force_zip64=True)
        head = SHEET_HEAD.replace("<sheetData>", columns + "<sheetData>")
        self.buffer = [head]
        self.size = len(head)
        self.styles = styles
        self.strings = {}
        self.string_list = []
        self.cells = 0
        self.formulas = 0
        self.columns = [column_name(c) for c in range(64)]

    def _put(self, text):
        self.buffer.append(text)
        self.size += len(text)
        if self.size > 1 << 20:
            self.sheet.write("".join(self.buffer).encode("utf-8"))
            self.buffer = []
            self.size = 0

    def row(self, r, cells, style=0, height=None):
        """Row r (1-based); cells: (column index, value) pairs, all of
        `style`; `height`: the row's stated height in points, if any."""
        parts = ['<row r="%d"%s>' % (r, ' ht="%s" customHeight="1"' % height if height else "")]
        cell_style = ' s="%d"' % style if style else ""
        for c, v in cells:
            ref = self.columns[c] + str(r)
            self.cells += 1
            if isinstance(v, Formula):
                self.formulas += 1
                parts.append('<c r="%s"><f>%s</f></c>' % (ref, escape(v.text)))
            elif isinstance(v, str):
                index = self.strings.get(v)
                if index is None:
                    index = len(self.string_list)
                    self.strings[v] = index
                    self.string_list.append(v)
                parts.append('<c r="%s"%s t="s"><v>%d</v></c>' % (ref, cell_style, index))
            else:
                parts.append('<c r="%s"><v>%s</v></c>' % (ref, repr(v)))
        parts.append('</row>')
        self._put("".join(parts))

    def close(self):
        self._put(SHEET_TAIL)
        self.sheet.write("".join(self.buffer).encode("utf-8"))
        self.sheet.close()
        with self.zip.open(entry("xl/sharedStrings.xml"), "w", force_zip64=True) as out:
            out.write(('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                       '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                       'count="%d" uniqueCount="%d">' % (len(self.string_list),
                                                         len(self.string_list))).encode())
            chunk = []
            for s in self.string_list:
                chunk.append("<si><t>%s</t></si>" % escape(s))
                if len(chunk) >= 65536:
                    out.write("".join(chunk).encode("utf-8"))
                    chunk = []
            out.write(("".join(chunk) + "</sst>").encode("utf-8"))
        for name, text in (("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", ROOT_RELS),
                           ("xl/workbook.xml", WORKBOOK),
                           ("xl/_rels/workbook.xml.rels", WORKBOOK_RELS),
                           ("xl/styles.xml", self.styles)):
            self.zip.writestr(entry(name), text)
        self.zip.close()


class Formula:
    __slots__ = ("text",)

    def __init__(self, text):
        self.text = text


def scaled(n, scale):
    return max(2, int(round(n * scale)))


def chain(path, scale):
    """A1 = 1 and A(n) = A(n-1)+1: 1,000,000 formulas in one chain."""
    rows = scaled(1_000_001, scale)
    book = Book(path)
    book.row(1, [(0, 1)])
    for r in range(2, rows + 1):
        book.row(r, [(0, Formula("A%d+1" % (r - 1)))])
    book.close()
    return book


def grid(path, scale):
    """100,000 rows of 8 cells: three inputs in A:C and five formulas in
    D:H reading windows of their neighbours, the row above included: 800,000
    cells, 500,000 of them formulas."""
    rows = scaled(100_000, scale)
    book = Book(path)
    for r in range(1, rows + 1):
        up = r - 1 if r > 1 else r
        book.row(r, [
            (0, r % 7),
            (1, (r * 3) % 11),
            (2, r * 0.5),
            (3, Formula("SUM(A%d:C%d)" % (r, r))),
            (4, Formula("D%d*2-B%d" % (r, r))),
            (5, Formula("SUM(D%d:E%d)/2" % (up, r))),
            (6, Formula("AVERAGE(A%d:F%d)" % (r, r))),
            (7, Formula("MAX(E%d,F%d)-MIN(A%d:C%d)+G%d" % (r, r, r, r, up) if r > 1 else
                        "MAX(E1,F1)-MIN(A1:C1)")),
        ])
    book.close()
    return book


def values(path, scale):
    """10,000,000 values in rows of 10: numbers in even columns, texts in
    odd ones drawn from 2,000,000 distinct."""
    rows = scaled(1_000_000, scale)
    distinct = scaled(2_000_000, scale)
    book = Book(path)
    for r in range(1, rows + 1):
        cells = []
        base = (r - 1) * 5
        for c in range(10):
            if c % 2 == 0:
                cells.append((c, (r * 7 + c * 13) % 100_003 / 8))
            else:
                k = (base + c // 2) * 7_919 % distinct
                cells.append((c, "t%07d" % k))
        book.row(r, cells)
    book.close()
    return book


def fanout(path, scale):
    """A1 the one input, A2:A1000000 numbers, B1:B1000000 formulas each
    reading A1 (and its own row): 2,000,000 cells, 1,000,000 readers of A1."""
    rows = scaled(1_000_000, scale)
    book = Book(path)
    for r in range(1, rows + 1):
        book.row(r, [(0, 3 if r == 1 else r % 1000), (1, Formula("$A$1*2+A%d" % r))])
    book.close()
    return book


def sumifs(path, scale):
    """100,000 rows of (text key from 1,000, number, date) in A:C; the first
    10,000 rows of G hold =SUMIFS(B:B,A:A,D{r},C:C,">="&E{r}) with a key and
    a date in D and E (bench/calc_criteria_bench.cpp's BM_SumifsGrid)."""
    rows = scaled(100_000, scale)
    formulas = scaled(10_000, scale)
    keys = ["key%d" % k for k in range(1000)]
    book = Book(path)
    for r in range(rows):
        cells = [(0, keys[(r * 13) % 1000]), (1, r % 97), (2, 40000 + r % 3650)]
        if r < formulas:
            row = r + 1
            cells += [(3, keys[(r * 31) % 1000]), (4, 40000 + (r * 17) % 3650),
                      (6, Formula('SUMIFS(B:B,A:A,D%d,C:C,">="&E%d)' % (row, row)))]
        book.row(r + 1, cells)
    book.close()
    return book


WORDS = ("the of and to in a is that for it as was with be by on not this are or from at "
         "which but have an they were there one all their been will would more when can who "
         "what about than into some could these time only other new first also after over "
         "such most many where much should because through world between October Wales "
         "measured workbook spreadsheet café Zürich naïve (1998) well-known e.g. WWII "
         "13.5%").split()


def wrapped(path, scale):
    """5,000 rows of 11 sentences of 100 to 400 characters each, wrapped in
    columns 40 wide, every 500th row of a stated height: 55,000 long texts
    whose rows the opening fits (bench/engine_open_bench.cpp's
    BM_OpenWrappedTexts)."""
    rows = scaled(5_000, scale)
    seed = 0x9E3779B97F4A7C15
    mask = (1 << 64) - 1

    def draw(bound):
        nonlocal seed
        seed = (seed * 6364136223846793005 + 1442695040888963407) & mask
        return (seed >> 33) % bound

    book = Book(path, WRAP_STYLES, '<cols><col min="1" max="11" width="40" customWidth="1"/></cols>')
    for r in range(1, rows + 1):
        cells = []
        for c in range(11):
            length = 100 + draw(301)
            words = []
            size = 0
            while size < length:
                word = WORDS[draw(len(WORDS))]
                size += len(word) + (1 if words else 0)
                words.append(word)
            cells.append((c, " ".join(words) + "."))
        book.row(r, cells, style=1, height=30 if r % 500 == 0 else None)
    book.close()
    return book


WORKLOADS = ["chain", "grid", "values", "fanout", "sumifs", "wrapped"]


def generate(directory, scale, values_scale, names):
    for name, make, s in (("chain", chain, scale), ("grid", grid, scale),
                          ("values", values, scale * values_scale), ("fanout", fanout, scale),
                          ("sumifs", sumifs, scale), ("wrapped", wrapped, scale)):
        if name not in names:
            continue
        book = make("%s/%s.xlsx" % (directory, name), s)
        print("%s\t%d\t%d" % (name, book.cells, book.formulas), flush=True)


def as_number(text):
    try:
        x = float(text)
    except ValueError:
        return None
    return x if math.isfinite(x) else None


def same(a, b):
    if a == b:
        return True
    x, y = as_number(a), as_number(b)
    if x is None or y is None:
        # TRUE/FALSE and error literals as the peers spell them.
        return a.strip().upper() == b.strip().upper()
    return abs(x - y) <= 1e-9 * max(1.0, abs(x), abs(y))


def read_rows(path):
    with open(path, newline="", encoding="utf-8", errors="replace") as f:
        for row in csv.reader(f):
            yield row


def compare(want_path, got_path, name):
    shown = 0
    differences = 0
    cells = 0
    want_rows = read_rows(want_path)
    got_rows = read_rows(got_path)
    r = 0
    while True:
        want = next(want_rows, None)
        got = next(got_rows, None)
        if want is None and got is None:
            break
        r += 1
        want = want or []
        got = got or []
        # A trailing empty field is a row one program wrote wider.
        while want and want[-1] == "":
            want.pop()
        while got and got[-1] == "":
            got.pop()
        for c in range(max(len(want), len(got))):
            a = want[c] if c < len(want) else ""
            b = got[c] if c < len(got) else ""
            cells += 1
            if same(a, b):
                continue
            differences += 1
            if shown < 10:
                print("  %s differs at %s%d: Tessary %r, %s %r" %
                      (name, column_name(c), r, a, name, b))
                shown += 1
    if differences:
        print("  %s: %d of %d cells differ" % (name, differences, cells))
        return 1
    return 0


def main(argv):
    if len(argv) in (5, 6) and argv[1] == "generate":
        names = argv[5].split(",") if len(argv) == 6 else WORKLOADS
        unknown = [n for n in names if n not in WORKLOADS]
        if unknown:
            print("no workload %s" % ", ".join(unknown), file=sys.stderr)
            return 2
        generate(argv[2], float(argv[3]), float(argv[4]), names)
        return 0
    if len(argv) == 5 and argv[1] == "compare":
        return compare(argv[2], argv[3], argv[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
