#!/usr/bin/env python3
"""Writes study.csv: a CSV file as a spreadsheet exports it, for the "Your own data"
walk-through of the README (braxel-import, then braxel87 with --results).

A matched case-control study of 60 pairs (one case, one control), 120 records, with
a header row and the columns
  pair      text id of the matched pair (P01..P60), records of a pair not adjacent
  case      1 = case, 0 = control
  age       years; blank for 2 records
  smoking   text: none, past or present; blank for 3 records
  drinks    drinks per week; NA for 2 records
  sex       text: female or male (the same within a pair)

True model in the source population, within each pair:
  logit P(case) = const + 0.7 [past] + 1.2 [present] + 0.05 drinks
so the conditional odds ratios are exp(0.7) = 2.0 for past and exp(1.2) = 3.3 for
present smokers against those who never smoked, and exp(0.05) per weekly drink.
"""
import math
import random

random.seed(14)


def subject(sex, age):
    smoking = random.choices(["none", "past", "present"], [0.5, 0.25, 0.25])[0]
    drinks = random.choice([0, 0, 1, 2, 3, 5, 7, 10, 14])
    eta = -1.5 + {"none": 0.0, "past": 0.7, "present": 1.2}[smoking] + 0.05 * drinks
    return {"sex": sex, "age": age + random.randint(-2, 2), "smoking": smoking, "drinks": drinks,
            "p": 1 / (1 + math.exp(-eta))}


records = []
for pair in range(1, 61):
    sex = random.choice(["female", "male"])
    age = random.randint(35, 70)
    wanted = {1: None, 0: None}
    while wanted[1] is None or wanted[0] is None:
        s = subject(sex, age)
        y = 1 if random.random() < s["p"] else 0
        if wanted[y] is None:
            wanted[y] = s
    for y in (1, 0):
        records.append(dict(wanted[y], pair="P%02d" % pair, case=y))
random.shuffle(records)

for i in (7, 80):
    records[i]["age"] = ""
for i in (12, 55, 101):
    records[i]["smoking"] = ""
for i in (30, 66):
    records[i]["drinks"] = "NA"

with open("study.csv", "w", newline="") as out:
    out.write("pair,case,age,smoking,drinks,sex\r\n")
    for r in records:
        out.write("%s,%d,%s,%s,%s,%s\r\n" % (r["pair"], r["case"], r["age"], r["smoking"], r["drinks"], r["sex"]))
