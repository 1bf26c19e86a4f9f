// How many threads a job of runParts should use: as many as the process may run on, less
// the cores that other programs are keeping busy, so that on a loaded machine braxel
// takes no more processors than it gains from.
#pragma once

// The threads for a job. setting: BRAXEL_THREADS (1..64), 0 when unset or empty, and then
// it alone decides. maskCpus: the processors the process may run on; onlineCpus: those
// of the machine; othersRunning: the tasks of other programs running now, machine-wide.
// Without a setting the answer is the mask less its share of the others, at least half
// the mask and two (or the mask when smaller), at most maskCpus and mostThreads.
int threadsForFreeCores(int maskCpus, int onlineCpus, int othersRunning, int setting, int mostThreads);

// The tasks running on the machine at this moment (the fourth field of /proc/loadavg,
// before its slash), the reader included; -1 when it cannot be read.
int runningTasks();
