// The key recorder. Its encoding is the one the key decoder reads back; the one
// ambiguity, an Esc followed by "[" or "O" (which would read as the start of an escape
// sequence), is broken by a byte of 128, which the decoder drops.
//
// A recording starts with a header line whose every byte is 128 or above, so the
// decoder drops it on a replay (and recordings made before the header replay as they
// did), while the recorder can tell a recording of its own from any other file: only
// such a file (or an empty one) is replaced; any other existing file is refused, so
// that a slip on the command line cannot wipe a data file. A second such line notes the
// settings that decide which keys the session needs (ROWS=43 EXTENDED=1), so that a
// replay can tell that it would run out of step before it runs a key. Within the keys, a
// line of the same kind after the name of a file to write notes whether it existed, and
// one where the user stopped a fit notes the stop. A FIFO or a device is
// written through; a FIFO is opened without waiting, so that one nobody reads is
// refused at once instead of hanging the start.
#include "platform/keyrecord.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/device.h"
#include "platform/platform.h"

namespace {

int recording = -1;            // the recording's descriptor, -1 when none
std::string recordingPath;
std::string failure;           // why the recording stopped; told at exit
bool lastWasEscape = false;
bool replayHasNotes = false;   // the scripted input is a recording that notes its files

// text with the top bit of every byte set.
std::string highBitText(std::string text)
{
    for (char& c : text) c = char(static_cast<unsigned char>(c) | 0x80);
    return text;
}

// "BRAXEL KEYS" and CR LF, each byte with its top bit set.
std::string recordingHeader() { return highBitText("BRAXEL KEYS\r\n"); }

// The settings line without its top bits: "ROWS=25 EXTENDED=0".
std::string settingsText(const RecordingSettings& settings)
{
    return "ROWS=" + std::to_string(settings.rows) + " EXTENDED=" + (settings.extended ? "1" : "0");
}

// Reads "ROWS=n EXTENDED=b" (each once, in any order); false for anything else.
bool parseSettings(const std::string& line, RecordingSettings& settings)
{
    bool haveRows = false, haveExtended = false;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        std::string word = line.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        if ((word == "ROWS=25" || word == "ROWS=43") && !haveRows) {
            settings.rows = word == "ROWS=25" ? 25 : 43;
            haveRows = true;
        } else if ((word == "EXTENDED=0" || word == "EXTENDED=1") && !haveExtended) {
            settings.extended = word == "EXTENDED=1";
            haveExtended = true;
        } else {
            return false;
        }
    }
    return haveRows && haveExtended;
}

void tellFailureAtExit()
{
    if (!failure.empty()) std::fprintf(stderr, "braxel: the recording of keys to %s stopped: %s\n",
                                       recordingPath.c_str(), failure.c_str());
}

// An existing regular file that may be replaced: empty, or a recording of keys.
bool replaceable(const std::string& path, std::string& error)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::string header = recordingHeader();
    std::string start(header.size(), '\0');
    ssize_t n = read(fd, start.data(), start.size());
    close(fd);
    if (n == 0 || (n == ssize_t(header.size()) && start == header)) return true;
    error = n < 0 ? std::strerror(errno) : "the file exists and is not a recording of keys; it is kept";
    return false;
}

// Opens the recording's file: a new file, a recording or empty file replaced, a FIFO
// with a reader or a device written through. -1 with a reason otherwise.
int openRecording(const std::string& path, std::string& error)
{
    struct stat st;
    int fd;
    if (stat(path.c_str(), &st) != 0) {
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } else if (S_ISREG(st.st_mode)) {
        if (!replaceable(path, error)) return -1;
        fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } else if (S_ISDIR(st.st_mode)) {
        error = std::strerror(EISDIR);
        return -1;
    } else {
        fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENXIO) {
            error = "no program reads the FIFO";
            return -1;
        }
        int flags = fd < 0 ? -1 : fcntl(fd, F_GETFL);
        if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    if (fd < 0) error = std::strerror(errno);
    return fd;
}

// Writes all of bytes; false with failure set when the recording can take no more.
bool writeRecording(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(recording, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? std::strerror(errno) : "nothing could be written";
            close(recording);
            recording = -1;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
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
    int fd = openRecording(resolvePath(path), error);
    if (fd < 0) return false;
    if (recording >= 0) close(recording);
    recording = fd;
    recordingPath = path;
    failure.clear();
    lastWasEscape = false;
    static bool atExitSet = false;
    if (!atExitSet) std::atexit(tellFailureAtExit);
    atExitSet = true;
    if (writeRecording(recordingHeader())) return true;
    error = failure;
    failure.clear();
    return false;
}

void noteRecordingSettings(const RecordingSettings& settings)
{
    if (recording >= 0) writeRecording(highBitText(settingsText(settings) + "\r\n"));
}

RecordedSettings readRecordedSettings(RecordingSettings& settings)
{
    // Every byte of the header is above 127, which the key decoder drops anyway, so the
    // bytes up to the first below 128 (given back) or the second line's end are taken.
    std::string lines;
    int ends = 0;
    while (ends < 2) {
        int b = takeInputByte(-1);
        if (b == inputInterrupted) continue;
        if (b < 0) break;
        if (b < 128) {
            keepInputByte();
            break;
        }
        lines += char(b & 0x7f);
        if (b == ('\n' | 0x80)) ++ends;
    }
    const std::string header = "BRAXEL KEYS\r\n";
    if (lines.compare(0, header.size(), header) != 0 || lines.size() == header.size()) return RecordedSettings::none;
    std::string line = lines.substr(header.size());
    if (ends < 2 || line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0)
        return RecordedSettings::unreadable;
    line.resize(line.size() - 2);
    replayHasNotes = true;
    return parseSettings(line, settings) ? RecordedSettings::found : RecordedSettings::unreadable;
}

void noteFileFound(bool exists)
{
    const std::string note = exists ? "FILE=OLD\r\n" : "FILE=NEW\r\n";
    if (replayHasNotes) {
        std::string recorded = takeInputNote();
        // A note of the other kind: the replay is in another folder than the recording was.
        if ((recorded == "FILE=OLD\r\n" || recorded == "FILE=NEW\r\n") && recorded != note)
            endProgram(2, false,
                       exists ? "braxel: the file just named exists, but did not when the keys were recorded;\n"
                                "replay them in a folder as it was when the recording began\n"
                              : "braxel: the file just named does not exist, but did when the keys were recorded;\n"
                                "replay them in a folder as it was when the recording began\n");
    }
    if (recording >= 0) writeRecording(highBitText(note));
}

namespace {

const char fitStopNote[] = "FIT=STOPPED\r\n";

}  // namespace

void noteFitStopped()
{
    if (recording >= 0) writeRecording(highBitText(fitStopNote));
}

bool replayedFitStop() { return replayHasNotes && takeInputBytesIfNext(highBitText(fitStopNote)); }

int statusAfterRecording(int status) { return status == 0 && !failure.empty() ? 3 : status; }

void recordKey(int key)
{
    if (recording < 0) return;
    std::string bytes = scriptedKeyBytes(key);
    if (bytes.empty()) return;
    if (lastWasEscape && (bytes[0] == '[' || bytes[0] == 'O')) bytes.insert(bytes.begin(), '\x80');
    lastWasEscape = key == keyEscape;
    writeRecording(bytes);
}
