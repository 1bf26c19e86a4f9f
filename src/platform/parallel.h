// Work split into parts and spread over the processor's cores.
//
// runParts(parts, work, context) calls work(part, context) once for every part in
// 0..parts-1 and returns when all have returned. The parts run on the calling thread and
// on up to workerThreads() - 1 others, in no fixed order; a part must touch only what is
// its own. What a part computes never depends on the thread that runs it, so a caller that
// cuts its work into a fixed number of parts (never a number taken from the cores) and
// combines their results in part order prints the same figures on any machine.
//
// The threads are started at the first call that can use them and wait for work between
// calls. BRAXEL_THREADS (a whole number from 1 to 64) sets how many threads take part;
// unset or empty, as many of the processors the process may run on as other programs
// leave free, read again every few hundredths of a second, at least one (the count
// changes only how long a job takes, never its figures). With one thread, runParts runs the
// parts in order on the caller. When a thread cannot be started (too little memory for
// its stack, say) no more are tried, and the parts run on the threads that did start, at
// the least on the caller alone.
#pragma once

// The threads the next job takes: BRAXEL_THREADS, else the processors free now (a setting
// that is not valid counts as unset here). Called on the main thread it may take a new
// reading of the load; the workers are given the last one.
int workerThreads();
// False when BRAXEL_THREADS is set to something other than empty or 1..64 (0, -1, abc,
// 1e9, 65, " 4"): the program refuses to start with it.
bool threadSettingValid();
// The threads that take part in runParts now, the caller included: workerThreads() once
// every one has started, fewer when some could not be.
int runningThreads();
void runParts(int parts, void (*work)(int part, void* context), void* context);

// A pass over many records (a count, a check, smallest and largest values: whatever
// comes out the same however the records are cut) in parts of consecutive records, cut
// by the count alone: a part for every 65,536 records, at most mostRecordParts, and one
// part, for the caller to read alone, below four.
constexpr int mostRecordParts = 64;
inline int recordPassParts(int records)
{
    const int parts = records / 65536 + (records % 65536 != 0);
    return parts < 4 ? 1 : parts < mostRecordParts ? parts : mostRecordParts;
}
// The first record (records numbered from 1) of part q of parts; the part ends where
// part q + 1 begins.
inline int firstRecordOfPart(int records, int q, int parts)
{
    return 1 + int((long long)records * q / parts);
}
// True on the thread that started the program (the one that reads the keyboard), false
// on the threads of runParts.
bool onMainThread();
