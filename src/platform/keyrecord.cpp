// The key recorder. Its encoding is the one the key decoder reads back; the one
// ambiguity, an Esc followed by "[" or "O" (which would read as the start of an escape
// sequence), is broken by a byte of 128, which the decoder drops.
#include "platform/keyrecord.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

std::FILE* recording = nullptr;
std::string recordingPath;
std::string failure;           // why the recording stopped; told at exit
bool lastWasEscape = false;

void tellFailureAtExit()
{
    if (!failure.empty()) std::fprintf(stderr, "braxel: the recording of keys to %s stopped: %s\n",
                                       recordingPath.c_str(), failure.c_str());
}

}  // namespace

std::string scriptedKeyBytes(int key)
{
    switch (key) {
    case keyEnter: return "\r";
    case keyBackspace: return "\x7f";
    case keyEscape: return "\x1b";
    case keyHome: return "\x1b[H";
    case keyEnd: return "\x1b[F";
    case keyUp: return "\x1b[A";
    case keyDown: return "\x1b[B";
    case keyRight: return "\x1b[C";
    case keyLeft: return "\x1b[D";
    case keyInsert: return "\x1b[2~";
    case keyDelete: return "\x1b[3~";
    case keyPageUp: return "\x1b[5~";
    case keyPageDown: return "\x1b[6~";
    default: break;
    }
    if (key >= keyF1 && key < keyF1 + 4) return std::string("\x1bO") + char('P' + (key - keyF1));
    if (key == keyF1 + 4) return "\x1b[15~";
    if (key > keyF1 + 4 && key <= keyF10) return "\x1b[" + std::to_string(17 + (key - keyF1 - 5)) + "~";
    // Line feed reads as Enter, so the program never sees it as a key of its own.
    if (key >= 1 && key < 128 && key != '\n') return std::string(1, char(key));
    return "";
}

bool startKeyRecording(const std::string& path, std::string& error)
{
    std::FILE* f = std::fopen(resolvePath(path).c_str(), "wb");
    if (f == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    if (recording != nullptr) std::fclose(recording);
    recording = f;
    recordingPath = path;
    lastWasEscape = false;
    static bool atExitSet = false;
    if (!atExitSet) std::atexit(tellFailureAtExit);
    atExitSet = true;
    return true;
}

void recordKey(int key)
{
    if (recording == nullptr) return;
    std::string bytes = scriptedKeyBytes(key);
    if (bytes.empty()) return;
    if (lastWasEscape && (bytes[0] == '[' || bytes[0] == 'O')) bytes.insert(bytes.begin(), '\x80');
    lastWasEscape = key == keyEscape;
    if (std::fwrite(bytes.data(), 1, bytes.size(), recording) != bytes.size() || std::fflush(recording) != 0) {
        failure = std::strerror(errno);
        std::fclose(recording);
        recording = nullptr;
    }
}
