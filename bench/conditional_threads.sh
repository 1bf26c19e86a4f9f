#!/usr/bin/env bash
# Times whole scripted conditional sessions of one program at BRAXEL_THREADS = 1, 2, 4
# and every core, and prints a table in Markdown:
#   4000 sets of 1:3, 20 terms (2250 for braxel-soft);
#   200 sets of 20 members with 5 cases each, 20 terms;
#   braxel-large only: 200,000 sets of 1:4, 10 terms, and 2 sets of 10,000 members with
#   3,000 cases each, 2 terms (the large conditional references).
# A session loads the data, fits one model and writes its report to a file, then leaves.
# The thread counts run in turn (1, 2, 4, all, 1, 2, ...) after one warm-up round; each
# figure is the median of RUNS wall times and the gain the median of the RUNS ratios
# of the 1-thread time to that of the same round. The reports of all thread counts are
# checked to be the same but for the time they took.
#
#   bench/conditional_threads.sh [-n RUNS] PROGRAM       (RUNS 9)
set -euo pipefail

runs=9
if [ "${1:-}" = "-n" ]; then runs=$2; shift 2; fi
[ $# -eq 1 ] || { echo "usage: conditional_threads.sh [-n RUNS] PROGRAM" >&2; exit 2; }
program=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-threads.XXXXXX")
trap '[ -n "${KEEP_SESSION:-}" ] || rm -rf "$work"' EXIT
cd "$work"

python3 - "$runs" "$program" <<'PY'
import os, random, re, statistics, subprocess, sys, time

runs = int(sys.argv[1])
program = sys.argv[2]
name = os.path.basename(program)
cores = len(os.sched_getaffinity(0))
threads = [t for t in (1, 2, 4) if t < cores] + [cores]

def matched(path, sets, size, cases, k, seed):
    # The cases of a set, placed first, have the first three terms shifted; normal
    # deviates written with three decimals.
    rng = random.Random(seed)
    with open(path, "w") as f:
        for s in range(sets):
            for j in range(size):
                shift = 0.3 if j < cases else 0.0
                x = [rng.gauss(shift if v < 3 else 0, 1) for v in range(k)]
                f.write(" ".join(["%d" % (s + 1), "%d" % (j < cases)] + ["%.3f" % v for v in x]) + "\n")

def keys(path, k):
    out = "%s\r\r%d\rSET\rCASE\r" % (path, k + 2) + "".join("X%d\r" % v for v in range(1, k + 1))
    out += "YCASE\r\rFREPORT.TXT\r5\r6SET\r81\r" + " ".join("X%d" % v for v in range(1, k + 1)) + " \r"
    return out + "x" * (2 * (-(-k // 20)) + 1) + "13\rN"

def session(keyfile, t):
    if os.path.exists("REPORT.TXT"):
        os.remove("REPORT.TXT")
    env = dict(os.environ, BRAXEL_THREADS=str(t))
    with open(keyfile, "rb") as i, open(os.devnull, "wb") as o:
        start = time.perf_counter()
        rc = subprocess.run([program], stdin=i, stdout=o, stderr=o, env=env).returncode
        wall = time.perf_counter() - start
    if rc != 0:
        sys.exit("%s ended with status %d on %s" % (program, rc, keyfile))
    text = open("REPORT.TXT", encoding="latin-1").read()
    if "MAXIMIZED LOG-LIKELIHOOD" not in text:
        sys.exit("no fit reported on %s" % keyfile)
    # The run header's clock time and the closing line of the time taken aside.
    return wall, "".join(l for l in text.splitlines(True)
                         if not l.startswith("TIME (SECONDS)") and not re.search(r"\d\d:\d\d:\d\d", l))

sessions = [("%d sets of 1:3, 20 terms" % (2250 if "soft" in name else 4000),
             (2250 if "soft" in name else 4000, 4, 1, 20)),
            ("200 sets of 20 with 5 cases, 20 terms", (200, 20, 5, 20))]
if "large" in name:
    sessions += [("200,000 sets of 1:4, 10 terms", (200000, 5, 1, 10)),
                 ("2 sets of 10,000 with 3,000 cases, 2 terms", (2, 10000, 3000, 2))]

load = os.getloadavg()[0]
print("%s, %d cores, load average %.1f at the start; medians of %d runs, the thread counts in turn"
      % (name, cores, load, runs))
print()
print("| Session | " + " | ".join("%d thread%s" % (t, "s" if t > 1 else "") for t in threads) + " |")
print("|---|" + "---|" * len(threads))
for n, (title, (sets, size, cases, k)) in enumerate(sessions):
    data = "sets%d.dat" % n
    matched(data, sets, size, cases, k, 16 + n)
    keyfile = "keys%d.txt" % n
    with open(keyfile, "w") as f:
        f.write(keys(data, k))
    times = {t: [] for t in threads}
    reports = set()
    for r in range(runs + 1):
        for t in threads:
            wall, report = session(keyfile, t)
            reports.add(report)
            if r > 0:
                times[t].append(wall)
    if len(reports) != 1:
        sys.exit("\n%s: the reports differ between thread counts" % title)
    cells = []
    for t in threads:
        gain = statistics.median(a / b for a, b in zip(times[1], times[t]))
        cells.append("%.3f s" % statistics.median(times[t]) + ("" if t == 1 else " (%.2f×)" % gain))
    print("| %s | %s |" % (title, " | ".join(cells)))
print()
print("load average %.1f at the end" % os.getloadavg()[0])
PY
