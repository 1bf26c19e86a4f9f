// Provisional device: keys from the queue only, no drawing. Replaced by the terminal
// device and the scripted-input reader.
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <sys/stat.h>

#include "console/screen.h"

namespace {
// Raw bytes and key codes share this queue and leave it in the order they were added.
std::deque<int> pendingKeys;
}

int openTerminal() { return 25; }
void refreshTerminal() {}
void closeTerminal() {}
bool terminalHasColour() { return true; }
void terminalCursorShape(std::uint16_t, bool) {}
void terminalBell() {}

void queueKeys(const std::string& bytes)
{
    // Taken as unsigned char, a byte such as 0xE9 is queued as 233 rather than a negative number.
    for (unsigned char c : bytes) pendingKeys.push_back(c);
}
void queueKey(int code) { pendingKeys.push_back(code); }

int nextKey()
{
    // endProgram leaves through std::exit, so front() below is not reached with an empty queue.
    if (pendingKeys.empty()) {
        std::fprintf(stderr, "braxel: input ended while a key was awaited\n");
        endProgram(1, true);
    }
    int k = pendingKeys.front();
    pendingKeys.pop_front();
    return k;
}

void endProgram(int status, bool dumpScreen)
{
    closeTerminal();
    if (dumpScreen) std::fputs(screenText().c_str(), stderr);
    std::exit(status);
}

ClockReading readClock()
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
    return ClockReading{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0};
}

std::uint64_t availableMemory() { return 64ull << 20; }

std::string resolvePath(const std::string& typed) { return typed; }

bool isRegularFile(const std::string& typed)
{
    struct stat st;
    // st is read only after stat succeeds; a link to a regular file counts, since stat follows
    // links.
    return stat(resolvePath(typed).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool removeFile(const std::string& typed) { return std::remove(resolvePath(typed).c_str()) == 0; }
bool sendToPrinter(const std::string&) { return false; }
std::string environmentValue(const char* name)
{
    const char* v = std::getenv(name);
    // An unset variable gives the same result as an empty one.
    return v ? v : "";
}
