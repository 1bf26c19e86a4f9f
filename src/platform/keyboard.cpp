// Keys: the queue that tests fill first, then standard input through the key decoder.
#include <cstdio>
#include <deque>

#include "platform/device.h"
#include "platform/keydecoder.h"
#include "platform/keyrecord.h"
#include "platform/platform.h"

namespace {

// How long a lone Esc waits for the rest of a sequence.
constexpr int escapeWaitMs = 25;

std::deque<int> queuedKeys;
KeyDecoder decoder = {false};
unsigned char pending[64];
std::size_t pendingCount = 0;

[[noreturn]] void inputEndedStop()
{
    std::fflush(stdout);
    std::fputs("braxel: the input ended while a key was awaited\n", stderr);
    // A script's screens are on standard output already; elsewhere the last screen
    // shows what the program was waiting for.
    endProgram(1, deviceMode() != DeviceMode::scripted);
}

void dropPending(std::size_t used)
{
    for (std::size_t i = used; i < pendingCount; ++i) pending[i - used] = pending[i];
    pendingCount -= used;
}

}  // namespace

void queueKeys(const std::string& bytes)
{
    for (unsigned char c : bytes) queuedKeys.push_back(c);
}

void queueKey(int code) { queuedKeys.push_back(code); }

bool keyArrives(int timeoutMs)
{
    if (!queuedKeys.empty() || pendingCount > 0) return true;
    if (deviceMode() == DeviceMode::closed) return false;
    int b = readInputByte(timeoutMs);
    if (b == inputTimedOut) return false;
    // An ended input is left for nextKey to report.
    if (b >= 0) pending[pendingCount++] = static_cast<unsigned char>(b);
    return true;
}

bool keysFromScript() { return deviceMode() == DeviceMode::scripted; }

int nextKey()
{
    if (!queuedKeys.empty()) {
        int k = queuedKeys.front();
        queuedKeys.pop_front();
        recordKey(k);
        return k;
    }
    if (deviceMode() == DeviceMode::closed) inputEndedStop();
    bool ended = false;
    for (;;) {
        if (pendingCount == 0) {
            if (ended) inputEndedStop();
            int b = readInputByte(-1);
            if (b == inputEnded) inputEndedStop();
            if (b >= 0) pending[pendingCount++] = static_cast<unsigned char>(b);
            continue;
        }
        std::size_t used = 0;
        int k = decodeKey(decoder, pending, pendingCount, ended, used);
        if (k == keyIncomplete) {
            int b = pendingCount < sizeof pending ? readInputByte(escapeWaitMs) : inputTimedOut;
            if (b >= 0) {
                pending[pendingCount++] = static_cast<unsigned char>(b);
            } else {
                // Nothing more came: decode what there is as final, but keep reading later.
                k = decodeKey(decoder, pending, pendingCount, true, used);
                if (b == inputEnded) ended = true;
            }
            if (k == keyIncomplete) continue;
        }
        dropPending(used);
        if (k >= 0) {
            recordKey(k);
            return k;
        }
    }
}
