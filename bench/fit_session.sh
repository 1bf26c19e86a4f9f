#!/usr/bin/env bash
# Times whole scripted sessions of the real programs against R doing the same work at
# its fastest, on the same data files, and prints a table in Markdown. A session of a
# program loads the data, fits one model, writes its report to a file and leaves; R's
# reads the same file with data.table::fread, fits with glm, or with survival::clogit by
# Breslow's method where every set has one case (the same likelihood, and its fastest)
# and by the exact method otherwise, and writes the summary to a file.
#
#   braxel87:    an empty data file (start-up and exit alone);
#                16000 records, 59 terms and the constant;
#                4000 sets of 1:3, 20 terms;  200 sets of 20 with 5 cases, 20 terms;
#   braxel-soft: the same with 9000 records and 2250 sets of 1:3;
#   braxel-large: 1,000,000 records, 20 terms and the constant (bench/large_session.sh);
#                200,000 sets of 1:4, 10 terms (bench/large_conditional_reference.sh);
#                with --ten-million also 10,000,000 records x 20 (program alone: R would
#                need minutes and more memory than the rest of the table together).
#
#   bench/fit_session.sh [-n RUNS] [--ten-million] PROGRAM...
#       (default: build-bench/braxel87, build-bench/braxel-soft, build-bench/braxel-large;
#        RUNS 9)
#
# Each row runs three sessions in turn, RUNS times after one warm-up round: the program
# on every core (BRAXEL_THREADS unset), the program on one thread (BRAXEL_THREADS=1) and
# R. Wall times are medians; each ratio is the median of the ratios within a round, so a
# drift of the machine's speed cancels. The CPU ratio compares the user and system time
# of R (every thread and child) with the program's on every core. Before timing, each
# session's -2 log-likelihood is checked against R's (to 0.01), so both sides are known
# to fit the same model, and the one-thread report against the every-core one (the same
# apart from the times).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
runs=9
ten=0
while [ $# -gt 0 ]; do
    case $1 in
    -n) runs=$2; shift 2 ;;
    --ten-million) ten=1; shift ;;
    *) break ;;
    esac
