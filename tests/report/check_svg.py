"""Checks a forest plot SVG written by braxel against the printed results report of
the same fit.

    python3 check_svg.py PLOT.svg REPORT.txt FIT [--title TEXT] [--nd LABEL]
                         [--diverging LABEL]

REPORT.txt is the file destination's report of the run; FIT (1, 2, ...) picks the
results table of the fit that wrote PLOT.svg. Checked: the file is well-formed XML, an
SVG 1.1 document with no scripts, no styles or links to anything outside it; one row
per odds-ratio row of the table with the same label, O.R., LOWER and UPPER texts; the
ticks' x positions lie on one straight line in log10 of their labels (the axis scale),
each mark's centre is at the log of its printed odds ratio on that scale and each
limit line's ends at its limits', within a pixel; the dashed line at 1 is where the
scale puts 1; the axis title names the confidence level. With --nd LABEL, that row's
upper limit is ND and its line runs to the right end of the axis with an arrow beyond.
With --diverging LABEL, that row (and no other) is of class "row diverging": DIVERGES in
place of its odds ratio, "-" for its limits, no mark and no limit line, an arrow beyond
the end of the axis on the side of its printed odds ratio, and the axis not stretched
to that odds ratio; a legend line names the word.
"""
import math
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def report_tables(path):
    """The odds-ratio rows of each printed results table: (label, or, lower, upper)."""
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").replace("\r", "").split("\n")
    tables, rows, inside = [], None, False
    for line in lines:
        if line.startswith("    CUTPOINT              TERM"):
            rows, inside = [], False
            continue
        if rows is not None and not inside:
            inside = line.startswith("    --------")
            continue
        if inside:
            if not line.strip():
                tables.append(rows)
                rows, inside = None, False
            elif len(line) > 90:   # the constant's row ends after its P-value
                rows.append((line[12:30].strip(), line[78:90].strip(), line[90:102].strip(),
                             line[102:114].strip()))
    return tables


def number(text):
    return float(text)   # also 1.234E+0005 and 1E-6


