#!/usr/bin/python3
"""Writes the binary workbooks of other programs that the BIFF reader's
tests read, and what python3-xlrd reads from them (biff_expect.json).

Run once by hand (it needs LibreOffice, python3-xlwt and python3-xlrd,
which the build does not); its outputs are committed beside it:

    /usr/bin/python3 tests/exchange/samples/make_biff_samples.py

biff_expect.json maps each file to its sheets as xlrd reads them: name,
date mode and cells [row, column, kind, value]. Kinds: "s" text, "n"
number, "b" boolean (stored as 0 or 1), "e" error (an empty cell), "d" a
date or time as the seconds since 1904-01-01 that the program stores: the
serial day less 1462 in the 1900 system, except for times (a format whose
first date letter is h or s), which keep their origin.
"""
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import xlrd
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "fixtures"))
from compound_files import build  # noqa: E402


def compound(path, name, stream):
    # Other readers walk the directory's tree: the root's child is the stream.
    b = build([("Root Entry", 5, b""), (name, 2, stream)])
    b.set_entry(0, "<i", 0x4C, 1)
    with open(path, "wb") as f:
        f.write(b.data)


def first_date_letter(fmt):
    i = 0
    while i < len(fmt):
        ch = fmt[i]
        if ch == '"':
            j = fmt.find('"', i + 1)
            i = len(fmt) if j < 0 else j + 1
            continue
        if ch == '[':
            j = fmt.find(']', i + 1)
            i = len(fmt) if j < 0 else j + 1
            continue
        if ch in '\\_':
            i += 2
            continue
        if ch == ';':
            break
        if ch.lower() in 'dmyhs':
            return ch.lower()
        i += 1
    return None


