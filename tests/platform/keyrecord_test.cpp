// The key recorder: every key the program can read is written so that the key decoder
// reads it back as the same key, alone or in any sequence, and each key is in the file
// as soon as it is recorded.
#include <cstdio>
#include <string>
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
