#!/usr/bin/python3
"""Writes text_replacement.xls, the workbook of the text replacement tests.

Sheet 1, columns A and B: Polish names and their Cyrillic equivalents; an
empty cell in column A ends the table, so "Masło" below it must never be
found. Column C holds a second source column. Sheet 2 must be ignored.
Needs python3-xlwt (Debian's python3, /usr/bin/python3).
"""
from pathlib import Path

import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Arkusz1")
rows = [
    ("Mleko", "Молоко", "Milk"),
    ("Chleb żytni", "Хлеб ржаной", "Bread"),
    (5901234, "Код", "Code"),
    (12.5, "Двенадцать с половиной", "Half"),
    ("Ser", "", "Cheese"),
    ("Mleko", "второе", "Again"),
]
for r, (a, b, c) in enumerate(rows):
    sheet.write(r, 0, a)
    if b:
        sheet.write(r, 1, b)
    sheet.write(r, 2, c)
# row 6 left empty in column A
sheet.write(7, 0, "Masło")
sheet.write(7, 1, "Масло")
other = book.add_sheet("Arkusz2")
other.write(0, 0, "Jajko")
other.write(0, 1, "Яйцо")
book.save(str(Path(__file__).resolve().parent / "text_replacement.xls"))