def expect(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sh in book.sheets():
        cells = []
        for r in range(sh.nrows):
            for c in range(sh.ncols):
                cell = sh.cell(r, c)
                t = cell.ctype
                if t == xlrd.XL_CELL_TEXT:
                    cells.append([r, c, "s", cell.value])
                elif t == xlrd.XL_CELL_NUMBER:
                    cells.append([r, c, "n", cell.value])
                elif t == xlrd.XL_CELL_BOOLEAN:
                    cells.append([r, c, "b", float(cell.value)])
                elif t == xlrd.XL_CELL_ERROR:
                    cells.append([r, c, "e", 0])
                elif t == xlrd.XL_CELL_DATE:
                    fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
                    keep = first_date_letter(fmt) in ('h', 's') or book.datemode != 0
                    days = cell.value if keep else cell.value - 1462
                    whole = int(days)
                    # Halves up: int() would move every midnight before the
                    # origin a second late.
                    seconds = math.floor(whole * 86400 + (days - whole) * 86400 + 0.5)
                    cells.append([r, c, "d", seconds])
        sheets.append({"name": sh.name, "datemode": book.datemode, "biff": book.biff_version, "cells": cells})
    return sheets


def xlwt_types(path, dates1904):
    wb = xlwt.Workbook(encoding="utf-8")
    wb.dates_1904 = dates1904
    date = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    time = xlwt.easyxf(num_format_str="h:mm:ss")
    two = xlwt.easyxf(num_format_str="0.00")
    ws = wb.add_sheet("Types")
    titles = ["Label", "Int", "Real", "Date", "Time", "Flag", "Errors", "Wide"]
    for c, t in enumerate(titles):
        ws.write(0, c, t)
    rows = [
        ("alpha", 1, 1.25, 36526, 0.5, True, 3.5, "\u03a9mega"),
        ("beta", -7, 1e-300, 36527.75, 0.75, False, None, "caf\u00e9"),
        ("gamma", 123456789, 3.14159265358979, 1462, 0.0416666666666667, True, -2.5, "\u65e5\u672c"),
        ("", 40000000, 0.01, 60, 1.5, False, 7, "plain"),
    ]
    for r, row in enumerate(rows, start=1):
        label, i, real, d, t, flag, err, wide = row
        ws.write(r, 0, label)
        ws.write(r, 1, i)
        ws.write(r, 2, real, two if r == 1 else xlwt.Style.default_style)
        ws.write(r, 3, d, date)
        ws.write(r, 4, t, time)
        ws.write(r, 5, flag)
        if err is None:
            ws.row(r).set_cell_error(6, "#DIV/0!")
        else:
            ws.write(r, 6, err)
        ws.write(r, 7, wide)
    wb.add_sheet("Blank")
    ws = wb.add_sheet("Third")
    for r in range(120):
        for c in range(3):
            ws.write(r + 2, c + 1, r * 10 + c if c != 1 else r * 0.5 - 3)
    wb.save(path)


def xlwt_numbers(path):
    # Integers as RK, and the block of a MULRK run the other writers make.
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Numbers")
    for r in range(300):
        for c in range(6):
            ws.write(r, c, (r * 6 + c) * (1 if c % 2 else 0.01) - 100)
    wb.save(path)


FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="N1"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
<number:time-style style:name="N2"><number:hours/><number:text>:</number:text><number:minutes number:style="long"/></number:time-style>
<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>
<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N2"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Values">
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>Name</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Dose</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>When</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Clock</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Ok</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Joined</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Ratio</text:p></table:table-cell>
</table:table-row>
{rows}
</table:table>
<table:table table:name="Empty"><table:table-row><table:table-cell/></table:table-row></table:table>
<table:table table:name="Last">
<table:table-row>
 <table:table-cell office:value-type="float" office:value="2.5"><text:p>2.5</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="100"><text:p>100</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="101"><text:p>101</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="102"><text:p>102</text:p></table:table-cell>
</table:table-row>
<table:table-row>
 <table:table-cell office:value-type="float" office:value="-0.125"><text:p>-0.125</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="8.25"><text:p>8.25</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="1e+20"><text:p>1e20</text:p></table:table-cell>
</table:table-row>
</table:table>
</office:spreadsheet></office:body></office:document>
"""

ROW = """<table:table-row>
 <table:table-cell office:value-type="string"><text:p>{name}</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="{dose}"><text:p>{dose}</text:p></table:table-cell>
 <table:table-cell table:style-name="ce1" office:value-type="date" office:date-value="{date}"><text:p>{date}</text:p></table:table-cell>
 <table:table-cell table:style-name="ce2" office:value-type="time" office:time-value="{time}"><text:p>t</text:p></table:table-cell>
 <table:table-cell table:formula="of:={flag}" office:value-type="boolean" office:boolean-value="{flagv}"><text:p>b</text:p></table:table-cell>
 <table:table-cell table:formula="of:=[.A{n}]&amp;&quot;-x&quot;" office:value-type="string" office:string-value="{name}-x"><text:p>{name}-x</text:p></table:table-cell>
 <table:table-cell table:formula="of:=[.B{n}]/{div}" {ratio}><text:p>r</text:p></table:table-cell>
</table:table-row>"""


def fods_book():
    rows = []
    data = [("ant", 1.5, "1999-12-31", "PT12H00M00S", "TRUE()", "true", 2),
            ("bee", 22, "2000-01-01", "PT06H30M00S", "FALSE()", "false", 0),
            ("\u00e9l\u00e8ve", -3.75, "1904-01-01", "PT23H59M00S", "TRUE()", "true", 4)]
    for n, (name, dose, date, time, flag, flagv, div) in enumerate(data, start=2):
        if div:
            ratio = 'office:value-type="float" office:value="%r"' % (dose / div)
        else:
            ratio = 'office:value-type="string" office:string-value="#DIV/0!"'
        rows.append(ROW.format(name=name, dose=dose, date=date, time=time, flag=flag, flagv=flagv, n=n,
                               div=div, ratio=ratio))
    return FODS.format(rows="\n".join(rows))


CSV = "Sample,Value,Count\nfirst,1.5,10\nsecond,-2.25,20\nthird,1e-5,30\nfourth,12345.678,40\n"


def soffice(work, name, text, filt, out):
    src = os.path.join(work, name)
    with open(src, "w", encoding="utf-8") as f:
        f.write(text)
    subprocess.run(["soffice", "--headless", "--convert-to", "xls:" + filt, "--outdir", work, src], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.copy(os.path.join(work, os.path.splitext(name)[0] + ".xls"), out)


def rec(t, body):
    return struct.pack("<HH", t, len(body)) + body


def bof(kind):
    return rec(0x0809, struct.pack("<HHHHII", 0x0600, kind, 0x0DBB, 0x07CC, 0, 0x06))


def chart_book(path):
    """BIFF8 built as Excel writes it, read back by xlrd: a worksheet with
    an embedded chart between its cells (an OBJ of type 5 and a chart
    substream, whose records, its own EOF among them, the worksheet's
    reading passes over), and a sheet of formulas with cached results: a
    string with its STRING record, an error, a boolean and a number."""
    glob = bof(0x0005) + rec(0x0042, struct.pack("<H", 1200)) + rec(0x0022, struct.pack("<H", 0))
    for _ in range(16):
        glob += rec(0x00E0, struct.pack("<HHH", 0, 0, 0xFFF5) + bytes(14))
    glob += rec(0x00E0, struct.pack("<HHH", 0, 0, 0x0001) + bytes(14))
    s = bof(0x0010)
    s += rec(0x0200, struct.pack("<IIHHH", 0, 4, 0, 2, 0))
    s += rec(0x0203, struct.pack("<HHHd", 0, 0, 15, 1.5))
    s += rec(0x0203, struct.pack("<HHHd", 0, 1, 15, 2.5))
    s += rec(0x0203, struct.pack("<HHHd", 1, 0, 15, 3.5))
    # The chart object and its substream.
    s += rec(0x005D, struct.pack("<HHHHH", 0x15, 0x12, 5, 1, 0x6011) + bytes(12) + struct.pack("<HH", 0, 0))
    s += bof(0x0020)
    s += rec(0x1002, bytes(16))
    s += rec(0x0203, struct.pack("<HHHd", 0, 0, 15, 99.0))
    s += rec(0x000A, b"")
    s += rec(0x0203, struct.pack("<HHHd", 1, 1, 15, 4.5))
    s += rec(0x027E, struct.pack("<HHHI", 3, 1, 15, (12 << 2) | 2))
    s += rec(0x000A, b"")

    def formula(row, col, result):
        return rec(0x0006, struct.pack("<HHH", row, col, 15) + result + struct.pack("<HI", 0, 0)
                   + struct.pack("<H", 0))

    f = bof(0x0010)
    f += rec(0x0200, struct.pack("<IIHHH", 0, 2, 0, 4, 0))
    f += formula(0, 0, bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF]))
    text = "r\u00e9sultat \u03a9"
    f += rec(0x0207, struct.pack("<HB", len(text), 1) + text.encode("utf-16-le"))
    f += formula(0, 1, struct.pack("<d", 2.75))
    f += formula(0, 2, bytes([2, 0, 0x07, 0, 0, 0, 0xFF, 0xFF]))
    f += formula(0, 3, bytes([1, 0, 1, 0, 0, 0, 0xFF, 0xFF]))
    f += formula(1, 0, bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF]))
    f += rec(0x0207, struct.pack("<HB", 5, 0) + b"plain")
    f += formula(1, 1, struct.pack("<d", -8.0))
    f += formula(1, 3, bytes([1, 0, 0, 0, 0, 0, 0xFF, 0xFF]))
    f += rec(0x000A, b"")
    sheets = [("Plot", s), ("Formulas", f)]
    bound = sum(len(rec(0x0085, bytes(8 + len(n)))) for n, _ in sheets)
    pos = len(glob) + bound + len(rec(0x000A, b""))
    for n, sh in sheets:
        glob += rec(0x0085, struct.pack("<IBBBB", pos, 0, 0, len(n), 0) + n.encode("latin-1"))
        pos += len(sh)
    glob += rec(0x000A, b"")
    stream = glob + s + f
    stream += bytes(4096 - len(stream)) if len(stream) < 4096 else b""
    compound(path, "Workbook", stream)


def biff5_book(path):
    """BIFF5, which LibreOffice no longer writes: built here as Excel 5
    and 95 write it, in a "Book" stream, and read back by xlrd. Latin-1
    names and labels, a FORMAT of its own (a byte length), RSTRING, RK,
    MULRK, BOOLERR, a formula with its STRING, the 1904 date system."""
    def b5(kind):
        return rec(0x0809, struct.pack("<HHHH", 0x0500, kind, 0x0DBB, 0x07CC))

    glob = b5(0x0005) + rec(0x0042, struct.pack("<H", 1252)) + rec(0x0022, struct.pack("<H", 1))
    fmt = b"d-mmm-yy hh:mm"
    glob += rec(0x041E, struct.pack("<HB", 0xA4, len(fmt)) + fmt)
    xfs = [0] * 16 + [0, 0xA4, 14, 20, 2]
    for f in xfs:
        glob += rec(0x00E0, struct.pack("<HHH", 0, f, 0xFFF5 if len(glob) < 0 else 0x0001) + bytes(10))
    names = ["Donn\xe9es", "Zweite"]
    sheets = []
    for sheet_index in range(2):
        s = b5(0x0010)
        if sheet_index == 0:
            s += rec(0x0200, struct.pack("<HHHHH", 0, 4, 0, 5, 0))
            for c, t in enumerate([b"Nom", b"Valeur", b"Jour", b"Heure", b"Vrai"]):
                s += rec(0x0204, struct.pack("<HHHH", 0, c, 15, len(t)) + t)
            s += rec(0x00D6, struct.pack("<HHHH", 1, 0, 15, 4) + b"r\xe9el" + bytes([1, 0, 0]))
            s += rec(0x0203, struct.pack("<HHHd", 1, 1, 16, 2.0 / 3))
            s += rec(0x027E, struct.pack("<HHHI", 1, 2, 18, (36526 << 2) | 2))
            s += rec(0x027E, struct.pack("<HHHI", 1, 3, 19, 0x3FE00000))
            s += rec(0x0205, struct.pack("<HHHBB", 1, 4, 15, 1, 0))
            s += rec(0x0006, struct.pack("<HHH", 2, 0, 15) + bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF])
                     + struct.pack("<HI", 0, 0) + struct.pack("<H", 0))
            s += rec(0x0207, struct.pack("<H", 5) + b"calc\xe9")
            s += rec(0x00BD, struct.pack("<HH", 2, 1) + struct.pack("<HI", 16, (7 << 2) | 2)
                     + struct.pack("<HI", 17, (36527 << 2) | 2) + struct.pack("<HI", 19, 0x3FD00000)
                     + struct.pack("<H", 3))
            s += rec(0x0205, struct.pack("<HHHBB", 2, 4, 15, 0x07, 1))
            s += rec(0x0203, struct.pack("<HHHd", 3, 1, 16, -1.5))
            s += rec(0x0205, struct.pack("<HHHBB", 3, 4, 15, 0, 0))
        else:
            s += rec(0x0200, struct.pack("<HHHHH", 0, 2, 0, 1, 0))
            s += rec(0x0203, struct.pack("<HHHd", 0, 0, 15, 10.0))
            s += rec(0x0203, struct.pack("<HHHd", 1, 0, 15, 20.0))
        s += rec(0x000A, b"")
        sheets.append(s)
    bound_len = sum(len(rec(0x0085, bytes(7 + len(n)))) for n in names)
    pos = len(glob) + bound_len + len(rec(0x000A, b""))
    for n, s in zip(names, sheets):
        raw = n.encode("latin-1")
        glob += rec(0x0085, struct.pack("<IBBB", pos, 0, 0, len(raw)) + raw)
        pos += len(s)
    glob += rec(0x000A, b"")
    stream = glob + b"".join(sheets)
    stream += bytes(4096 - len(stream)) if len(stream) < 4096 else b""
    compound(path, "Book", stream)


def main():
    work = tempfile.mkdtemp()
    try:
        files = {}
        xlwt_types(os.path.join(HERE, "xlwt_types.xls"), False)
        xlwt_types(os.path.join(HERE, "xlwt_types1904.xls"), True)
        xlwt_numbers(os.path.join(HERE, "xlwt_numbers.xls"))
        soffice(work, "lo_csv97.csv", CSV, "MS Excel 97", os.path.join(HERE, "lo_csv97.xls"))
        soffice(work, "lo_book97.fods", fods_book(), "MS Excel 97", os.path.join(HERE, "lo_book97.xls"))
        biff5_book(os.path.join(HERE, "biff5_book.xls"))
        chart_book(os.path.join(HERE, "chart.xls"))
        for name in ["xlwt_types.xls", "xlwt_types1904.xls", "xlwt_numbers.xls", "lo_csv97.xls", "lo_book97.xls",
                     "biff5_book.xls", "chart.xls"]:
            files[name] = expect(os.path.join(HERE, name))
        with open(os.path.join(HERE, "biff_expect.json"), "w", encoding="utf-8") as f:
            json.dump(files, f, ensure_ascii=False, indent=0, sort_keys=True)
            f.write("\n")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