def main():
    args = sys.argv[1:]
    if len(args) < 3:
        fail("usage: check_svg.py PLOT.svg REPORT.txt FIT [--title TEXT] [--nd LABEL] [--diverging LABEL]")
    plot, report, fit = args[0], args[1], int(args[2])
    options = dict(zip(args[3::2], args[4::2]))

    try:
        root = ET.parse(plot).getroot()
    except ET.ParseError as e:
        fail("%s is not well-formed XML: %s" % (plot, e))
    if root.tag != NS + "svg" or root.get("version") != "1.1":
        fail("not an SVG 1.1 document: %s %s" % (root.tag, root.get("version")))
    for e in root.iter():
        tag = e.tag.replace(NS, "")
        if tag in ("script", "style", "image", "foreignObject", "a", "use"):
            fail("element <%s> in a standalone plot" % tag)
        for name, value in e.attrib.items():
            if "href" in name or name.startswith("on") or "url(" in value or "://" in value:
                fail("external reference or script: %s=%s" % (name, value))

    tables = report_tables(report)
    if len(tables) < fit:
        fail("the report holds %d results tables, not %d" % (len(tables), fit))
    table = tables[fit - 1]

    def texts(cls, parent=root):
        return [t for t in parent.iter(NS + "text") if t.get("class") == cls]

    rows = [g for g in root.iter(NS + "g") if "row" in (g.get("class") or "").split()]
    if len(rows) != len(table):
        fail("%d rows in the plot, %d in the table" % (len(rows), len(table)))

    ticks = [(float(t.get("x")), number(t.text)) for t in texts("tick-label")]
    if len(ticks) < 2:
        fail("fewer than two ticks")
    xs = [x for x, _ in ticks]
    ls = [math.log10(v) for _, v in ticks]
    n = len(ticks)
    mx, ml = sum(xs) / n, sum(ls) / n
    slope = sum((l - ml) * (x - mx) for x, l in zip(xs, ls)) / sum((l - ml) ** 2 for l in ls)
    offset = mx - slope * ml
    for x, v in ticks:
        if abs(offset + slope * math.log10(v) - x) > 0.5:
            fail("tick %g at x %g is off the axis scale" % (v, x))

    def at(v):
        return offset + slope * math.log10(v)

    axis = [l for l in root.iter(NS + "line") if l.get("class") == "axis"][0]
    left, right = float(axis.get("x1")), float(axis.get("x2"))

    diverging = options.get("--diverging")
    for g, (label, o, lower, upper) in zip(rows, table):
        got = tuple(texts(c, g)[0].text for c in ("label", "or", "lower", "upper"))
        if ("diverging" in g.get("class").split()) != (label == diverging):
            fail("%s: class %r" % (label, g.get("class")))
        if label == diverging:
            if got != (label, "DIVERGES", "-", "-"):
                fail("diverging row %s" % (got,))
            if [r for r in g.iter(NS + "rect") if r.get("class") == "mark"] or \
                    [l for l in g.iter(NS + "line") if l.get("class") == "limits"]:
                fail("%s: a mark or limit line for an estimate that runs off" % label)
            points = [[float(p.split(",")[0]) for p in a.get("points").split()]
                      for a in g.iter(NS + "polygon") if a.get("class") == "arrow"]
            # A standard error of 1e8 overflows its column in the report, and the row's
            # odds ratio is then not where the table puts it: only the arrow is checked.
            try:
                value = number(o)
            except ValueError:
                value = None
            below = value is not None and value < 1
            beyond = len(points) == 1 and (min(points[0]) < left or max(points[0]) > right)
            if not beyond or (value is not None and
                              ((below and min(points[0]) >= left) or (not below and max(points[0]) <= right))):
                fail("%s: no arrow beyond the %s end" % (label, "left" if below else "right"))
            lo, hi = min(v for _, v in ticks), max(v for _, v in ticks)
            if value is not None and value > 0 and lo <= value <= hi:
                fail("%s: the axis (%g to %g) is stretched to its odds ratio %s" % (label, lo, hi, o))
            continue
        if got != (label, o, lower, upper):
            fail("row %s in the plot, %s in the table" % (got, (label, o, lower, upper)))
        marks = [r for r in g.iter(NS + "rect") if r.get("class") == "mark"]
        if number(o) > 0:
            centre = float(marks[0].get("x")) + float(marks[0].get("width")) / 2
            if abs(centre - at(number(o))) > 1:
                fail("%s: mark at %g, log of %s at %g" % (label, centre, o, at(number(o))))
        lines = [l for l in g.iter(NS + "line") if l.get("class") == "limits"]
        if lower in ("-", "UNDEFINED"):
            if lines:
                fail("%s: a limit line without limits" % label)
            continue
        x1, x2 = float(lines[0].get("x1")), float(lines[0].get("x2"))
        want1 = at(number(lower)) if number(lower) > 0 else left
        want2 = right if upper == "ND" else at(number(upper))
        if abs(x1 - want1) > 1 or abs(x2 - want2) > 1:
            fail("%s: limits drawn from %g to %g, expected %g to %g" % (label, x1, x2, want1, want2))
        if upper == "ND":
            tips = [max(float(p.split(",")[0]) for p in a.get("points").split())
                    for a in g.iter(NS + "polygon") if a.get("class") == "arrow"]
            if not tips or max(tips) <= right:
                fail("%s: no arrow beyond the right end for ND" % label)

    if "--nd" in options:
        nd = [r for r in table if r[0] == options["--nd"]]
        if not nd or nd[0][3] != "ND":
            fail("no ND upper limit in the row %s" % options["--nd"])

    if diverging and not [t for t in texts("legend") if t.text.startswith("DIVERGES: ")]:
        fail("no legend for the row that diverges")

    one = [l for l in root.iter(NS + "line") if l.get("class") == "one"][0]
    if one.get("x1") != one.get("x2") or abs(float(one.get("x1")) - at(1.0)) > 1:
        fail("the line at 1 is at %s, the scale puts 1 at %g" % (one.get("x1"), at(1.0)))
    if not one.get("stroke-dasharray"):
        fail("the line at 1 is not dashed")
    ones = [x for x, v in ticks if v == 1.0]
    if not ones or abs(ones[0] - float(one.get("x1"))) > 0.01:
        fail("no tick labelled 1 at the line at 1")

    level = [t.text for t in texts("axis-title")][0]
    if "95% CONFIDENCE LIMITS" not in level:
        fail("axis title without the confidence level: " + level)
    if "--title" in options and texts("title")[0].text != options["--title"]:
        fail("title %r, expected %r" % (texts("title")[0].text, options["--title"]))
    print("ok %s: %d rows" % (plot, len(rows)))


if __name__ == "__main__":
    main()
