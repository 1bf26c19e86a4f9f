#!/usr/bin/env bash
# Times whole scripted sessions of the real program against R doing the same work, side
# by side on the same data files, and prints a table in Markdown:
#   start-up:      an empty data file (start, the dataset dialogue, leave), program only;
#   unconditional: 16000 records (9000 for braxel-soft), 59 terms and the constant;
#   conditional:   4000 sets of 1:3 (2250 for braxel-soft), 20 terms;
#   conditional:   200 sets of 20 members with 5 cases each, 20 terms.
# A session of the program loads the data, fits one model and writes its report to a
# file, then leaves. The R session reads the same file with read.table, fits with glm
# (stats only) or survival::clogit(method = "exact"), and writes the summary with the
# odds ratios and their limits to a file; it loads no other package.
#
#   bench/fit_session.sh [-n RUNS] PROGRAM...      (default: build-bench/braxel87 and
#                                                   build-bench/braxel-soft, RUNS 9)
#
# Before timing, each session's -2 log-likelihood is checked against R's (to 0.01), so
# both sides are known to fit the same model. The two sides run in turn (program, R,
# program, R, ...) after one warm-up pair; each figure is the median of the RUNS wall
# times, and the ratio is the median of the RUNS ratios of a pair, so that a drift of the
# machine's speed cancels.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
runs=9
if [ "${1:-}" = "-n" ]; then runs=$2; shift 2; fi
if [ $# -eq 0 ]; then set -- "$here/build-bench/braxel87" "$here/build-bench/braxel-soft"; fi
programs=()
for p in "$@"; do programs+=("$(realpath "$p")"); done
command -v Rscript > /dev/null || { echo "Rscript is needed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-session.XXXXXX")
trap '[ -n "${KEEP_SESSION:-}" ] || rm -rf "$work"' EXIT
cd "$work"

python3 - "$runs" "${programs[@]}" <<'EOF'
import math, os, random, statistics, subprocess, sys, time

runs = int(sys.argv[1])
programs = sys.argv[2:]

def write_data(name, rows):
    with open(name, "w") as f:
        for r in rows:
            f.write(" ".join(r) + "\n")

def numeral(x):
    return "%.3f" % x

def unmatched(records, k, rng):
    # Terms are normal deviates; the case status follows a logistic model in three.
    for r in range(records):
        x = [rng.gauss(0, 1) for _ in range(k)]
        eta = -0.5 + 0.4 * x[0] - 0.3 * x[1] + 0.2 * x[2]
        y = int(rng.random() < 1 / (1 + math.exp(-eta)))
        yield ["%d" % (r + 1), "%d" % y] + [numeral(v) for v in x]

def matched(sets, size, cases, k, rng):
    # The cases of a set, placed first, have the first three terms shifted.
    for s in range(sets):
        for j in range(size):
            shift = 0.3 if j < cases else 0.0
            x = [rng.gauss(shift if v < 3 else 0, 1) for v in range(k)]
            yield ["%d" % (s + 1), "%d" % (j < cases)] + [numeral(v) for v in x]

def keys(file, k, conditional, fit=True):
    out = "%s\r\r%d\r" % (file, k + 2) + "SET\rCASE\r" + "".join("X%d\r" % v for v in range(1, k + 1))
    out += "YCASE\r\rFREPORT.TXT\r"
    if conditional:
        out += "5\r6SET\r8"
    if fit:
        # One key for each MORE box of the results screens: the two tables are paged 20
        # rows to a screen (coefficients, with the constant of an unconditional fit, and
        # odds ratios), then the closing screen, which waits whatever the destination.
        rows = k + (0 if conditional else 1)
        pages = -(-rows // 20) + -(-k // 20) + 1
        out += "1\r" + " ".join("X%d" % v for v in range(1, k + 1)) + " \r" + "x" * pages
    return out + "13\rN"

def r_script(file, k, kind):
    head = "d <- read.table('%s', col.names = c('set', 'case', paste0('x', 1:%d)))\n" % (file, k)
    head += "f <- reformulate(paste0('x', 1:%d), 'case')\n" % k
    if kind == "glm":
        body = ("fit <- glm(f, family = binomial, data = d)\n"
                "capture.output(summary(fit), exp(cbind(OR = coef(fit), confint.default(fit))),"
                " file = 'r-report.txt')\n")
    else:
        body = ("suppressPackageStartupMessages(library(survival))\n"
                "fit <- clogit(update(f, . ~ . + strata(set)), data = d, method = 'exact')\n"
                "capture.output(summary(fit), file = 'r-report.txt')\n")
    name = "fit_%s_%s.R" % (kind, file.split(".")[0])
    with open(name, "w") as f:
        f.write(head + body)
    return ["Rscript", "--vanilla", name]

def wall(command, stdin=None):
    with open(stdin, "rb") if stdin else open(os.devnull, "rb") as i, open(os.devnull, "wb") as o:
        start = time.perf_counter()
        rc = subprocess.run(command, stdin=i, stdout=o, stderr=o).returncode
        return time.perf_counter() - start, rc

def program_session(program, keyfile):
    if os.path.exists("REPORT.TXT"):
        os.remove("REPORT.TXT")
    t, rc = wall([program], keyfile)
    if rc != 0:
        sys.exit("%s ended with status %d on %s" % (program, rc, keyfile))
    return t

def check_report(program, keyfile, fitted):
    program_session(program, keyfile)
    text = open("REPORT.TXT", encoding="latin-1").read() if os.path.exists("REPORT.TXT") else ""
    if fitted and "LOG-LIKELIHOOD" not in text:
        sys.exit("no report from %s on %s" % (program, keyfile))
    return text

def same_fit(report, file, k, kind):
    # Both sides fit the same model: -2 log-likelihood of the program's report against
    # R's, computed once apart from the timed runs.
    ours = float(report.split("-2*MAXIMIZED LOG-LIKELIHOOD=")[1].split()[0])
    fit = ("glm(f, family = binomial, data = d)" if kind == "glm" else
           "{suppressPackageStartupMessages(library(survival)); "
           "clogit(update(f, . ~ . + strata(set)), data = d, method = 'exact')}")
    code = ("d <- read.table('%s', col.names = c('set', 'case', paste0('x', 1:%d)))\n"
            "f <- reformulate(paste0('x', 1:%d), 'case')\n"
            "cat(-2 * as.numeric(logLik(%s)))\n" % (file, k, k, fit))
    theirs = float(subprocess.run(["Rscript", "--vanilla", "-e", code], capture_output=True, text=True).stdout)
    if abs(ours - theirs) > 0.01:
        sys.exit("%s: -2 log-likelihood %.4f, R %.4f" % (file, ours, theirs))

r_version = subprocess.run(["Rscript", "--version"], capture_output=True, text=True)
r_version = (r_version.stdout + r_version.stderr).strip().splitlines()[0]
cpu = "?"
for line in open("/proc/cpuinfo"):
    if line.startswith("model name"):
        cpu = line.split(":", 1)[1].strip()
        break
print("%d cores (%s), %s; medians of %d paired runs, program and R in turn, after one warm-up pair"
      % (os.cpu_count(), cpu, r_version, runs))
print()
print("| Session | program | R | R / program |")
print("|---|---|---|---|")
floor = [wall(["true"], "/dev/null")[0] for _ in range(runs + 1)][1:]
print("| for scale: a process that does nothing (true) | %.1f ms | | |" % (1000 * statistics.median(floor)))

for program in programs:
    name = os.path.basename(program)
    records = 9000 if name.startswith("braxel-soft") else 16000
    rng = random.Random(1988)
    files = [("unmatched-%d.dat" % records, 59, False, "glm",
              "unconditional, %d records, 59 terms + constant" % records,
              lambda: unmatched(records, 59, rng)),
             ("pairs13-%d.dat" % records, 20, True, "clogit",
              "%d sets of 1:3, 20 terms" % (records // 4),
              lambda: matched(records // 4, 4, 1, 20, rng)),
             ("sets20.dat", 20, True, "clogit",
              "200 sets of 20 with 5 cases, 20 terms",
              lambda: matched(200, 20, 5, 20, rng))]
    open("empty.dat", "w").close()
    with open("keys-empty.txt", "w") as f:
        f.write(keys("empty.dat", 2, False, fit=False))
    check_report(program, "keys-empty.txt", False)
    times = [program_session(program, "keys-empty.txt") for _ in range(runs + 1)][1:]
    print("| %s: start-up and exit, empty data file | %.1f ms | | |"
          % (name, 1000 * statistics.median(times)))
    for file, k, conditional, kind, label, rows in files:
        if not os.path.exists(file):
            write_data(file, rows())
        keyfile = "keys-%s.txt" % file
        with open(keyfile, "w") as f:
            f.write(keys(file, k, conditional))
        same_fit(check_report(program, keyfile, True), file, k, kind)
        r = r_script(file, k, kind)
        ours, theirs, ratios = [], [], []
        for i in range(runs + 1):
            a = program_session(program, keyfile)
            b, rc = wall(r)
            if rc != 0:
                sys.exit("R ended with status %d on %s" % (rc, file))
            if i > 0:
                ours.append(a)
                theirs.append(b)
                ratios.append(b / a)
        print("| %s: %s | %.3f s | %.3f s | %.1f× |"
              % (name, label, statistics.median(ours), statistics.median(theirs), statistics.median(ratios)))
EOF
