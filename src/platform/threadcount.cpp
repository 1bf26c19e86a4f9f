// The thread count that follows the free cores, and the reading of the machine's running
// tasks it is taken from.
//
// /proc/loadavg is a line the kernel makes on the spot ("7.20 7.23 5.64 3/254 15311"): its
// fourth field counts the tasks running or ready to run now, over the whole machine. It
// costs one small read, against /proc/stat's lines for every processor and interrupt.
#include "platform/threadcount.h"

#include <fcntl.h>
#include <unistd.h>

int threadsForFreeCores(int maskCpus, int onlineCpus, int othersRunning, int setting, int mostThreads)
{
    if (setting > 0) return setting < mostThreads ? setting : mostThreads;
    int mask = maskCpus < 1 ? 1 : maskCpus;
    if (mask > mostThreads) mask = mostThreads;
    int others = othersRunning < 0 ? 0 : othersRunning;
    // The count is machine-wide; a process held to some of the processors (taskset) meets
    // only its share of the others, as far as the system spreads them evenly.
    if (onlineCpus > maskCpus && maskCpus > 0) others = int((long long)others * maskCpus / onlineCpus);
    // A floor of half the mask, and two: the system shares a processor among its running
    // threads, so a process with few threads against busy programs gets less of the
    // machine than one with more. Under as many busy loops as processors (15), braxel-
    // large's 1e6-record session took 0.90 s on 4 threads, 0.74 s on 8 and 0.78 s on 15
    // (medians of 7): half the processors lose nothing and leave the rest to the others.
    int floor = (mask + 1) / 2;
    if (floor < 2) floor = 2;
    if (floor > mask) floor = mask;
    int free = mask - others;
    return free < floor ? floor : free;
}

int runningTasks()
{
    int fd = open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char line[128];
    ssize_t got = read(fd, line, sizeof line - 1);
    close(fd);
    if (got <= 0) return -1;
    line[got] = '\0';
    // Past three fields and their blanks to the running count.
    const char* c = line;
    for (int field = 0; field < 3; ++field) {
        while (*c && *c != ' ') ++c;
        while (*c == ' ') ++c;
    }
    if (*c < '0' || *c > '9') return -1;
    long n = 0;
    for (; *c >= '0' && *c <= '9'; ++c)
        if (n < 1000000) n = n * 10 + (*c - '0');
    return *c == '/' ? int(n) : -1;
}
