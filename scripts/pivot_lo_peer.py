#!/usr/bin/python3
# scripts/pivot_lo_peer.py — the peer half of the pivot check: a generated
# source (10,000 rows: Region of 20 texts and some blanks, Month over three
# months, Units, Sales with blanks) is written as CSV, and LibreOffice Calc,
# driven headless through its UNO bridge on a socket of 127.0.0.1, pivots it
# by Region with the Sum, Count, Average and StdDev of Sales. Writes
# source.csv and peer.tsv (region, sum, count, average, stddev) into the
# folder given.
import os
import random
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.sheet.DataPilotFieldOrientation import DATA, ROW
from com.sun.star.sheet.GeneralFunction import AVERAGE, COUNT, STDEV, SUM
from com.sun.star.table import CellAddress, CellRangeAddress

ROWS = 10_000


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def write_source(path):
    rng = random.Random(20240101)
    with open(path, "w", encoding="utf-8") as out:
        out.write("Region,Month,Units,Sales\n")
        for _ in range(ROWS):
            region = "" if rng.random() < 0.02 else "Region %02d" % rng.randrange(20)
            month = "2024-%02d-%02d" % (rng.randrange(1, 4), rng.randrange(1, 29))
            units = str(rng.randrange(1, 60))
            sales = "" if rng.random() < 0.03 else "%.2f" % (rng.randrange(1, 10_000_000) / 100)
            out.write("%s,%s,%s,%s\n" % (region, month, units, sales))


def connect(pipe, profile):
    # A pipe of this run's own, not a fixed port: two checks on one machine
    # (or any other office listening there) would otherwise meet each
    # other's office, and one's closing cut the other's bridge mid-call.
    office = subprocess.Popen(
        ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
         "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(120):
        try:
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            return office, ctx
        except Exception:
            time.sleep(0.5)
    office.kill()
    raise SystemExit("pivot_lo_peer: LibreOffice did not answer on its pipe")


def pivot(sheet, last_col, last_row, function, at_col):
    tables = sheet.getDataPilotTables()
    desc = tables.createDataPilotDescriptor()
    desc.setSourceRange(CellRangeAddress(0, 0, 0, last_col, last_row))
    fields = desc.getDataPilotFields()
    fields.getByIndex(0).Orientation = ROW
    sales = fields.getByIndex(3)
    sales.Orientation = DATA
    sales.Function = function
    name = "p%d" % at_col
    tables.insertNewByName(name, CellAddress(0, at_col, 0), desc)
    out = tables.getByName(name).getOutputRange()
    values = {}
    for row in range(out.StartRow, out.EndRow + 1):
        label = sheet.getCellByPosition(out.StartColumn, row)
        value = sheet.getCellByPosition(out.StartColumn + 1, row)
        text = label.getString()
        if value.getType().value != "VALUE" or text in ("", "Total Result"):
            continue
        values[text] = value.getValue()
    return values


def main():
    folder = sys.argv[1]
    csv = os.path.join(folder, "source.csv")
    write_source(csv)
    office, ctx = connect("tessary_pivot_peer_%d" % os.getpid(), os.path.join(folder, "profile"))
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(csv), "_blank", 0,
            (prop("Hidden", True), prop("FilterName", "Text - txt - csv (StarCalc)"),
             prop("FilterOptions", "44,34,76,1,1/2/2/1/3/1/4/1")))
        sheet = doc.Sheets.getByIndex(0)
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        last_row = cursor.RangeAddress.EndRow
        results = [pivot(sheet, 3, last_row, f, 6 + 4 * i)
                   for i, f in enumerate((SUM, COUNT, AVERAGE, STDEV))]
        doc.close(True)
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass
        office.wait(timeout=30)
    with open(os.path.join(folder, "peer.tsv"), "w", encoding="utf-8") as out:
        for label in sorted(results[0]):
            row = [label] + [repr(r.get(label, float("nan"))) for r in results]
            out.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main()
