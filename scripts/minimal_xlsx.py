"""The smallest xlsx package other programs write: a workbook part with its
sheets and defined names, one worksheet part per sheet, a styles part and the
relationships and content types that tie them. The round-trip checks build
their input files with it (scripts/xlsx_lo_roundtrip.sh).

    write_package(path, [(sheet_name, worksheet_inner_xml), ...],
                  defined_names="", dxfs="", comments={})

worksheet_inner_xml is what goes inside <worksheet> (sheetData first);
defined_names the <definedName> elements; dxfs the <dxf> elements of the
styles part; comments, by the sheet's 0-based position, what goes inside
the <comments> element of that sheet's notes part (authors, commentList).
"""
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
CT = "application/vnd.openxmlformats-officedocument.spreadsheetml."
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def write_package(path, sheets, defined_names="", dxfs="", comments=None):
    n = len(sheets)
    comments = comments or {}
    overrides = "".join(
        '<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="%sworksheet+xml"/>'
        % (i + 1, CT) for i in range(n))
    overrides += "".join(
        '<Override PartName="/xl/comments%d.xml" ContentType="%scomments+xml"/>'
        % (i + 1, CT) for i in sorted(comments))
    sheet_list = "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (name, i + 1, i + 1)
                         for i, (name, _) in enumerate(sheets))
    sheet_rels = "".join(
        '<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>'
        % (i + 1, REL, i + 1) for i in range(n))
    names = "<definedNames>%s</definedNames>" % defined_names if defined_names else ""
    dxf_list = '<dxfs count="%d">%s</dxfs>' % (dxfs.count("<dxf>"), dxfs) if dxfs else ""
    parts = {
        "[Content_Types].xml": HEAD +
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" '
        'ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="%ssheet.main+xml"/>%s'
        '<Override PartName="/xl/styles.xml" ContentType="%sstyles+xml"/></Types>'
        % (CT, overrides, CT),
        "_rels/.rels": HEAD +
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/>'
        '</Relationships>' % REL,
        "xl/workbook.xml": HEAD +
        '<workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets>%s</workbook>'
        % (MAIN, REL, sheet_list, names),
        "xl/_rels/workbook.xml.rels": HEAD +
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '%s<Relationship Id="rId%d" Type="%s/styles" Target="styles.xml"/></Relationships>'
        % (sheet_rels, n + 1, REL),
        "xl/styles.xml": HEAD +
        '<styleSheet xmlns="%s"><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font>'
        '</fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill>'
        '<patternFill patternType="gray125"/></fill></fills><borders count="1"><border/></borders>'
        '<cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="1"><xf xfId="0"/></cellXfs>'
        '%s</styleSheet>' % (MAIN, dxf_list),
    }
    for i, (_, inner) in enumerate(sheets):
        parts["xl/worksheets/sheet%d.xml" % (i + 1)] = (
            HEAD + '<worksheet xmlns="%s" xmlns:r="%s">%s</worksheet>' % (MAIN, REL, inner))
    for i, inner in comments.items():
        parts["xl/worksheets/_rels/sheet%d.xml.rels" % (i + 1)] = (
            HEAD +
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%s/comments" Target="../comments%d.xml"/>'
            '</Relationships>' % (REL, i + 1))
        parts["xl/comments%d.xml" % (i + 1)] = HEAD + '<comments xmlns="%s">%s</comments>' % (
            MAIN, inner)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)


def cell_xml(text, at):
    """The content of the c element at `at` in a worksheet's text: "" for an
    empty element, None when there is none."""
    import re
    m = re.search(r'<c r="%s"[^>]*?(?:/>|>(.*?)</c>)' % at, text)
    return (m.group(1) or "") if m else None


def sheet_parts(path):
    """The worksheet parts' texts, in part-name order."""
    import re
    with zipfile.ZipFile(path) as z:
        names = sorted((n for n in z.namelist() if re.match(r"xl/worksheets/sheet\d+\.xml$", n)),
                       key=lambda n: int(re.findall(r"\d+", n)[0]))
        return [z.read(n).decode("utf-8") for n in names]


def comment_texts(path):
    """The text every note shows in a package, by "Sheet!A1": the texts of
    its runs joined, as any reader shows it (line ends as spaces)."""
    import posixpath
    import re
    from xml.etree import ElementTree

    def rels(z, part):
        folder, name = posixpath.split(part)
        try:
            root = ElementTree.fromstring(z.read(posixpath.join(folder, "_rels", name + ".rels")))
        except KeyError:
            return {}
        return {r.get("Id"): (r.get("Type", ""), posixpath.normpath(
            posixpath.join(folder, r.get("Target", "")))) for r in root}

    out = {}
    ns = "{%s}" % MAIN
    with zipfile.ZipFile(path) as z:
        book = ElementTree.fromstring(z.read("xl/workbook.xml"))
        book_rels = rels(z, "xl/workbook.xml")
        for sheet in book.iter(ns + "sheet"):
            rid = sheet.get("{%s}id" % REL)
            if rid not in book_rels:
                continue
            for kind, target in rels(z, book_rels[rid][1]).values():
                if not kind.endswith("/comments"):
                    continue
                root = ElementTree.fromstring(z.read(target))
                for c in root.iter(ns + "comment"):
                    text = "".join(t.text or "" for t in c.iter(ns + "t"))
                    out["%s!%s" % (sheet.get("name"), c.get("ref"))] = re.sub(r"[\t\r\n]", " ", text)
    return out
