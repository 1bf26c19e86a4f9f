// Recording a session: every key read goes to a file in the scripted-input encoding,
// flushed at once, so that feeding the file to the program as its standard input plays
// the session again (and a crash keeps every key typed before it).
#pragma once

#include <string>

// Starts recording into path: a new file, or an existing recording of keys (or empty
// file) replaced, or a FIFO or device written through. False, with a reason, when the
// file cannot be created, exists and is not a recording of keys, or is a FIFO nobody
// reads. The recording starts with a header line of bytes above 127, which a replay drops.
bool startKeyRecording(const std::string& path, std::string& error);
// The settings of a session that decide which keys it needs: the rows of the screen
// (which decide where a report on the screen stops for MORE) and the additional
// statistics (which lengthen every results report).
struct RecordingSettings {
    int rows;
    bool extended;
};
// Writes the session's settings into the recording, a second header line of bytes above
// 127 (ROWS=25 EXTENDED=0), before its first key; nothing when no recording runs.
void noteRecordingSettings(const RecordingSettings& settings);
// What the start of scripted input says of its settings, read before the first key:
// none (input made by hand, or recorded before the settings were noted), the settings,
// or a settings line that cannot be read. The header's bytes are taken, the first key's
// are left.
enum class RecordedSettings { none, found, unreadable };
RecordedSettings readRecordedSettings(RecordingSettings& settings);
// A file named for writing was found to exist or not, which decides whether its
// overwrite question asks for a key. A recording notes it in a line of bytes above 127
// after the keys that named the file; a replay of a recording with such notes stops,
// status 2 and a message, where the file is found otherwise than it was.
void noteFileFound(bool exists);
// A fit stopped by the user: a recording notes it in a line of bytes above 127 (which
// the key decoder drops, so that an older build replays the keys as before); a replay of
// a recording with notes stops its fit where it finds the note next in the input.
// replayedFitStop takes the note and is true when it is next.
void noteFitStopped();
bool replayedFitStop();
// Adds key to the recording, if one is running. A failed write ends the recording and is
// told on standard error when the program ends.
void recordKey(int key);
// The exit status of a program ending with status: 3 in place of a normal end (0) when
// a write to the recording failed, so that a script sees that the recording is short.
int statusAfterRecording(int status);
// The bytes of key in scripted input: the character itself, CR for Enter, DEL for
// Backspace, ESC for Esc and the terminal sequences of the extended keys; empty for a
// code with no encoding.
std::string scriptedKeyBytes(int key);
