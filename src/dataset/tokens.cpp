// The data file format: values separated by blanks, carriage returns, line feeds and
// commas, read through an 8192-byte buffer up to the end of the file or the mark 26.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "dataset/dataset.h"
#include "platform/platform.h"

namespace {

constexpr const DataByteClasses& classes = dataByteClasses;

// Refills the buffer; false when no byte is left (end of file, or a read error).
bool fillBuffer(DataStream& s)
{
    s.position = 0;
    s.length = std::fread(s.buffer, 1, dataBufferBytes, s.file);
    if (s.length == 0) {
        if (std::ferror(s.file)) s.failed = true;
        s.ended = true;
        return false;
    }
    return true;
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool openDataStream(DataStream& stream, const std::string& name)
{
    stream.file = std::fopen(resolvePath(name).c_str(), "rb");
    if (stream.file == nullptr) stopIfOutOfMemory(errno);
    stream.length = 0;
    stream.position = 0;
    stream.ended = stream.file == nullptr;
    stream.failed = false;
    if (stream.file == nullptr) return false;
    // A UTF-8 byte-order mark, which editors write unseen, is not part of the first value.
    if (fillBuffer(stream) && stream.length >= 3 && stream.buffer[0] == 0xEF && stream.buffer[1] == 0xBB &&
        stream.buffer[2] == 0xBF)
        stream.position = 3;
    return true;
}

std::int64_t dataFileBytes(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return -1;
    long bytes = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    std::fclose(f);
    return bytes;
}

void closeDataStream(DataStream& stream)
{
    if (stream.file != nullptr) std::fclose(stream.file);
    stream.file = nullptr;
    stream.ended = true;
}

bool readToken(DataStream& s, const char*& text, std::size_t& length)
{
    length = 0;
    text = s.carry;
    if (s.ended) return false;
    // The scans work on local copies of the position, which the compiler can keep in a
    // register (the buffer's bytes may alias anything).
    const unsigned char* buffer = s.buffer;
    std::size_t position = s.position;
    // Skip blanks and line ends before the value.
    for (;;) {
        if (position == s.length) {
            if (!fillBuffer(s)) return false;
            position = 0;
        }
        DataByteClass k = classes.of[buffer[position]];
        if (k == fileMark) {
            s.position = position;
            s.ended = true;
            return false;
        }
        if (k != skipped) break;
        ++position;
    }
    if (classes.of[buffer[position]] == comma) {
        s.position = position + 1;
        return true;
    }
    // The value runs to the next separator, which is consumed, or to the end of the
    // data; a value that meets the end keeps every character it has. A value that lies
    // whole in the buffer is handed out where it lies; one cut by a refill is gathered
    // in the carry area.
    std::size_t start = position;
    for (;;) {
        const std::size_t end = s.length;
        while (position < end && classes.of[buffer[position]] == partOfValue) ++position;
        std::size_t run = position - start;
        if (position < end && length == 0) {
            text = reinterpret_cast<const char*>(buffer + start);
            length = run;
        } else {
            std::size_t room = maxTokenLength + 1 - length;
            if (run > room) run = room;
            std::memcpy(s.carry + length, buffer + start, run);
            length += run;
        }
        if (position < end) {
            if (classes.of[buffer[position]] == fileMark)
                s.ended = true;
            else
                ++position;
            s.position = position;
            return true;
        }
        if (!fillBuffer(s)) return true;
        position = 0;
        start = 0;
    }
}

ValueStatus convertDataValue(const std::string& token, double& value)
{
    return convertDataValue(token.data(), token.size(), value);
}

ValueStatus convertDataValue(const char* t, std::size_t n, double& value)
{
    return convertDataValue(t, n, value, cellMaximum);
}

ValueStatus convertDataValue(const char* t, std::size_t n, double& value, double maximum)
{
    if (n == 0 || n > maxTokenLength) return valueNotNumber;

    // One pass checks the syntax and gathers the digits: optional sign, digits,
    // optionally a point and digits, optionally an exponent. A leading point stands for
    // "0." and a trailing point for ".0", so the text is checked as if they were there.
    std::size_t i = 0;
    bool leadingPoint = t[0] == '.';
    bool negative = t[0] == '-';
    if (!leadingPoint && (t[0] == '-' || t[0] == '+')) ++i;
    std::uint64_t m = 0;   // the digits, exact while there are at most 19
    std::size_t start = i;
    for (; i < n && isDigit(t[i]); ++i) m = m * 10 + std::uint64_t(t[i] - '0');
    std::size_t digits = i - start;
    if (digits == 0 && !leadingPoint) return valueNotNumber;
    int scale = 0;         // decimal exponent contributed by the fraction digits
    if (i < n && t[i] == '.') {
        start = ++i;
        for (; i < n && isDigit(t[i]); ++i) m = m * 10 + std::uint64_t(t[i] - '0');
        if (i == start && i != n) return valueNotNumber;   // "5.e3": no digit after the point
        scale = -int(i - start);
        digits += i - start;
    }
    int exponent = 0;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool minus = i < n && t[i] == '-';
        if (i < n && (t[i] == '-' || t[i] == '+')) ++i;
        start = i;
        for (; i < n && isDigit(t[i]); ++i)
            if (exponent < 100000) exponent = exponent * 10 + (t[i] - '0');
        if (i == start) return valueNotNumber;
        if (minus) exponent = -exponent;
    }
    if (i != n) return valueNotNumber;

    // Exact fast path (most data values): at most 15 digits and a decimal exponent within
    // 22 make both m and 10^e exact doubles, so one multiplication or division gives the
    // correctly rounded value. Longer numerals go to from_chars, also correctly rounded,
    // so the value never depends on the path taken.
    int e = exponent + scale;
    if (digits <= 15 && e >= -22 && e <= 22) {
        double x = double(m);
        x = e >= 0 ? x * exactPowersOfTen[e] : x / exactPowersOfTen[-e];
        value = negative ? -x : x;
        return valueNumber;   // below 10^37: within every build's range
    } else {
        // from_chars reads ".5" and "7." as they are, but takes no plus sign.
        const char* first = t[0] == '+' ? t + 1 : t;
        auto result = std::from_chars(first, t + n, value);
        if (result.ec == std::errc::result_out_of_range) {
            // Too small for a double: the value is zero. Too large: beyond every build's range.
            if (exponent >= 0) return valueOutOfRange;
            value = 0.0;
        } else if (result.ec != std::errc() || result.ptr != t + n) {
            return valueNotNumber;
        }
    }
    return std::fabs(value) > maximum ? valueOutOfRange : valueNumber;
}

bool readValue(DataStream& s, double& value, ValueStatus& status)
{
    // The usual numeral, an optional minus sign, digits and optionally a point and
    // digits, 15 digits at most, followed by a separator in the buffer, is converted as
    // it is scanned, by the same exact arithmetic as convertDataValue; anything else goes
    // the whole way from the numeral's first byte.
    if (!s.ended) {
        const unsigned char* buffer = s.buffer;
        std::size_t position = s.position;
        const std::size_t end = s.length;
        while (position < end && classes.of[buffer[position]] == skipped) ++position;
        s.position = position;
        double x;
        std::size_t c = scanPlainNumeral(buffer, position, end, x);
        if (c != 0 && c < end && classes.of[buffer[c]] != partOfValue) {
            value = x;
            status = valueNumber;
            if (classes.of[buffer[c]] == fileMark)
                s.ended = true;
            else
                ++c;
            s.position = c;
            return true;
        }
    }
    const char* text;
    std::size_t length;
    if (!readToken(s, text, length)) return false;
    status = convertDataValue(text, length, value);
    return true;
}
