// Keys: the queue that tests fill first, then standard input through the key decoder;
// and the raw input beneath it, standard input polled and read ahead in blocks.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/device.h"
#include "platform/keydecoder.h"
#include "platform/keyrecord.h"
#include "platform/platform.h"

namespace {

// Input bytes read ahead of the decoder.
unsigned char inputBuffer[512];
std::size_t inputStart = 0;
std::size_t inputEnd = 0;

std::deque<int> queuedKeys;
KeyDecoder decoder = {false};
unsigned char pending[64];
std::size_t pendingCount = 0;

// The message comes after the terminal is restored, so that it stays readable.
[[noreturn]] void inputEndedStop()
{
    // A script's screens are on standard output already; elsewhere the last screen
    // shows what the program was waiting for.
    endProgram(1, deviceMode() != DeviceMode::scripted, "braxel: the input ended while a key was awaited\n");
}

int takeKey(bool record);

void dropPending(std::size_t used)
{
    for (std::size_t i = used; i < pendingCount; ++i) pending[i - used] = pending[i];
    pendingCount -= used;
}

}  // namespace

int takeInputByte(int timeoutMs)
{
    for (;;) {
        if (inputStart < inputEnd) return inputBuffer[inputStart++];
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        int n = poll(&p, 1, timeoutMs);
        if (n < 0) return errno == EINTR ? inputInterrupted : inputEnded;
        if (n == 0) return inputTimedOut;
        ssize_t got = read(STDIN_FILENO, inputBuffer, sizeof inputBuffer);
        if (got > 0) {
            inputStart = 0;
            inputEnd = std::size_t(got);
            continue;
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return inputInterrupted;
        return inputEnded;
    }
}

void dropInputReadAhead() { inputStart = inputEnd = 0; }

bool takeInputBytesIfNext(const std::string& bytes)
{
    std::size_t matched = 0;
    std::size_t inPending = 0;
    for (; inPending < pendingCount && matched < bytes.size(); ++inPending, ++matched)
        if (pending[inPending] != static_cast<unsigned char>(bytes[matched])) return false;
    std::size_t at = inputStart;
    while (matched < bytes.size()) {
        if (at == inputEnd) {
            // The bytes read ahead run short: the unread ones go to the front of the
            // buffer and whatever is at hand is read behind them, without waiting.
            std::memmove(inputBuffer, inputBuffer + inputStart, inputEnd - inputStart);
            at -= inputStart;
            inputEnd -= inputStart;
            inputStart = 0;
            struct pollfd p = {STDIN_FILENO, POLLIN, 0};
            if (inputEnd == sizeof inputBuffer || poll(&p, 1, 0) <= 0) return false;
            ssize_t got = read(STDIN_FILENO, inputBuffer + inputEnd, sizeof inputBuffer - inputEnd);
            if (got <= 0) return false;
            inputEnd += std::size_t(got);
        }
        if (inputBuffer[at] != static_cast<unsigned char>(bytes[matched])) return false;
        ++at;
        ++matched;
    }
    dropPending(inPending);
    inputStart = at;
    return true;
}

std::string takeInputNote()
{
    std::string note;
    for (;;) {
        int b;
        if (pendingCount > 0) {
            b = pending[0];
            if (b < 128) break;
            dropPending(1);
        } else {
            b = takeInputByte(-1);
            if (b == inputInterrupted) continue;
            if (b < 0) break;
            if (b < 128) {
                keepInputByte();
                break;
            }
        }
        note += char(b & 0x7f);
        if (b == ('\n' | 0x80)) break;
    }
    return note;
}

void keepInputByte()
{
    if (inputStart > 0) --inputStart;
}

int readInputByte(int timeoutMs)
{
    for (;;) {
        if (takeResizeSignal()) redrawAfterResize();
        int b = takeInputByte(timeoutMs);
        // Typed while the terminal is too small to show the screen: dropped, not acted on unseen.
        if (b >= 0 && terminalTooSmall()) continue;
        if (b != inputInterrupted) return b;
    }
}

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

void dropTerminalTypeahead()
{
    if (deviceMode() != DeviceMode::terminal) return;
    tcflush(STDIN_FILENO, TCIFLUSH);
    dropInputReadAhead();
    pendingCount = 0;
    decoder.afterCarriageReturn = false;
}

// The keys read here answer no question, so none is recorded; the stop itself is, as a
// note that the key decoder drops, so that the replay stops its fit at the first check.
bool fitStopTyped()
{
    if (!queuedKeys.empty()) return false;
    bool stop = false;
    if (deviceMode() == DeviceMode::scripted) {
        stop = replayedFitStop();
    } else if (deviceMode() == DeviceMode::terminal) {
        while (keyArrives(0))
            if (takeKey(false) == keyEscape) stop = true;
    }
    if (stop) noteFitStopped();
    return stop;
}

int nextKey() { return takeKey(true); }

namespace {

int takeKey(bool record)
{
    if (!queuedKeys.empty()) {
        int k = queuedKeys.front();
        queuedKeys.pop_front();
        if (record) recordKey(k);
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
            if (record) recordKey(k);
            return k;
        }
    }
}

}  // namespace
