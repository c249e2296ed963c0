#!/usr/bin/python3
"""Writes workbooks whose cells and rows lack their optional r attribute,
as some writers leave it out, and what openpyxl reads from them.

Run once by hand (it needs python3-openpyxl); its outputs are committed
beside it:

    /usr/bin/python3 tests/exchange/samples/make_xlsx_without_references.py

openpyxl writes openpyxl_refs.xlsx: a 3,000 by 3 sheet under a title row,
and a sheet with gaps (a cell missing in a row, a row that starts in
column B, empty rows between). openpyxl_norefs.xlsx is the same archive with
every r of its rows and cells taken out, openpyxl_nocellrefs.xlsx with
only the cells' r taken out (the first also loses its dimension, which
would name rows the cells no longer say). xlsx_norefs_expect.json holds what openpyxl
reads from each of the two, in the form of xlsx_expect.json.
"""
import json
import os
import re
import sys
import zipfile

import openpyxl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_xlsx_samples import read_openpyxl  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def write_source(path):
    wb = openpyxl.Workbook()
    tall = wb.active
    tall.title = "Tall"
    tall.append(["x", "y", "name"])
    for i in range(1, 3000):
        tall.append([i * 0.5, i * i - 7, "t%d" % i])
    gaps = wb.create_sheet("Gaps")
    # Numbers only, so that the cells that move keep their columns' type.
    gaps["A1"] = 1.5
    gaps["C1"] = 2
    gaps["B3"] = 3
    gaps["A5"] = 4
    gaps["B5"] = 5
    gaps["D5"] = -6.25
    wb.save(path)


def stripped(source, target, rows):
    cell = re.compile(rb'(<c\b[^>]*?)\s+r="[^"]*"')
    row = re.compile(rb'(<row\b[^>]*?)\s+r="[^"]*"')
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for info in zin.infolist():
            data = zin.read(info.filename)
            if info.filename.startswith("xl/worksheets/sheet"):
                data = cell.sub(rb"\1", data)
                if rows:
                    data = row.sub(rb"\1", data)
                    data = re.sub(rb"<dimension [^>]*/>", b"", data)
                assert b' r="' not in data or not rows, target
            zout.writestr(info, data)


def main():
    source = os.path.join(HERE, "openpyxl_refs.xlsx")
    write_source(source)
    expect = {}
    for name, rows in (("openpyxl_norefs.xlsx", True), ("openpyxl_nocellrefs.xlsx", False)):
        path = os.path.join(HERE, name)
        stripped(source, path, rows)
        expect[name] = read_openpyxl(path)
    # Without gaps the tall sheet reads as it was written.
    assert expect["openpyxl_norefs.xlsx"][0] == read_openpyxl(source)[0]
    os.remove(source)
    with open(os.path.join(HERE, "xlsx_norefs_expect.json"), "w") as f:
        json.dump(expect, f, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    sys.exit(main())
