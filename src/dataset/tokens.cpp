// The data file format: values separated by blanks, carriage returns, line feeds and
// commas, read through an 8192-byte buffer up to the end of the file or the mark 26.
#include <charconv>
#include <cmath>

#include "dataset/dataset.h"
#include "platform/platform.h"

namespace {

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

// The next character of the data, or -1 once the data has ended.
inline int nextChar(DataStream& s)
{
    if (s.ended) return -1;
    if (s.position == s.length && !fillBuffer(s)) return -1;
    int c = s.buffer[s.position++];
    if (c == endOfFileMark) {
        s.ended = true;
        return -1;
    }
    return c;
}

inline bool isSkipped(int c) { return c == ' ' || c == '\r' || c == '\n'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Optional sign, digits, optional point and digits, optional exponent.
bool isNumberText(const std::string& t)
{
    std::size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = i;
    while (i < n && isDigit(t[i])) ++i;
    if (i == digits) return false;
    if (i < n && t[i] == '.') {
        std::size_t fraction = ++i;
        while (i < n && isDigit(t[i])) ++i;
        if (i == fraction) return false;
    }
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exponent = i;
        while (i < n && isDigit(t[i])) ++i;
        if (i == exponent) return false;
    }
    return i == n;
}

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

bool readToken(DataStream& stream, std::string& token)
{
    token.clear();
    int c = nextChar(stream);
    while (c >= 0 && isSkipped(c)) c = nextChar(stream);
    if (c < 0) return false;
    if (c == ',') return true;
    // The value runs to the next separator or to the end of the data; a value that
    // meets the end keeps every character it has.
    while (c >= 0 && c != ',' && !isSkipped(c)) {
        if (token.size() <= maxTokenLength) token += char(c);
        c = nextChar(stream);
    }
    return true;
}

ValueStatus convertDataValue(const std::string& token, double& value)
{
    if (token.empty() || token.size() > maxTokenLength) return valueNotNumber;
    std::string t = token;
    if (t.front() == '.') t.insert(t.begin(), '0');
    if (t.back() == '.') t += '0';
    if (!isNumberText(t)) return valueNotNumber;
    const char* first = t.data();
    if (*first == '+') ++first;   // from_chars takes no plus sign
    auto result = std::from_chars(first, t.data() + t.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small for a double: the value is zero. Too large: beyond every Cell.
        bool tiny = t.find("e-") != std::string::npos || t.find("E-") != std::string::npos;
        if (!tiny) return valueOutOfRange;
        value = 0.0;
        return valueNumber;
    }
    if (result.ec != std::errc()) return valueNotNumber;
    if (std::fabs(value) > cellMaximum) return valueOutOfRange;
    return valueNumber;
}
