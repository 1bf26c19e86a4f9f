// The stop for shortage of memory, which every layer that asks for memory calls. Core
// cannot write on the screen, so the stop with its message there is set from above at
// start-up, as the new handler is; without it (a test, a tool) the message is plain.
#include <cstdio>
#include <cstdlib>

#include "core/datamatrix.h"

namespace {

MemoryStop memoryStop = nullptr;   // the stop set at start-up; nullptr = none

}  // namespace

void setMemoryStop(MemoryStop stop) { memoryStop = stop; }

void stopForMemory()
{
    if (memoryStop != nullptr) memoryStop();
    // fputs on the unbuffered standard error needs no memory.
    std::fputs("braxel: failure to run was due to the limited amount of memory available\n", stderr);
    std::exit(1);
}
