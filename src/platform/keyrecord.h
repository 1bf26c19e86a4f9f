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