done
if [ $# -eq 0 ]; then
    set -- "$here/build-bench/braxel87" "$here/build-bench/braxel-soft" "$here/build-bench/braxel-large"
fi
programs=()
for p in "$@"; do programs+=("$(realpath "$p")"); done
command -v Rscript > /dev/null || { echo "Rscript is needed (Debian: r-base-core)" >&2; exit 1; }
for package in data.table survival; do
    Rscript -e "suppressPackageStartupMessages(library($package))" > /dev/null 2>&1 ||
        { echo "R's package $package is needed (Debian: r-cran-${package/./-})" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-session.XXXXXX")
trap '[ -n "${KEEP_SESSION:-}" ] || rm -rf "$work"' EXIT
cd "$work"

python3 - "$runs" "$ten" "${programs[@]}" <<'EOF'
import math, os, random, re, statistics, subprocess, sys, time

runs = int(sys.argv[1])
ten = sys.argv[2] == "1"
programs = sys.argv[3:]

def numeral(x):
    return "%.3f" % x

def unmatched(records, k, rng):
    # Terms are normal deviates; the case status follows a logistic model in three.
    for r in range(records):
        x = [rng.gauss(0, 1) for _ in range(k)]
        eta = -0.5 + 0.4 * x[0] - 0.3 * x[1] + 0.2 * x[2]
        y = int(rng.random() < 1 / (1 + math.exp(-eta)))
        yield "%d %d %s\n" % (r + 1, y, " ".join(numeral(v) for v in x))

def matched(sets, size, cases, k, rng):
    # The cases of a set, placed first, have the first three terms shifted.
    for s in range(sets):
        for j in range(size):
            shift = 0.3 if j < cases else 0.0
            x = [rng.gauss(shift if v < 3 else 0, 1) for v in range(k)]
            yield "%d %d %s\n" % (s + 1, j < cases, " ".join(numeral(v) for v in x))

def halves(x_count, rng):
    return [float(rng.random() < 0.4) if v % 3 == 0 else round(rng.random() * 8) / 2 - 2
            for v in range(x_count)]

def large_unmatched(records, k, rng):
    # The records of bench/large_session.sh: halves between -2 and 2, or 0/1.
    for r in range(records):
        x = halves(k, rng)
        eta = -1 + 0.3 * x[0] - 0.2 * x[1] + 0.1 * x[2] + 0.05 * x[4]
        y = int(rng.random() < 1 / (1 + math.exp(-eta)))
        yield "%d %d %s\n" % (r + 1, y, " ".join("%g" % v for v in x))

def large_matched(sets, size, cases, k, rng):
    # The sets of bench/large_conditional_reference.sh: the cases are the members whose
    # logistic draw is highest, placed first.
    for s in range(sets):
        rows = []
        for j in range(size):
            x = halves(k, rng)
            rows.append((0.5 * x[0] - 0.3 * x[1] + rng.gauss(0, 1.5), x))
        rows.sort(key=lambda r: -r[0])
        for j, (_, x) in enumerate(rows):
            yield "%d %d %s\n" % (s + 1, j < cases, " ".join("%g" % v for v in x))

def write_data(name, rows):
    if not os.path.exists(name):
        with open(name, "w") as f:
            f.writelines(rows)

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

def r_fit(kind):
    if kind == "glm":
        return "glm(f, family = binomial, data = d)"
    return ("clogit(update(f, . ~ . + strata(set)), data = d, method = '%s')"
            % ("approximate" if kind == "breslow" else "exact"))

def r_head(file, k, kind):
    # Only the packages the fit needs: loading survival alone takes R longer than glm.
    packages = "library(data.table)" if kind == "glm" else "library(data.table); library(survival)"
    return ("suppressPackageStartupMessages({%s})\n" % packages +
            "d <- fread('%s', header = FALSE, col.names = c('set', 'case', paste0('x', 1:%d)))\n"
            "f <- reformulate(paste0('x', 1:%d), 'case')\n" % (file, k, k))

def r_script(file, k, kind):
    body = "fit <- %s\n" % r_fit(kind)
    if kind == "glm":
        body += ("capture.output(summary(fit), exp(cbind(OR = coef(fit), confint.default(fit))),"
                 " file = 'r-report.txt')\n")
    else:
        body += "capture.output(summary(fit), file = 'r-report.txt')\n"
    name = "fit_%s_%s.R" % (kind, file.split(".")[0])
    with open(name, "w") as f:
        f.write(r_head(file, k, kind) + body)
    return ["Rscript", "--vanilla", name]

def run(command, stdin=None, env=None):
    # Wall seconds, CPU seconds of the process with its threads and every child it
    # waited for, and its peak MiB.
    with open(stdin, "rb") if stdin else open(os.devnull, "rb") as i, open(os.devnull, "wb") as o:
        start = time.perf_counter()
        child = subprocess.Popen(command, stdin=i, stdout=o, stderr=o, env=env)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit("%s ended with status %d" % (" ".join(command), child.returncode))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024

every_core = {k: v for k, v in os.environ.items() if k != "BRAXEL_THREADS"}
one_thread = dict(every_core, BRAXEL_THREADS="1")

def session(program, keyfile, env):
    if os.path.exists("REPORT.TXT"):
        os.remove("REPORT.TXT")
    return run([program], keyfile, env)

def report(program, keyfile, env):
    session(program, keyfile, env)
    text = open("REPORT.TXT", encoding="latin-1").read() if os.path.exists("REPORT.TXT") else ""
    if "LOG-LIKELIHOOD" not in text:
        sys.exit("no report from %s on %s" % (program, keyfile))
    return text

def without_times(text):
    # The report's clock time and the fit's time are the only lines that may differ.
    text = re.sub(r"\d\d:\d\d:\d\d(\.\d+)?", "", text)
    return re.sub(r"TIME \(SECONDS\).*", "", text)

def same_fit(text, file, k, kind):
    ours = float(text.split("-2*MAXIMIZED LOG-LIKELIHOOD=")[1].split()[0])
    code = r_head(file, k, kind) + "cat(sprintf('%%.6f', -2 * as.numeric(logLik(%s))))\n" % r_fit(kind)
    theirs = float(subprocess.run(["Rscript", "--vanilla", "-e", code], capture_output=True, text=True).stdout)
    if abs(ours - theirs) > 0.01:
        sys.exit("%s: -2 log-likelihood %.4f, R %.4f" % (file, ours, theirs))

def version(command):
    out = subprocess.run(command, capture_output=True, text=True)
    return (out.stdout + out.stderr).strip().splitlines()[0]

def loadavg():
    return " ".join(open("/proc/loadavg").read().split()[:3])

cpu = "?"
for line in open("/proc/cpuinfo"):
    if line.startswith("model name"):
        cpu = line.split(":", 1)[1].strip()
        break
packages = subprocess.run(["Rscript", "-e", "cat(format(packageVersion('data.table')), format(packageVersion('survival')))"],
                          capture_output=True, text=True).stdout.split()
print("%d cores (%s), %d in this process's affinity; %s, data.table %s, survival %s"
      % (os.cpu_count(), cpu, len(os.sched_getaffinity(0)), version(["Rscript", "--version"]), *packages))
print("load average at the start: %s; medians of %d rounds (every core, one thread, R in turn) after one warm-up round" % (loadavg(), runs))
print()
print("| Session | braxel, every core | braxel, 1 thread | R | R / braxel, every core | R / braxel, 1 thread | R CPU / braxel CPU | peak MiB braxel / R |")
print("|---|---|---|---|---|---|---|---|")
floor = [run(["true"])[0] for _ in range(runs + 1)][1:]
print("| for scale: a process that does nothing (true) | %.1f ms | | | | | | |" % (1000 * statistics.median(floor)))

def seconds(t):
    return "%.1f ms" % (1000 * t) if t < 0.1 else "%.3f s" % t

for program in programs:
    name = os.path.basename(program)
    rng = random.Random(1988)
    if name.startswith("braxel-large"):
        rows = [("large-1000000.dat", 20, False, "glm", "1,000,000 records, 20 terms + constant",
                 lambda: large_unmatched(1000000, 20, random.Random(18))),
                ("sets14-200000.dat", 10, True, "breslow", "200,000 sets of 1:4, 10 terms",
                 lambda: large_matched(200000, 5, 1, 10, random.Random(18)))]
        if ten:
            rows.append(("large-10000000.dat", 20, False, None, "10,000,000 records, 20 terms + constant",
                         lambda: large_unmatched(10000000, 20, random.Random(18))))
    else:
        records = 9000 if name.startswith("braxel-soft") else 16000
        rows = [("unmatched-%d.dat" % records, 59, False, "glm",
                 "%d records, 59 terms + constant" % records, lambda: unmatched(records, 59, rng)),
                ("pairs13-%d.dat" % records, 20, True, "breslow",
                 "%d sets of 1:3, 20 terms" % (records // 4), lambda: matched(records // 4, 4, 1, 20, rng)),
                ("sets20.dat", 20, True, "exact",
                 "200 sets of 20 with 5 cases, 20 terms", lambda: matched(200, 20, 5, 20, rng))]
        open("empty.dat", "w").close()
        with open("keys-empty.txt", "w") as f:
            f.write(keys("empty.dat", 2, False, fit=False))
        times = [session(program, "keys-empty.txt", every_core)[0] for _ in range(runs + 1)][1:]
        print("| %s: start-up and exit, empty data file | %.1f ms | | | | | | |"
              % (name, 1000 * statistics.median(times)))
    for file, k, conditional, kind, label, data in rows:
        write_data(file, data())
        keyfile = "keys-%s.txt" % file
        with open(keyfile, "w") as f:
            f.write(keys(file, k, conditional))
        every = report(program, keyfile, every_core)
        if without_times(report(program, keyfile, one_thread)) != without_times(every):
            sys.exit("%s on %s: the one-thread report differs from the every-core report" % (name, file))
        if kind:
            same_fit(every, file, k, kind)
            r = r_script(file, k, kind)
        figures = {"all": [], "one": [], "r": [], "ratio all": [], "ratio one": [], "cpu": [], "peak": [], "r peak": []}
        for i in range(runs + 1):
            a = session(program, keyfile, every_core)
            b = session(program, keyfile, one_thread)
            c = run(r) if kind else None
            if i == 0:
                continue
            figures["all"].append(a[0])
            figures["one"].append(b[0])
            figures["peak"].append(a[2])
            if c:
                figures["r"].append(c[0])
                figures["ratio all"].append(c[0] / a[0])
                figures["ratio one"].append(c[0] / b[0])
                figures["cpu"].append(c[1] / a[1])
                figures["r peak"].append(c[2])
        m = {key: statistics.median(v) if v else None for key, v in figures.items()}
        if kind:
            print("| %s: %s | %s | %s | %s | %.1f× | %.1f× | %.1f× | %.0f / %.0f |"
                  % (name, label, seconds(m["all"]), seconds(m["one"]), seconds(m["r"]),
                     m["ratio all"], m["ratio one"], m["cpu"], m["peak"], m["r peak"]))
        else:
            print("| %s: %s | %s | %s | | | | | %.0f / |"
                  % (name, label, seconds(m["all"]), seconds(m["one"]), m["peak"]))
print()
print("load average at the end: %s" % loadavg())
EOF
