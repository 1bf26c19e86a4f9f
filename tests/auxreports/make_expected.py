#!/usr/bin/env python3
"""Writes the expected printed reports of the auxiliary report tests.

Each report is laid out here from the report rules themselves (right-aligned fields,
fixed-point with halves away from zero), apart from the program, for the fixtures of
the tests: the 12-parameter covariance matrix, the dictionary of eight variables and
the descriptive tables of the ten-record dataset, whose counts are the hand counts
written beside descriptive_test.cpp. Line ends are written as LF, form feed and
shift-in as <FF><SI>, and the page header's date and time as <DATE> and <TIME>.

Run from this folder: python3 make_expected.py
"""
from decimal import Decimal, ROUND_HALF_UP
from fractions import Fraction

PAGE_HEADER = ("<FF><SI>\n"
               "braxel - MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS"
               "  -   <DATE>   <TIME>   Page {:>3}\n\n")


def right(text, width):
    return str(text).rjust(width)


def fixed(value, width, decimals):
    q = Decimal(1).scaleb(-decimals)
    d = Decimal(value.numerator) / Decimal(value.denominator) if isinstance(value, Fraction) else Decimal(str(value))
    text = str(d.quantize(q, rounding=ROUND_HALF_UP))
    # A negative value that rounds to zero is written as zero.
    if text.startswith("-") and Decimal(text) == 0:
        text = text[1:]
    return text.rjust(width)


def covariance():
    labels = ["AGE", "RACE(2)", "RACE(3)", "SMOKE", "LWT", "PTL(2)", "PTL(3)", "HT", "UI", "FTV",
              "SMOKE*RACE(3)", "CONSTANT"]
    n = len(labels)

    def entry(i, j):
        return Fraction((-1) ** (i + j) * (16 * i + j), 64)

    out = "\n\nCOVARIANCE MATRIX \n\n"
    first, last = 1, min(10, n)
    while True:
        out += "\n\n" + " " * 12 + "".join(right(labels[j - 1], 12) for j in range(first, last + 1)) + "\n"
        for i in range(1, n + 1):
            out += "\n" + right(labels[i - 1], 12)
            out += "".join(fixed(entry(i, j), 12, 5) for j in range(first, min(i, last) + 1))
        if last == n:
            break
        first, last = last + 1, min(last + 10, n)
    return out + "\n"


def dictionary():
    # number, name, type, scheme, missing value, shown cutpoints
    rows = [
        ("ID", "single"), ("CASE", "outcome"),
        ("AGE", "factor", "baslin", None, ["40", "60"]),
        ("SMOKE", "single"), ("SET", "matset"),
        # RACE: cutpoints 1.5 and 2.5, missing value 9 lowered its count to 2.
        ("RACE", "factor", "preced", "9", ["1.5"]),
        ("LWT", "single", None, "999"),   # a single variable's missing value is shown too
        ("FTV", "factor", "baslin", None, ["-1.25", "0.75", "10.25"]),
    ]
    out = PAGE_HEADER.format(7)
    out += ("7 records in file.\n\nVARIABLES AVAILABLE FOR ANALYSIS:\n"
            " No  Variable   Type  Contrast Miss'g  Cutpoints\n"
            "---- --------  ------ -------- ------  ---------\n")
    for i, row in enumerate(rows, 1):
        line = right(i, 4) + right(row[0], 9) + right(row[1], 8)
        if row[1] == "factor":
            line += right(row[2], 9)
            line += fixed(row[3], 7, 2) if row[3] else " " * 7
            line += ",".join(fixed(c, 5, 1) for c in row[4])
        elif len(row) > 3:
            line += " " * 9 + fixed(row[3], 7, 2)
        out += line + "\n"
    return out


def descriptive(count_width=10):
    # count_width: the width of the total and cases columns (11 in braxel-large, whose
    # counts reach 10 digits). Hand counts of descriptive_test.cpp: (label, range, total, cases, controls).
    tables = [
        [("AGE(1)", "<= 40", 4, 2, 2), ("AGE(2)", "(40,60]", 3, 1, 2), ("AGE(3)", "> 60", 3, 1, 2)],
        [("SMOKE", None, 10, 4, 6)],
        [("LWT(1)", "<= 120", 5, 3, 2), ("LWT(2)", "> 120", 5, 1, 4)],
    ]
    marked = {0}   # AGE holds the missing-value code 99
    out = PAGE_HEADER.format(7)
    out += ("\n" + right("VARIABLE", 15) + right("CUTPOINT", 13) + right("TOTAL", count_width) +
            right("CASES", count_width) + "     CONTROLS    MISSING\n" +
            right("--------", 15) + right("--------", 13) + right("-----", count_width) +
            right("-----", count_width) + "     --------    -------\n")
    for t, rows in enumerate(tables):
        for label, bound, total, cases, controls in rows:   # bound: the range text
            out += "\n" + right(label, 15)
            out += right("SINGLE" if bound is None else bound, 13)
            out += right(total, count_width) + right(cases, count_width) + right(controls, 13)
        if t in marked:
            out += right("*", 8)
        out += "\n"
    return out


for name, text in [("covariance.txt", covariance()), ("dictionary.txt", dictionary()),
                   ("descriptive.txt", descriptive()), ("descriptive_large.txt", descriptive(11))]:
    with open("expected/" + name, "w", newline="\n") as f:
        f.write(text)
