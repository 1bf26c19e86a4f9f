// CSV text to rows of fields, a buffer at a time: RFC 4180 quoting, any of the three
// usual line ends, and a separator found on the first line. Only the current record is
// kept, so a file of any size is read in the memory of its longest record.
#include "import/import.h"

namespace {

constexpr std::size_t readBytes = 1 << 16;
constexpr std::size_t separatorScanBytes = 1 << 20;

bool isLineEnd(int c) { return c == '\n' || c == '\r'; }

// Makes at least one byte available; false at the end of the input.
bool fill(CsvSource& s)
{
    if (s.at < s.buffer.size()) return true;
    if (s.file == nullptr || s.readFailed) return false;
    s.buffer.resize(readBytes);
    std::size_t got = std::fread(s.buffer.data(), 1, readBytes, s.file);
    s.buffer.resize(got);
    s.at = 0;
    if (got == 0 && std::ferror(s.file)) s.readFailed = true;
    return got > 0;
}

// The next byte without taking it; -1 at the end.
int peek(CsvSource& s) { return fill(s) ? static_cast<unsigned char>(s.buffer[s.at]) : -1; }
int take(CsvSource& s) { return fill(s) ? static_cast<unsigned char>(s.buffer[s.at++]) : -1; }

// Takes one line end (CR LF counts once) and counts the line; appends it to into if given.
void takeLineEnd(CsvSource& s, std::string* into)
{
    int c = take(s);
    if (into) *into += char(c);
    if (c == '\r' && peek(s) == '\n') {
        take(s);
        if (into) *into += '\n';
    }
    ++s.line;
}

void skipByteOrderMark(CsvSource& s)
{
    if (!fill(s)) return;
    // The mark's three bytes may straddle the first read only for a file of fewer bytes.
    if (s.buffer.compare(s.at, 3, "\xEF\xBB\xBF") == 0) s.at += 3;
}

}  // namespace

void openCsvText(CsvSource& source, const std::string& text)
{
    source = CsvSource{};
    source.buffer = text;
    skipByteOrderMark(source);
}

void openCsvFile(CsvSource& source, std::FILE* file)
{
    source = CsvSource{};
    source.file = file;
    skipByteOrderMark(source);
}

char detectSeparator(CsvSource& source)
{
    long commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < separatorScanBytes; ++i) {
        int c = take(source);
        if (c < 0) break;
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (isLineEnd(c)) break;
        if (c == ',') ++commas;
        if (c == ';') ++semicolons;
        if (c == '\t') ++tabs;
    }
    if (semicolons > commas && semicolons >= tabs) return ';';
    if (tabs > commas && tabs > semicolons) return '\t';
    return ',';
}

char detectSeparator(const std::string& text)
{
    CsvSource source;
    source.buffer = text;
    return detectSeparator(source);
}

int nextCsvRow(CsvSource& s, char separator, std::vector<std::string>& fields, long& line, CsvError& error)
{
    while (isLineEnd(peek(s))) takeLineEnd(s, nullptr);   // an empty line holds no record
    if (peek(s) < 0) return 0;
    line = s.line;
    std::size_t count = 0;   // fields keeps its strings from record to record
    auto tooLong = [&] {
        error = {s.line, int(count) + 1,
                 "a field of more than " + std::to_string(maxFieldBytes) + " characters; a heading or value may have at most " +
                     std::to_string(maxFieldBytes)};
        return -1;
    };
    for (;;) {
        if (count == fields.size()) fields.emplace_back();
        std::string& field = fields[count];
        field.clear();
        if (peek(s) == '"') {
            long opened = s.line;
            take(s);
            for (;;) {
                int c = peek(s);
                if (c < 0) {
                    error = {opened, int(count) + 1, "the text ends inside a quoted field"};
                    return -1;
                }
                if (c == '"') {
                    take(s);
                    if (peek(s) != '"') break;
                    take(s);
                    field += '"';
                } else if (isLineEnd(c)) {
                    takeLineEnd(s, &field);
                } else {
                    field += char(take(s));
                }
                if (field.size() > maxFieldBytes) return tooLong();
            }
            int c = peek(s);
            if (c >= 0 && c != separator && !isLineEnd(c)) {
                error = {s.line, int(count) + 1, "text after the closing quote of a field"};
                return -1;
            }
        } else {
            for (;;) {
                int c = peek(s);
                if (c < 0 || c == separator || isLineEnd(c)) break;
                // A run of plain bytes is copied from the buffer at once.
                std::size_t from = s.at, to = from;
                while (to < s.buffer.size() && s.buffer[to] != separator && !isLineEnd(s.buffer[to])) ++to;
                field.append(s.buffer, from, to - from);
                s.at = to;
                if (field.size() > maxFieldBytes) return tooLong();
            }
        }
        ++count;
        if (peek(s) == separator) {
            take(s);
            continue;
        }
        break;
    }
    if (isLineEnd(peek(s))) takeLineEnd(s, nullptr);
    fields.resize(count);
    return 1;
}

bool readCsv(const std::string& text, char separator, std::size_t maxRows, std::vector<CsvRow>& rows,
             long& rowCount, CsvError& error)
{
    rows.clear();
    rowCount = 0;
    CsvSource source;
    source.buffer = text;
    std::vector<std::string> fields;
    long line = 0;
    for (;;) {
        int got = nextCsvRow(source, separator, fields, line, error);
        if (got < 0) return false;
        if (got == 0) return true;
        ++rowCount;
        if (rows.size() < maxRows) rows.push_back(CsvRow{line, fields});
    }
}
