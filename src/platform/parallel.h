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
// calls. BRAXEL_THREADS (1 to 64) sets how many threads take part; otherwise as many as
// the process may run on. With one thread, runParts runs the parts in order on the
// caller.
#pragma once

int workerThreads();
void runParts(int parts, void (*work)(int part, void* context), void* context);
