#!/usr/bin/env bash
# What the threads of an unconditional fit gain: one cycle and a whole scripted session
# of a program at BRAXEL_THREADS = 1, 2, 4 and every core, printed as a table in Markdown.
#   cycle:   the program's fit_bench, unconditionalCycleParts at RECORDS (at most 16000)
#            x 59 terms, median of RUNS repetitions, against one sum in record order;
#   session: RECORDS records of TERMS normal deviates with 3 decimals (load, fit all
#            terms and the constant, report to a file, leave); the thread counts run in
#            turn, round after round, after one warm-up round; the figure is the median
#            of the RUNS wall times and the speed-up the median of the ratios to one
#            thread within a round.
# Every session's report is compared with the one-thread report: they must be the same.
#
#   bench/thread_scaling.sh [-n RUNS] [-r RECORDS] [-k TERMS] [PROGRAM [FIT_BENCH]]
#   (default build-bench/braxel87 and build-bench/braxel87-bench-fit_bench, RUNS 9,
#   RECORDS 16000, TERMS 59; FIT_BENCH - leaves out the cycle)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
runs=9 records=16000 terms=59
while getopts n:r:k: o; do
    case $o in
    n) runs=$OPTARG ;;
    r) records=$OPTARG ;;
    k) terms=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
program=$(realpath "${1:-$here/build-bench/braxel87}")
fitbench=${2:-$here/build-bench/braxel87-bench-fit_bench}
[ "$fitbench" = - ] || fitbench=$(realpath "$fitbench")

work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-threads.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - "$runs" "$records" "$terms" "$program" "$fitbench" <<'EOF'
import json, math, os, random, statistics, subprocess, sys, time

runs, records, terms = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
program, fitbench = sys.argv[4], sys.argv[5]
cores = len(os.sched_getaffinity(0))
counts = sorted({1, 2, 4, cores})

rng = random.Random(1988)
with open("data.dat", "w") as f:
    for r in range(records):
        x = [rng.gauss(0, 1) for _ in range(terms)]
        eta = -0.5 + 0.4 * x[0] - 0.3 * x[1] + 0.2 * x[2]
        y = int(rng.random() < 1 / (1 + math.exp(-eta)))
        f.write(" ".join(["%d" % (r + 1), "%d" % y] + ["%.3f" % v for v in x]) + "\n")
rows = terms + 1
pages = -(-rows // 20) + -(-terms // 20) + 1   # the two tables, the closing screen
keys = ("data.dat\r\r%d\rSET\rCASE\r" % (terms + 2) + "".join("X%d\r" % v for v in range(1, terms + 1))
        + "YCASE\r\rFREPORT.TXT\r1\r" + " ".join("X%d" % v for v in range(1, terms + 1)) + " \r"
        + "x" * pages + "13\rN")
with open("keys.txt", "w") as f:
    f.write(keys)

def env(threads):
    e = dict(os.environ)
    e["BRAXEL_THREADS"] = str(threads)
    return e

def session(threads):
    if os.path.exists("REPORT.TXT"):
        os.remove("REPORT.TXT")
    with open("keys.txt", "rb") as i, open(os.devnull, "wb") as o:
        start = time.perf_counter()
        rc = subprocess.run([program], stdin=i, stdout=o, stderr=o, env=env(threads)).returncode
        t = time.perf_counter() - start
    if rc != 0:
        sys.exit("%s ended with status %d" % (program, rc))
    lines = open("REPORT.TXT", encoding="latin-1").read().splitlines()
    # The run's date, times of day and the fit's own timing differ from run to run.
    return t, [l for l in lines if not any(w in l for w in ("Time ", "Date ", "Page ", "TIME (SECONDS)"))]

def cycle(threads, parts):
    n = min(records, 16000)
    out = subprocess.run([fitbench, "--benchmark_filter=^unconditionalCycleParts/%d/59/%d/" % (n, parts),
                          "--benchmark_repetitions=%d" % runs, "--benchmark_format=json"],
                         capture_output=True, text=True, env=env(threads)).stdout
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            return b["real_time"]
    sys.exit("no median from %s" % fitbench)

load = os.getloadavg()[0]
_, reference = session(1)
if not any("LOG-LIKELIHOOD" in l for l in reference):
    sys.exit("no fit in the report")
times = {t: [] for t in counts}
gains = {t: [] for t in counts}
for i in range(runs + 1):
    round_ = {}
    for t in counts:
        round_[t], report = session(t)
        if report != reference:
            sys.exit("the report at %d threads differs from the one at 1 thread" % t)
    if i > 0:
        for t in counts:
            times[t].append(round_[t])
            gains[t].append(round_[1] / round_[t])

print("%s, %d records x %d terms + constant; %d cores, load average %.1f at the start and %.1f at the end;"
      " medians of %d" % (os.path.basename(program), records, terms, cores, load, os.getloadavg()[0], runs))
print()
if fitbench != "-":
    one = cycle(1, 0)
    print("one cycle, %d records x 59 terms, as one sum on one thread: %.2f ms" % (min(records, 16000), one))
    print()
print("| BRAXEL_THREADS | cycle in parts | session | session speed-up |")
print("|---|---|---|---|")
for t in counts:
    c = "%.2f ms" % cycle(t, 1) if fitbench != "-" else ""
    print("| %d | %s | %.3f s | %.2f× |" % (t, c, statistics.median(times[t]), statistics.median(gains[t])))
EOF
