// The data file format: values separated by blanks, carriage returns, line feeds and
// commas, read through an 8192-byte buffer up to the end of the file or the mark 26.
#include <charconv>
#include <cmath>
#include <cstring>

#include "dataset/dataset.h"
#include "platform/platform.h"

namespace {

// Byte classes of the format: part of a value, skipped before a value (blank, CR, LF),
// the comma, and the end-of-file mark.
enum ByteClass : unsigned char { partOfValue, skipped, comma, fileMark };

struct ClassTable {
    ByteClass of[256];
    constexpr ClassTable() : of()
    {
        for (int c = 0; c < 256; ++c) of[c] = partOfValue;
        of[' '] = skipped;
        of['\r'] = skipped;
        of['\n'] = skipped;
        of[','] = comma;
        of[endOfFileMark] = fileMark;
    }
};
constexpr ClassTable classes;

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
    stream.length = 0;
    stream.position = 0;
    stream.ended = stream.file == nullptr;
    stream.failed = false;
    return stream.file != nullptr;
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
    // Skip blanks and line ends before the value.
    for (;;) {
        if (s.position == s.length && !fillBuffer(s)) return false;
        ByteClass k = classes.of[s.buffer[s.position]];
        if (k == fileMark) {
            s.ended = true;
            return false;
        }
        if (k != skipped) break;
        ++s.position;
    }
    if (classes.of[s.buffer[s.position]] == comma) {
        ++s.position;
        return true;
    }
    // The value runs to the next separator, which is consumed, or to the end of the
    // data; a value that meets the end keeps every character it has. A value that lies
    // whole in the buffer is handed out where it lies; one cut by a refill is gathered
    // in the carry area.
    std::size_t start = s.position;
    for (;;) {
        while (s.position < s.length && classes.of[s.buffer[s.position]] == partOfValue) ++s.position;
        std::size_t run = s.position - start;
        if (s.position < s.length && length == 0) {
            text = reinterpret_cast<const char*>(s.buffer + start);
            length = run;
        } else {
            std::size_t room = maxTokenLength + 1 - length;
            if (run > room) run = room;
            std::memcpy(s.carry + length, s.buffer + start, run);
            length += run;
        }
        if (s.position < s.length) {
            if (classes.of[s.buffer[s.position]] == fileMark)
                s.ended = true;
            else
                ++s.position;
            return true;
        }
        if (!fillBuffer(s)) return true;
        start = 0;
    }
}

ValueStatus convertDataValue(const std::string& token, double& value)
{
    return convertDataValue(token.data(), token.size(), value);
}

ValueStatus convertDataValue(const char* t, std::size_t n, double& value)
{
    if (n == 0 || n > maxTokenLength) return valueNotNumber;

    // One pass checks the syntax and gathers the digits: optional sign, digits,
    // optionally a point and digits, optionally an exponent. A leading point stands for
    // "0." and a trailing point for ".0", so the text is checked as if they were there.
    std::size_t i = 0;
    bool leadingPoint = t[0] == '.';
    bool negative = t[0] == '-';
    if (!leadingPoint && (t[0] == '-' || t[0] == '+')) ++i;
    std::uint64_t m = 0;   // the significant digits, while there are at most 19
    int significant = 0;
    int scale = 0;         // decimal exponent contributed by the fraction digits
    std::size_t start = i;
    for (; i < n && isDigit(t[i]); ++i)
        if (significant > 0 || t[i] != '0') {
            m = m * 10 + std::uint64_t(t[i] - '0');
            ++significant;
        }
    if (i == start && !leadingPoint) return valueNotNumber;
    if (i < n && t[i] == '.') {
        start = ++i;
        for (; i < n && isDigit(t[i]); ++i) {
            if (significant > 0 || t[i] != '0') {
                m = m * 10 + std::uint64_t(t[i] - '0');
                ++significant;
            }
            --scale;
        }
        if (i == start && i != n) return valueNotNumber;   // "5.e3": no digit after the point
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

    // Exact fast path (most data values): at most 15 significant digits and a decimal
    // exponent within 22 make both m and 10^e exact doubles, so one multiplication or
    // division gives the correctly rounded value.
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    int e = exponent + scale;
    if (significant <= 15 && e >= -22 && e <= 22) {
        double x = double(m);
        x = e >= 0 ? x * powers[e] : x / powers[-e];
        value = negative ? -x : x;
    } else {
        // from_chars reads ".5" and "7." as they are, but takes no plus sign.
        const char* first = t[0] == '+' ? t + 1 : t;
        auto result = std::from_chars(first, t + n, value);
        if (result.ec == std::errc::result_out_of_range) {
            // Too small for a double: the value is zero. Too large: beyond every Cell.
            if (exponent >= 0) return valueOutOfRange;
            value = 0.0;
        } else if (result.ec != std::errc() || result.ptr != t + n) {
            return valueNotNumber;
        }
    }
    return std::fabs(value) > cellMaximum ? valueOutOfRange : valueNumber;
}
