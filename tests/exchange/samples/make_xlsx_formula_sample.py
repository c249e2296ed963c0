#!/usr/bin/python3
"""Writes openpyxl_formulas.xlsx: a workbook of formulas as a library that
computes nothing writes it (openpyxl stores each formula with an empty
value), beside plain numbers and a text. Run once by hand (it needs
python3-openpyxl, which the build does not); its output is committed:

    /usr/bin/python3 tests/exchange/samples/make_xlsx_formula_sample.py

Read back with data_only=True, openpyxl finds no value in any formula
cell; the script stops when that is not so.
"""
import os

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(HERE, "openpyxl_formulas.xlsx")

wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Doses"
ws.append(["Dose", "Twice", "Note"])
for i, dose in enumerate([1.5, 2.0, 4.25]):
    row = i + 2
    ws.append([dose, "=A%d*2" % row, "=\"x\"&A%d" % row])
wb.save(path)

read = openpyxl.load_workbook(path, data_only=True).active
values = [[c.value for c in row] for row in read.iter_rows()]
assert values == [["Dose", "Twice", "Note"], [1.5, None, None], [2.0, None, None], [4.25, None, None]], values
formulas = openpyxl.load_workbook(path).active
assert formulas["B2"].value == "=A2*2", formulas["B2"].value
