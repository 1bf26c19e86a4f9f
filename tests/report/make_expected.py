# Writes the expected printed results of the fixture in results_printed_test.cpp, for
# every program, from the figures worked out by hand in that file (typed in below as
# text) and the column widths of the printed layout. Run from this folder:
#   python3 make_expected.py
T = lambda text, w: text.rjust(w)

heading = (T("CUTPOINT", 12) + T("TERM", 18) + T("COEFF.", 12) + T("S.E.", 12) + T("Z-SCORE", 12) +
           T("P-VALUE", 12) + T("O.R.", 12) + T("LOWER", 12) + T("UPPER", 12) + T("REF.CATEG.", 15))
dashes = (T("--------", 12) + T("----", 18) + T("------", 12) + T("----", 12) + T("-------", 12) +
          T("-------", 12) + T("----", 12) + T("-----", 12) + T("-----", 12) + T("----------", 15))

# cutpoint, term, coefficient, SE, Z, P, O.R., LOWER, UPPER, REF.CATEG.; scientific
# figures as (braxel87, braxel-soft).
rows = [
    ("SINGLE", "AGE", "0.0500", "0.0200", "2.5000", "0.0124", "1.051", "1.011", "1.093", ""),
    ("      1.50", "RACE(2)", "-1.2000", "0.5000", "-2.4000", "0.0164", "0.301", "0.113", "0.803", "BASELINE"),
    ("      2.50", "RACE(3)", "3.0000", "4.0000", "0.7500", "0.4533", "20.086", "0.008", "51021.378", "BASELINE"),
    ("INTER.", "AGE*RACE(2)", "0.3000", "0.3000", "1.0000", "0.3173", "1.350", "-  ", "-  ", "INT.TERM."),
    ("SINGLE", "SMOKE", "20.0000", "0.1000", "200.0000", "0.0000", ("4.852E+0008", "4.85165E+08"),
     ("3.988E+0008", "3.98812E+08"), ("5.902E+0008", "5.90217E+08"), ""),
    ("SINGLE", "LWT", "-9.0000", "0.1000", "-90.0000", "0.0000", ("1.234E-0004", "1.23410E-04"),
     ("1.014E-0004", "1.01444E-04"), ("1.501E-0004", "1.50131E-04"), ""),
    ("      1.00", "PTL(2)", "2.0000", "1000.0000", "0.0020", "0.9984", "7.389",
     ("0.000E+0000", "0.00000E+00"), "ND", "PRECEDING"),
    ("SINGLE", "HT", "0.7000", "UNDEFINED", "UNDEFINED", "UNDEFINED", "2.014", "UNDEFINED", "UNDEFINED", ""),
    ("", "CONSTANT", "-0.8473", "0.2000", "-4.2365", "0.0000"),
]

closing = [
    "LOG-LIKELIHOOD (CYCLE  1) = " + T("-117.3360", 12),
    "LOG-LIKELIHOOD (CYCLE " + T("5", 2) + ") = " + T("-100.7240", 12),
    "",
    "-2*MAXIMIZED LOG-LIKELIHOOD= " + T("201.4480", 12),
    "",
    "",
    "       TEST          " + T("STATISTIC", 12) + T("D.F.", 7) + T("P-VALUE", 11) + T("VARIABLES", 18),
    "       ----          " + T("---------", 12) + T("----", 7) + T("-------", 11) + T("---------", 18),
    "SCORE                " + T("30.1234", 12) + T("8", 7) + T("0.0002", 11),
    "LIKELIHOOD RATIO     " + T("33.2240", 12) + T("8", 7) + T("0.0001", 11),
    "",
    "",
    "CRITERIA AND MODEL-BUILDING CHARACTERISTICS:",
    "-------------------------------------------",
    "ANALYSIS (LIKELIHOOD)........ " + T("UNCONDITIONAL", 15),
    "TOLERANCE ................... " + T("0.0000010000", 15),
    "CONVERGENCE ................. " + T("0.0000100000", 15),
    "ITERATIONS .................. " + T("15", 15),
    "CONFIDENCE LEVEL ............ " + T("95", 14) + "%",
    "RECORDS IN ANALYSIS ......... " + T("189", 15),
    "ERROR OR WARNING MESSAGES ... " + T("NONE", 15),
    "TIME (SECONDS) .............. " + T("2.500", 15),
    "",
]


def pick(value, build):
    return value[build] if isinstance(value, tuple) else value


# braxel-large prints with braxel87's formats (a double working real, four exponent digits).
for build, name in ((0, "braxel87"), (1, "braxel-soft"), (0, "braxel-large")):
    lines = ["<FF><SI>",
             "braxel - MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS  -   "
             "<DATE>   <TIME>   Page " + T("7", 3),
             "", "", heading, dashes]
    for r in rows:
        r = [pick(v, build) for v in r]
        line = T(r[0], 12) + T(r[1], 18) + "".join(T(v, 12) for v in r[2:6])
        if len(r) > 6:
            line += "".join(T(v, 12) for v in r[6:9]) + (T(r[9], 15) if r[9] else "")
        lines.append(line)
    lines.append("")
    lines += closing
    with open("expected_%s.txt" % name, "w") as f:
        f.write("\n".join(lines) + "\n")
