// The key decoder gives the program's key code for each byte sequence terminals send,
// waits for the rest of a sequence that arrives in pieces, and swallows the line feed
// after a carriage return also when it comes in the next read.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/keydecoder.h"
#include "platform/platform.h"

namespace {

// Decodes all of bytes as if they arrived at once and then input paused.
std::vector<int> decodeAll(const std::string& bytes)
{
    // One decoder serves the whole string, because it carries state from call to call: after a
    // carriage return it must remember to swallow a following line feed, so "1\r\n2" gives 1,
    // Enter, 2.
    KeyDecoder decoder = {false};
    std::vector<int> keys;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        std::size_t used = 0;
        // The first call says more bytes may follow, so an unfinished sequence is held back. The
        // second, with true, says input has paused and forces a decision: Esc and "[" alone then
        // come out as 27 and '['.
        int k = decodeKey(decoder, p, left, false, used);
        if (k == keyIncomplete) k = decodeKey(decoder, p, left, true, used);
        EXPECT_GT(used, 0u) << "no progress on " << bytes;
        // EXPECT_GT reports a failure but does not stop, so without this break a decoder that
        // consumes nothing would loop forever.
        if (used == 0) break;
        // Negative results consume bytes without giving a key, as for NUL, non-ASCII bytes and
        // unknown sequences.
        if (k >= 0) keys.push_back(k);
        p += used;
        left -= used;
    }
    return keys;
}

// The bytes are a std::string, not a C string, so that a case can contain NUL.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
};

class KeyDecoderTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTable, GivesTheProgramKeyCodes)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decodeAll(c.bytes), c.keys) << c.name;
}

const std::string esc = "\033";

// "a\xc3\xa9" and "b\xff" are separate literals because a hex escape would take the b as another
// digit. The NUL case passes its length, 3, since construction from a plain C string would stop
// after the a.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyDecoderTable,
    testing::Values(
        DecodeCase{"plain text", "aZ9 ~", {'a', 'Z', '9', ' ', '~'}},
        DecodeCase{"enter as CR", "\r", {13}},
        DecodeCase{"enter as LF", "\n", {13}},
        DecodeCase{"CR LF is one enter", "1\r\n2", {'1', 13, '2'}},
        DecodeCase{"two LFs are two enters", "\n\n", {13, 13}},
        DecodeCase{"CR CR are two enters", "\r\r", {13, 13}},
        DecodeCase{"DEL is backspace", "\x7f\b", {8, 8}},
        DecodeCase{"ctrl-C is a key", "\x03", {3}},
        DecodeCase{"lone Esc", esc, {27}},
        DecodeCase{"Esc then a letter", esc + "y", {27, 'y'}},
        DecodeCase{"Esc Esc", esc + esc, {27, 27}},
        DecodeCase{"arrows CSI", esc + "[A" + esc + "[B" + esc + "[C" + esc + "[D", {200, 208, 205, 203}},
        DecodeCase{"arrows SS3", esc + "OA" + esc + "OB" + esc + "OC" + esc + "OD", {200, 208, 205, 203}},
        DecodeCase{"xterm Home End", esc + "[H" + esc + "[F" + esc + "OH" + esc + "OF", {199, 207, 199, 207}},
        DecodeCase{"VT220 Home End", esc + "[1~" + esc + "[4~", {199, 207}},
        DecodeCase{"rxvt Home End", esc + "[7~" + esc + "[8~", {199, 207}},
        DecodeCase{"Ins Del PgUp PgDn", esc + "[2~" + esc + "[3~" + esc + "[5~" + esc + "[6~", {210, 211, 201, 209}},
        DecodeCase{"modified arrow", esc + "[1;5C", {205}},
        DecodeCase{"modified Del", esc + "[3;2~", {211}},
        DecodeCase{"F1-F4 SS3", esc + "OP" + esc + "OQ" + esc + "OR" + esc + "OS", {187, 188, 189, 190}},
        DecodeCase{"F1-F5 VT220", esc + "[11~" + esc + "[12~" + esc + "[13~" + esc + "[14~" + esc + "[15~",
                   {187, 188, 189, 190, 191}},
        DecodeCase{"F6-F10", esc + "[17~" + esc + "[18~" + esc + "[19~" + esc + "[20~" + esc + "[21~",
                   {192, 193, 194, 195, 196}},
        DecodeCase{"Linux console F1-F5", esc + "[[A" + esc + "[[E", {187, 191}},
        DecodeCase{"keypad enter", esc + "OM", {13}},
        DecodeCase{"unknown sequences are dropped", esc + "[99~x" + esc + "[Zy", {'x', 'y'}},
        DecodeCase{"cut-off sequence is Esc and text", esc + "[", {27, '['}},
        DecodeCase{"non-ASCII bytes are dropped", "a\xc3\xa9" "b\xff", {'a', 'b'}},
        DecodeCase{"NUL is dropped", std::string("a\0b", 3), {'a', 'b'}}),
    [](const testing::TestParamInfo<DecodeCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and names must be unique:
        // "Esc Esc" becomes Esc_Esc, so two names differing only in punctuation would collide.
        std::string n;
        for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(KeyDecoder, WaitsForTheRestOfASequence)
{
    KeyDecoder decoder = {false};
    // Starting at 99 shows that the decoder itself sets the count to 0 when it has to wait.
    std::size_t used = 99;
    const unsigned char part[] = {27, '[', '3'};
    EXPECT_EQ(decodeKey(decoder, part, 1, false, used), keyIncomplete);
    EXPECT_EQ(used, 0u);
    // Nothing was consumed, so the caller keeps the bytes and offers the sequence again from its
    // Esc, now longer.
    EXPECT_EQ(decodeKey(decoder, part, 3, false, used), keyIncomplete);
    const unsigned char whole[] = {27, '[', '3', '~'};
    EXPECT_EQ(decodeKey(decoder, whole, 4, false, used), keyDelete);
    EXPECT_EQ(used, 4u);
}

TEST(KeyDecoder, LineFeedAfterCarriageReturnIsSwallowedAcrossReads)
{
    KeyDecoder decoder = {false};
    std::size_t used = 0;
    const unsigned char cr[] = {'\r'};
    const unsigned char lf[] = {'\n'};
    EXPECT_EQ(decodeKey(decoder, cr, 1, false, used), keyEnter);
    EXPECT_EQ(decodeKey(decoder, lf, 1, false, used), keyNothing);
    EXPECT_EQ(used, 1u);
    // The swallowing applies once: a second line feed is an Enter of its own.
    EXPECT_EQ(decodeKey(decoder, lf, 1, false, used), keyEnter);
}

}  // namespace
