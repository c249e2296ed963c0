#!/usr/bin/python3
"""Writes the xlsx workbooks of other programs that the xlsx import tests
read, and what independent readers find in them.

Run once by hand (it needs python3-openpyxl, xlsx2csv and LibreOffice,
which the build does not); its outputs are committed beside it:

    /usr/bin/python3 tests/exchange/samples/make_xlsx_samples.py

openpyxl_*.xlsx are written by openpyxl, lo_*.xlsx by LibreOffice from a
flat ODS and a CSV file (which gives shared strings, cached formula
values and "str" cells). xlsx_expect.json holds, for every workbook, its
sheets in order, each with its non-empty cells as openpyxl reads them
(values only): [row, column, kind, value], 0-based, kind "s" text, "n"
number, "d" date and time as seconds since 1904-01-01 00:00. The script
checks these against xlsx2csv and, for the LibreOffice workbooks, against
LibreOffice's own CSV export, and stops when they disagree.
"""
import csv
import datetime
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904

HERE = os.path.dirname(os.path.abspath(__file__))
ORIGIN = datetime.datetime(1904, 1, 1)

FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
<table:table table:name="Strings">
<table:table-row>
<table:table-cell office:value-type="string"><text:p>Name</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>Dose</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>Twice</text:p></table:table-cell>
</table:table-row>
{rows}
</table:table>
<table:table table:name="Formulas">
<table:table-row>
<table:table-cell table:formula="of:=&quot;tag&quot;&amp;[.B1]" office:value-type="string" office:string-value="tag7"><text:p>tag7</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell>
</table:table-row>
<table:table-row>
<table:table-cell table:formula="of:=&quot;x&quot;&amp;[.B2]" office:value-type="string" office:string-value="x3"><text:p>x3</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell>
</table:table-row>
</table:table>
</office:spreadsheet></office:body></office:document>
"""

FODS_ROW = """<table:table-row>
<table:table-cell office:value-type="string"><text:p>{name}</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="{dose}"><text:p>{dose}</text:p></table:table-cell>
<table:table-cell table:formula="of:=[.B{n}]*2" office:value-type="float" office:value="{twice}"><text:p>{twice}</text:p></table:table-cell>
</table:table-row>"""

CSV_TEXT = "Time,Signal,Note\n0,0.5,start\n1.5,-2.25,\n3,1e-05,end\n4.5,12345.678,ok\n"


def openpyxl_books():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Measured"
    ws.append(["Day", "Clock", "Stamp", "Value"])
    for i in range(5):
        ws.append([datetime.date(2000, 1, 1) + datetime.timedelta(days=40 * i),
                   datetime.time(6 + i, 15 * i % 60),
                   datetime.datetime(1999, 12, 31, 23, 59) + datetime.timedelta(hours=7 * i),
                   1.5 * i - 2])
    for row in ws.iter_rows(min_row=2):
        row[0].number_format = "mm-dd-yy"            # numFmtId 14
        row[1].number_format = "h:mm"                # numFmtId 20
        row[2].number_format = "dd.mm.yyyy hh:mm"    # custom
        row[3].number_format = "0.00"
    wb.create_sheet("Blank")
    st = wb.create_sheet("Styled")
    st.column_dimensions["B"].number_format = "yyyy-mm-dd"
    st.row_dimensions[3].number_format = "yyyy-mm-dd"
    st["A1"] = 1.0
    st["B1"] = 36526
    st["A2"] = 2.0
    st["B2"] = 36527
    st["A3"] = 36600
    st["B3"] = 36528
    wb.save(os.path.join(HERE, "openpyxl_formats.xlsx"))

    wb = openpyxl.Workbook()
    wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Mac"
    ws.append(["When", "Level"])
    for i in range(4):
        ws.append([datetime.datetime(2001, 2, 3, 4, 5, 6) + datetime.timedelta(days=100 * i), i * 0.25])
    for row in ws.iter_rows(min_row=2):
        row[0].number_format = "yyyy-mm-dd hh:mm:ss"
    wb.save(os.path.join(HERE, "openpyxl_1904.xlsx"))


def soffice(args, cwd):
    subprocess.run(["soffice", "--headless"] + args + ["--outdir", cwd], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def libreoffice_books(tmp):
    rows = []
    for n in range(2, 8):
        dose = [1.25, 2.5, 0.125, 10, 3.75, 6][n - 2]
        rows.append(FODS_ROW.format(name="sample " + "abcdef"[n - 2], dose=dose, twice=dose * 2, n=n))
    with open(os.path.join(tmp, "lo_strings.fods"), "w") as f:
        f.write(FODS.format(rows="\n".join(rows)))
    with open(os.path.join(tmp, "lo_csv.csv"), "w") as f:
        f.write(CSV_TEXT)
    soffice(["--convert-to", "xlsx", "lo_strings.fods", "lo_csv.csv"], tmp)
    for name in ("lo_strings.xlsx", "lo_csv.xlsx"):
        shutil.copy(os.path.join(tmp, name), os.path.join(HERE, name))
    # LibreOffice's reading of its own files: every sheet as CSV, values
    # as stored rather than as shown.
    soffice(["--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
             os.path.join(HERE, "lo_strings.xlsx"), os.path.join(HERE, "lo_csv.xlsx")], tmp)


def seconds(value):
    if isinstance(value, datetime.datetime):
        return (value - ORIGIN).total_seconds()
    if isinstance(value, datetime.date):
        return (datetime.datetime.combine(value, datetime.time()) - ORIGIN).total_seconds()
    return value.hour * 3600 + value.minute * 60 + value.second + value.microsecond / 1e6


def read_openpyxl(path):
    wb = openpyxl.load_workbook(path, data_only=True)
    sheets = []
    for ws in wb.worksheets:
        cells = []
        for row in ws.iter_rows():
            for c in row:
                v = c.value
                if v is None or v == "":
                    continue
                if isinstance(v, str):
                    cells.append([c.row - 1, c.column - 1, "s", v])
                elif isinstance(v, bool):
                    cells.append([c.row - 1, c.column - 1, "n", float(v)])
                elif isinstance(v, (datetime.date, datetime.time)):
                    cells.append([c.row - 1, c.column - 1, "d", seconds(v)])
                else:
                    cells.append([c.row - 1, c.column - 1, "n", float(v)])
        sheets.append({"name": ws.title, "cells": cells})
    return sheets


def grid(sheet):
    return {(r, c): (k, v) for r, c, k, v in sheet["cells"]}


def check_csv(sheet, rows, what):
    g = grid(sheet)
    for r, line in enumerate(rows):
        for c, text in enumerate(line):
            if text == "":
                assert (r, c) not in g, (what, r, c)
                continue
            kind, value = g[(r, c)]
            if kind == "s":
                assert text == value, (what, r, c, text, value)
            elif kind == "n":
                assert abs(float(text) - value) <= 1e-9 * max(1, abs(value)), (what, r, c, text, value)


def check_xlsx2csv(path, sheets):
    for n, sheet in enumerate(sheets, 1):
        out = subprocess.run(["xlsx2csv", "-s", str(n), path], check=True, capture_output=True, text=True).stdout
        rows = list(csv.reader(io.StringIO(out)))
        g = grid(sheet)
        for (r, c), (kind, value) in g.items():
            if kind == "s":
                assert rows[r][c] == value, ("xlsx2csv", path, r, c, rows[r][c], value)
            elif kind == "n":
                assert abs(float(rows[r][c]) - value) <= 1e-6 * max(1, abs(value)), ("xlsx2csv", path, r, c)


def main():
    openpyxl_books()
    with tempfile.TemporaryDirectory() as tmp:
        libreoffice_books(tmp)
        expect = {}
        for name in ("openpyxl_formats.xlsx", "openpyxl_1904.xlsx", "lo_strings.xlsx", "lo_csv.xlsx"):
            path = os.path.join(HERE, name)
            sheets = read_openpyxl(path)
            check_xlsx2csv(path, sheets)
            if name.startswith("lo_"):
                for sheet in sheets:
                    csv_path = os.path.join(tmp, name[:-5] + "-" + sheet["name"] + ".csv")
                    with open(csv_path, newline="") as f:
                        check_csv(sheet, list(csv.reader(f)), csv_path)
            expect[name] = sheets
    with open(os.path.join(HERE, "xlsx_expect.json"), "w") as f:
        json.dump(expect, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    sys.exit(main())
