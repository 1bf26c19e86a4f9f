// Key decoding: control bytes and the Esc sequences of common terminals.
#include "platform/keydecoder.h"

#include "platform/platform.h"

namespace {

constexpr int escape = 27;
constexpr std::size_t longestSequence = 16;

// The key of a VT220-style sequence Esc [ n ~.
int tildeKey(int n)
{
    switch (n) {
    case 1: case 7: return keyHome;
    case 2: return keyInsert;
    case 3: return keyDelete;
    case 4: case 8: return keyEnd;
    case 5: return keyPageUp;
    case 6: return keyPageDown;
    // Two ranges because 16 is not a key number: 15 gives 187 + 4 = 191 (F5), and 17 starts again
    // at F6.
    case 11: case 12: case 13: case 14: case 15: return keyF1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return keyF1 + 5 + (n - 17);
    default: return keyNothing;
    }
}

// The key of a final letter after Esc [ or Esc O (modifier parameters are ignored).
int letterKey(unsigned char c)
{
    switch (c) {
    case 'A': return keyUp;
    case 'B': return keyDown;
    case 'C': return keyRight;
    case 'D': return keyLeft;
    case 'H': return keyHome;
    case 'F': return keyEnd;
    case 'P': return keyF1;
    case 'Q': return keyF1 + 1;
    case 'R': return keyF1 + 2;
    case 'S': return keyF1 + 3;
    default: return keyNothing;
    }
}

// Esc [ ...: a control sequence. bytes[0] is Esc, bytes[1] is '['.
int decodeControlSequence(const unsigned char* bytes, std::size_t count, bool final, std::size_t& used)
{
    // The Linux console sends F1..F5 as Esc [ [ A..E.
    if (count >= 3 && bytes[2] == '[') {
        // The third "[" alone cannot name a key. Once final, just the Esc is used and both
        // brackets are decoded later as typed characters.
        if (count < 4) {
            if (final) { used = 1; return escape; }
            used = 0;
            return keyIncomplete;
        }
        used = 4;
        return (bytes[3] >= 'A' && bytes[3] <= 'E') ? keyF1 + (bytes[3] - 'A') : keyNothing;
    }
    // Staying at -1, as in Esc [ ~, it matches no case in tildeKey and gives keyNothing.
    int first = -1;   // first numeric parameter, -1 = none
    bool inFirst = true;
    for (std::size_t i = 2; i < count; ++i) {
        unsigned char c = bytes[i];
        if (c >= '0' && c <= '9') {
            // Later parameters are skipped: Esc [ 5 ; 2 ~ leaves 5 here and gives Page Up.
            if (inFirst) first = (first < 0 ? 0 : first) * 10 + (c - '0');
            // The cap keeps a long run of digits from overflowing the int; 999 has no key either.
            if (first > 999) first = 999;
        } else if (c == ';') {
            inFirst = false;
        } else if (c >= 0x40 && c <= 0x7E) {
            // The whole sequence is consumed even when it has no key, so its tail never shows up
            // as typed characters.
            used = i + 1;
            if (c == '~') return tildeKey(first);
            return letterKey(c);
        } else if (c < 0x20 || c > 0x7E || i + 1 >= longestSequence) {
            // Not a sequence after all: the Esc stands alone.
            used = 1;
            return escape;
        }
    }
    if (final) { used = 1; return escape; }
    used = 0;
    return keyIncomplete;
}

}  // namespace

int decodeKey(KeyDecoder& decoder, const unsigned char* bytes, std::size_t count, bool final,
              std::size_t& used)
{
    used = 0;
    if (count == 0) return final ? keyNothing : keyIncomplete;
    unsigned char c = bytes[0];
    bool afterCr = decoder.afterCarriageReturn;
    // Set on each call with input, so only a line feed directly after the carriage return is
    // swallowed. The incomplete returns below put the old value back, as the same bytes are
    // decoded again.
    decoder.afterCarriageReturn = (c == '\r');
    if (c != escape) {
        used = 1;
        if (c == '\r') return keyEnter;
        // Enter was already returned for the CR without waiting for this byte.
        if (c == '\n') return afterCr ? keyNothing : keyEnter;
        if (c == 127) return keyBackspace;
        // Passed on, a byte of 200 would be taken for keyUp.
        if (c == 0 || c >= 128) return keyNothing;
        return c;
    }
    if (count == 1) {
        if (final) { used = 1; return escape; }
        decoder.afterCarriageReturn = afterCr;
        return keyIncomplete;
    }
    int key = escape;
    if (bytes[1] == '[') {
        key = decodeControlSequence(bytes, count, final, used);
    } else if (bytes[1] == 'O') {
        if (count < 3) {
            if (final) { used = 1; return escape; }
            decoder.afterCarriageReturn = afterCr;
            return keyIncomplete;
        }
        used = 3;
        key = bytes[2] == 'M' ? keyEnter : letterKey(bytes[2]);
    } else {
        // Esc then x: Esc is returned now, and x stays in the caller's buffer for the next call.
        used = 1;
    }
    if (key == keyIncomplete) decoder.afterCarriageReturn = afterCr;
    return key;
}
