#!/usr/bin/env python3
"""Writes the sample case-control dataset of braxel: casectl.dat and CaseCtl.dic.

A matched case-control study of 100 sets, matched on age group: 92 sets of one case
and three controls and 8 sets of two cases and two controls, 400 records in all.
The records are shuffled, so the program's matched-set ordering has work to do.

Variables (in file order):
  SET     matched-set number 1..100
  CASE    outcome, 1 = case, 0 = control
  AGEGRP  age group 1..4 (the matching factor; constant within a set)
  SMOKE   0/1 exposure
  WEIGHT  body weight in kg, one decimal; 999 marks a missing weight (7 records)
  CHOL    serum cholesterol, mg/dl
  EXPYRS  years of occupational exposure, one decimal

True model in the source population, for every age group g:
  logit P(case) = -2.0 + 0.25 (g - 1) + 0.9 SMOKE - 0.03 (WEIGHT - 65)
                  + 0.01 (CHOL - 210) + 0 EXPYRS
so the true conditional odds ratios are exp(0.9) = 2.46 for SMOKE, exp(-0.03) per kg
of WEIGHT, exp(0.01) per mg/dl of CHOL and 1 for EXPYRS. Each set is filled by drawing
subjects of its age group from that population until its cases and controls are found,
which keeps those conditional odds ratios in the matched sample.

The dictionary names the variables, the outcome CASE and the matched-set variable SET,
makes AGEGRP a factor of 4 categories (cutpoints 1.5 2.5 3.5, baseline coding) and
EXPYRS a factor of 3 categories (cutpoints 10 20, preceding coding). Its layout is the
program's dictionary file: the marker "Dictionary file.", 0x1A, the count, the names,
the two variable indices, the category counts, the title, nine rows of Real48
cutpoints and the coding schemes; 104 + 67 n bytes.

Run from this folder: python3 make_sample.py   (seed 1988; output is reproducible)
"""
import math
import random
import struct

SEED = 1988
NAMES = ["SET", "CASE", "AGEGRP", "SMOKE", "WEIGHT", "CHOL", "EXPYRS"]
TITLE = "SAMPLE MATCHED CASE-CONTROL STUDY, 1:3 SETS MATCHED ON AGE"
MISSING_WEIGHT = 999
MISSING_COUNT = 7


def draw_subject(rng, group):
    smoke = 1 if rng.random() < 0.35 else 0
    weight = round(rng.gauss(65.0, 12.0), 1)
    chol = int(round(rng.gauss(210.0, 35.0)))
    expyrs = round(rng.uniform(0.0, 30.0), 1)
    eta = (-2.0 + 0.25 * (group - 1) + 0.9 * smoke - 0.03 * (weight - 65.0)
           + 0.01 * (chol - 210))
    case = 1 if rng.random() < 1.0 / (1.0 + math.exp(-eta)) else 0
    return case, smoke, weight, chol, expyrs


def make_records(rng):
    records = []
    for s in range(1, 101):
        cases_needed = 2 if s % 12 == 0 else 1
        controls_needed = 4 - cases_needed
        group = rng.randint(1, 4)
        while cases_needed or controls_needed:
            case, smoke, weight, chol, expyrs = draw_subject(rng, group)
            if case and cases_needed:
                cases_needed -= 1
            elif not case and controls_needed:
                controls_needed -= 1
            else:
                continue
            records.append([s, case, group, smoke, weight, chol, expyrs])
    for r in rng.sample(range(len(records)), MISSING_COUNT):
        records[r][4] = MISSING_WEIGHT
    rng.shuffle(records)
    return records


def write_data(records, path):
    with open(path, "w", newline="\n") as f:
        for r in records:
            f.write("%d %d %d %d %s %d %s\n" % (r[0], r[1], r[2], r[3],
                                                 ("%.1f" % r[4]) if r[4] != MISSING_WEIGHT
                                                 else "999", r[5], "%.1f" % r[6]))


def real48(x):
    """The 6-byte real: exponent byte, 39-bit fraction, sign in the top bit."""
    if x == 0:
        return bytes(6)
    m, p = math.frexp(abs(x))          # abs(x) = m 2^p, 0.5 <= m < 1
    m, p = m * 2, p - 1                # 1 <= m < 2
    f = int(math.floor((m - 1) * 2 ** 39 + 0.5))
    e = p + 129
    if f == 2 ** 39:
        f, e = 0, e + 1
    assert 1 <= e <= 255
    if x < 0:
        f |= 1 << 39
    return bytes([e]) + f.to_bytes(5, "little")


def write_dictionary(path):
    n = len(NAMES)
    counts = {3: 4, 7: 3}
    schemes = {3: 1, 7: 2}
    cuts = {3: [1.5, 2.5, 3.5], 7: [10.0, 20.0]}
    out = bytearray(b"Dictionary file.")
    out.append(0x1A)
    out += struct.pack("<H", n)
    for name in NAMES:
        out.append(len(name))
        out += name.encode("ascii").ljust(8, b"\0")
    out += struct.pack("<hh", 1, 2)                   # matched-set SET, outcome CASE
    for v in range(1, n + 1):
        out += bytes([counts.get(v, 0), 0])
    out.append(len(TITLE))
    out += TITLE.encode("ascii").ljust(80, b"\0")
    for k in range(1, 10):
        for v in range(1, n + 1):
            row = cuts.get(v, [])
            out += real48(row[k - 1] if k <= len(row) else 0.0)
    for v in range(1, n + 1):
        out += bytes([schemes.get(v, 0), 0])
    assert len(out) == 104 + 67 * n
    with open(path, "wb") as f:
        f.write(out)


def main():
    rng = random.Random(SEED)
    write_data(make_records(rng), "casectl.dat")
    write_dictionary("CaseCtl.dic")


if __name__ == "__main__":
    main()
