// CSV text to rows of fields: RFC 4180 quoting, any of the three usual line ends, and a
// separator found on the first line.
#include "import/import.h"

namespace {

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Moves past one line end (CR LF counts once) at text[i].
std::size_t skipLineEnd(const std::string& text, std::size_t i)
{
    // The bound is tested before the next character is read, so a CR that ends the text counts as
    // a line end by itself.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') return i + 2;
    return i + 1;
}

}  // namespace

char detectSeparator(const std::string& text)
{
    long commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote flips the flag twice and leaves it as it was, so separators and line
        // breaks inside a quoted heading are passed over.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (isLineEnd(c)) break;
        if (c == ',') ++commas;
        if (c == ';') ++semicolons;
        if (c == '\t') ++tabs;
    }
    // A comma wins its ties, and a semicolon wins a tie with a tab: 1 comma, 2 semicolons and 2
    // tabs give a semicolon.
    if (semicolons > commas && semicolons >= tabs) return ';';
    if (tabs > commas && tabs > semicolons) return '\t';
    return ',';
}

bool readCsv(const std::string& text, char separator, std::size_t maxRows, std::vector<CsvRow>& rows,
             long& rowCount, CsvError& error)
{
    rows.clear();
    rowCount = 0;
    std::size_t i = 0, n = text.size();
    long line = 1;
    std::vector<std::string> fields;
    while (i < n) {
        if (isLineEnd(text[i])) {   // an empty line holds no record
            i = skipLineEnd(text, i);
            ++line;
            continue;
        }
        // Kept apart from line, which moves on at line breaks inside quoted fields.
        long start = line;
        fields.clear();
        // One pass per field. After a separator there is another pass even at the end of the text,
        // so "a," gives two fields, the second empty.
        for (;;) {
            std::string field;
            if (i < n && text[i] == '"') {
                long opened = line;
                ++i;
                for (;;) {
                    if (i >= n) {
                        error = {opened, int(fields.size()) + 1, "the text ends inside a quoted field"};
                        return false;
                    }
                    char c = text[i];
                    if (c == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (isLineEnd(c)) {
                        std::size_t next = skipLineEnd(text, i);
                        // The line break goes into the field as written, both characters of a CR
                        // LF.
                        field.append(text, i, next - i);
                        i = next;
                        ++line;
                        continue;
                    }
                    field += c;
                    ++i;
                }
                if (i < n && text[i] != separator && !isLineEnd(text[i])) {
                    error = {line, int(fields.size()) + 1, "text after the closing quote of a field"};
                    return false;
                }
            } else {
                // A quote that is not the first character of a field is ordinary text here: ab"c
                // stays as it is.
                std::size_t from = i;
                while (i < n && text[i] != separator && !isLineEnd(text[i])) ++i;
                field.assign(text, from, i - from);
            }
            fields.push_back(std::move(field));
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            break;
        }
        if (i < n) {
            i = skipLineEnd(text, i);
            ++line;
        }
        ++rowCount;
        // Rows past maxRows are still parsed, so they are counted and their quoting errors
        // reported. The clear at the start of each row makes fields usable again after the move.
        if (rows.size() < maxRows) rows.push_back(CsvRow{start, std::move(fields)});
    }
    return true;
}
