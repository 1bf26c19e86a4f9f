// The key recorder: every key the program can read is written so that the key decoder
// reads it back as the same key, alone or in any sequence, and each key is in the file
// as soon as it is recorded.
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/keydecoder.h"
#include "platform/keyrecord.h"
#include "platform/platform.h"
#include "support/files.h"

namespace {

// Every key code the decoder hands to the program.
std::vector<int> everyKey()
{
    std::vector<int> keys;
    for (int c = 1; c < 128; ++c)
        if (c != '\n' && c != 127) keys.push_back(c);   // LF reads as Enter, DEL as Backspace
    for (int k : {keyHome, keyUp, keyPageUp, keyLeft, keyRight, keyEnd, keyDown, keyPageDown, keyInsert, keyDelete})
        keys.push_back(k);
    for (int k = keyF1; k <= keyF10; ++k) keys.push_back(k);
    return keys;
}

// Decodes bytes as a keystroke file is read: everything at once, then the end.
std::vector<int> decodeAll(const std::string& bytes)
{
    KeyDecoder decoder = {false};
    std::vector<int> keys;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        std::size_t used = 0;
        int k = decodeKey(decoder, p, left, true, used);
        if (k >= 0) keys.push_back(k);
        p += used;
        left -= used;
    }
    return keys;
}

}  // namespace

TEST(KeyRecording, EveryKeyReadsBackAsItself)
{
    for (int k : everyKey()) EXPECT_EQ(decodeAll(scriptedKeyBytes(k)), std::vector<int>{k}) << "key " << k;
    EXPECT_EQ(scriptedKeyBytes(0), "");
    EXPECT_EQ(scriptedKeyBytes('\n'), "");
}

TEST(KeyRecording, ASessionOfKeysReplaysInOrderAndIsOnDiskAtOnce)
{
    std::string path = freshTestFile("keys", "session");
    std::string error;
    ASSERT_TRUE(startKeyRecording(path, error)) << error;
    // Every key after every other, so that no pair runs together into a different key:
    // Esc then "[" or "O" is the case that needs care.
    std::vector<int> keys = everyKey();
    std::vector<int> session;
    for (int a : {int(keyEscape), int('['), int('O'), int(keyEnter), int(keyHome)})
        for (int b : keys) {
            session.push_back(a);
            session.push_back(b);
        }
    std::size_t checked = 0;
    for (int k : session) {
        recordKey(k);
        // Flushed at once: the file holds every key so far.
        if (++checked % 97 == 0) {
            EXPECT_EQ(decodeAll(readWholeFile(path)).size(), checked);
        }
    }
    EXPECT_EQ(decodeAll(readWholeFile(path)), session);

    std::string dir = testing::TempDir() + "/no-such-folder-" + std::to_string(getpid());
    EXPECT_FALSE(startKeyRecording(dir + "/keys", error));
    EXPECT_EQ(error, "No such file or directory");
    std::remove(path.c_str());
}

// An existing file is replaced only when it is a recording of keys (or empty): a data
// file named by a slip on the command line stays as it was, and is named in the reason.
TEST(KeyRecording, OnlyAnEarlierRecordingOrAnEmptyFileIsReplaced)
{
    std::string error;
    std::string earlier = freshTestFile("keys", "earlier");
    ASSERT_TRUE(startKeyRecording(earlier, error)) << error;
    recordKey('A');
    std::string recording = readWholeFile(earlier);
    const struct {
        const char* what;
        std::string contents;
        bool replaced;
    } cases[] = {
        {"an earlier recording", recording, true},
        {"an empty file", "", true},
        {"a data file", "1 0 56 1\r\n0 0 61 2\r\n", false},
        {"a recording's header cut short", recording.substr(0, 5), false},
        {"keys recorded before recordings had a header", "casectl.dat\rcasectl.dic\rS", false},
    };
    for (const auto& c : cases) {
        std::string path = freshTestFile("keys", "existing");
        std::ofstream(path, std::ios::binary) << c.contents;
        error.clear();
        EXPECT_EQ(startKeyRecording(path, error), c.replaced) << c.what << ": " << error;
        if (c.replaced) {
            recordKey('B');
            EXPECT_EQ(decodeAll(readWholeFile(path)), std::vector<int>{'B'}) << c.what;
        } else {
            EXPECT_EQ(readWholeFile(path), c.contents) << c.what;
            EXPECT_NE(error.find("not a recording of keys"), std::string::npos) << c.what << ": " << error;
        }
        std::remove(path.c_str());
    }
    std::remove(earlier.c_str());
}

// The settings go in a second header line of high bytes before the first key; the
// recording still reads back as its keys alone and may be replaced by the next one.
TEST(KeyRecording, TheSettingsAreNotedInTheHeaderBeforeTheFirstKey)
{
    std::string path = freshTestFile("keys", "settings");
    std::string error;
    const struct {
        RecordingSettings settings;
        const char* line;
    } cases[] = {
        {{25, false}, "ROWS=25 EXTENDED=0\r\n"},
        {{43, true}, "ROWS=43 EXTENDED=1\r\n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(startKeyRecording(path, error)) << error;
        noteRecordingSettings(c.settings);
        recordKey('A');
        std::string expected = std::string("BRAXEL KEYS\r\n") + c.line;
        for (char& b : expected) b = char(static_cast<unsigned char>(b) | 0x80);
        EXPECT_EQ(readWholeFile(path), expected + "A") << c.line;
        EXPECT_EQ(decodeAll(readWholeFile(path)), std::vector<int>{'A'}) << c.line;
    }
    std::remove(path.c_str());
}

// A FIFO nobody reads is refused at once, not waited on; one with a reader gets the
// keys. When the reader goes away the recording fails, and a normal end then exits
// with status 3 (any other status stays).
TEST(KeyRecording, AFifoIsWrittenThroughAndAFailedRecordingShowsInTheExitStatus)
{
    std::signal(SIGPIPE, SIG_IGN);   // as the program does
    std::string path = freshTestFile("keys", "fifo");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(startKeyRecording(path, error));
    EXPECT_EQ(error, "no program reads the FIFO");

    int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(startKeyRecording(path, error)) << error;
    recordKey(keyF1);
    char got[64];
    ssize_t n = read(reader, got, sizeof got);
    ASSERT_GT(n, 0);
    EXPECT_EQ(decodeAll(std::string(got, std::size_t(n))), std::vector<int>{keyF1});
    EXPECT_EQ(statusAfterRecording(0), 0);
    close(reader);
    recordKey('x');
    EXPECT_EQ(statusAfterRecording(0), 3);
    EXPECT_EQ(statusAfterRecording(1), 1);
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    std::remove(path.c_str());
}
