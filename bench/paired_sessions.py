#!/usr/bin/env python3
# Times two programs on the same scripted session in turn, old then new, PAIRS times after
# one warm-up pair, in the current folder (REPORT.TXT, which the sessions write, is removed
# before each run): the medians of the wall and CPU milliseconds of each, and the median of
# the paired ratios new/old with its quartiles, so that a drift of the machine's speed
# cancels. VARIABLE=VALUE arguments are set for both programs.
#
#   bench/paired_sessions.py PAIRS KEYFILE OLD_PROGRAM NEW_PROGRAM [VARIABLE=VALUE...]
import os, statistics, subprocess, sys, time

pairs, keys, old, new = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
env = dict(os.environ)
for setting in sys.argv[5:]:
    name, value = setting.split("=", 1)
    env[name] = value

def run(program):
    if os.path.exists("REPORT.TXT"):
        os.remove("REPORT.TXT")
    with open(keys, "rb") as i, open(os.devnull, "wb") as o:
        start = time.perf_counter()
        child = subprocess.Popen([program], stdin=i, stdout=o, stderr=o, env=env)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
    if status != 0:
        sys.exit("%s ended with status %d" % (program, os.waitstatus_to_exitcode(status)))
    return wall, usage.ru_utime + usage.ru_stime

walls = {old: [], new: []}
cpus = {old: [], new: []}
ratios = []
for i in range(pairs + 1):
    a, b = run(old), run(new)
    if i == 0:
        continue
    for program, (wall, cpu) in ((old, a), (new, b)):
        walls[program].append(wall)
        cpus[program].append(cpu)
    ratios.append(b[0] / a[0])
q = sorted(ratios)
print("%s: old %.2f ms (CPU %.1f ms), new %.2f ms (CPU %.1f ms), new/old %.3f [%.3f..%.3f], %d pairs, load %s"
      % (os.path.basename(keys), 1000 * statistics.median(walls[old]), 1000 * statistics.median(cpus[old]),
         1000 * statistics.median(walls[new]), 1000 * statistics.median(cpus[new]), statistics.median(ratios),
         q[len(q) // 4], q[3 * len(q) // 4], pairs, open("/proc/loadavg").read().split()[0]))
